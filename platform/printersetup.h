#pragma once

#include <QPageLayout>
#include <QString>

#include <optional>

class QPrinter;

namespace platform {

// The page settings that Page Setup chooses and Print uses: paper, orientation and margins. A value
// type: each dialog gets a printer made from it, so no printer outlives its command.
class PrinterSetup {
public:
    // The platform's defaults: the page of a printer nobody has set up.
    PrinterSetup();

    // The settings as one line of text, and back. setSetupString takes only a text that
    // setupString wrote (with sane sizes); for any other it keeps the settings and returns false.
    QString setupString() const;
    bool setSetupString(const QString& text);

    const QPageLayout& pageLayout() const { return layout_; }
    void setPageLayout(const QPageLayout& layout);

    // The printable area in points, the unit in which a picture pixel is printed.
    int width() const;
    int height() const;

    // Gives printer these settings (as far as it supports them) / takes them from it.
    void applyTo(QPrinter& printer) const;
    void takeFrom(const QPrinter& printer);

    // The page setup dialog, starting from these settings; they change only when it is confirmed.
    bool pageSetupDialog();

private:
    QPageLayout layout_;
};

// The settings a setup string describes, or nothing for a text no setup string looks like.
std::optional<QPageLayout> pageLayoutFromSetupString(const QString& text);

} // namespace platform
