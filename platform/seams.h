#pragma once

#include "platform/color.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QPrinter;

namespace platform {

class Window;

// A named file type for the open and save dialogs ("PNG", {"png"}).
struct FileFilter {
    QString name;
    QStringList extensions; // without dots
};

struct OpenFileRequest {
    QString title;
    std::vector<FileFilter> filters;
};

struct SaveFileRequest {
    QString title;
    std::vector<FileFilter> filters;
    QString suggestedName;
    QString actionCaption; // the confirming button's text
};

// Everything that waits for a person, and what a test needs to fix (the screen). Tests derive
// from it and install theirs with ScopedSeams; the default talks to Qt.
class Seams {
public:
    virtual ~Seams();

    // One modal message box with one text.
    virtual void msgBox(const QString& text);
    // Runs the modal showing of window; returns once it has closed (the caller closes a window a
    // script leaves open). parent is set for a showing attached to another window.
    virtual void runModal(Window& window, Window* parent);
    // The chosen file's absolute path, or nothing when cancelled.
    virtual std::optional<QString> openFile(const OpenFileRequest& request, Window* parent);
    virtual std::optional<QString> saveFile(const SaveFileRequest& request, Window* parent);
    // The colour picker, starting from color; stores the choice there and returns true on OK.
    virtual bool selectColor(Color& color, const QString& prompt);
    // Pops up a menu of rows at a screen point; the chosen row's index or -1.
    virtual int popUpMenu(const QStringList& rows, QPoint globalPos);
    // The screen area windows may use, for the screen that holds window (nullptr: the main screen).
    virtual QRect availableGeometry(const Window* window);
    // The page setup dialog for printer; true when confirmed, the printer then holding the choice.
    virtual bool pageSetupDialog(QPrinter& printer);
    // The print dialog for printer; true when the user chose to print, the printer then set up to
    // print (to a device or, on a machine without one, to a PDF file).
    virtual bool printDialog(QPrinter& printer);
};

// The seams in force.
Seams& seams();

// Installs seams for its lifetime (tests); the previous ones come back afterwards.
class ScopedSeams {
public:
    explicit ScopedSeams(Seams& seams);
    ~ScopedSeams();
    ScopedSeams(const ScopedSeams&) = delete;
    ScopedSeams& operator=(const ScopedSeams&) = delete;

private:
    Seams* previous_;
};

// The framework's MsgBox.
inline void MsgBox(const QString& text) {
    seams().msgBox(text);
}

} // namespace platform
