/*
 * Default seams that show real Qt dialogs, menus and message boxes, plus the switch that puts
 * other seams in place. seams() returns the installed instance or else a function-local default.
 * ScopedSeams installs a pointer and restores the previous one on destruction, so nested scopes
 * unwind in reverse order. The file dialogs take their filters from nameFilters and use a parent
 * window's frame as their Qt parent.
 */
#include "platform/seams.h"

#include "platform/window.h"

#include <QColorDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>

namespace platform {

namespace {

// Created on first use and used whenever no seams are installed.
Seams& defaultSeams() {
    static Seams seams;
    return seams;
}

// nullptr means the default is in force; only ScopedSeams writes it.
Seams* current = nullptr;

// Each filter becomes "name (*.ext ...)"; with withAll and more than one filter, a leading entry
// gathers every pattern. For example, PNG {png} and JPEG {jpg, jpeg} give "All readable files
// (*.png *.jpg *.jpeg)", "PNG (*.png)" and "JPEG (*.jpg *.jpeg)".
QStringList nameFilters(const std::vector<FileFilter>& filters, bool withAll) {
    QStringList result;
    QStringList all;
    for (const FileFilter& filter : filters) {
        QStringList patterns;
        for (const QString& extension : filter.extensions)
            patterns << QStringLiteral("*.") + extension;
        all << patterns;
        result << QStringLiteral("%1 (%2)").arg(filter.name, patterns.join(QLatin1Char(' ')));
    }
    if (withAll && filters.size() > 1)
        result.prepend(QObject::tr("All readable files (%1)").arg(all.join(QLatin1Char(' '))));
    return result;
}

QWidget* frameOf(Window* window) {
    return window ? window->frame() : nullptr;
}

} // namespace

Seams::~Seams() = default;

void Seams::msgBox(const QString& text) {
    QMessageBox box;
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

void Seams::runModal(Window& window, Window* parent) {
    (void)parent;
    // An already closed window would never emit windowClosed, so the loop would never quit.
    if (window.isClosed())
        return;
    QEventLoop loop;
    QObject::connect(&window, &Window::windowClosed, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
}

std::optional<QString> Seams::openFile(const OpenFileRequest& request, Window* parent) {
    QFileDialog dialog(frameOf(parent), request.title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(nameFilters(request.filters, true));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> Seams::saveFile(const SaveFileRequest& request, Window* parent) {
    QFileDialog dialog(frameOf(parent), request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(nameFilters(request.filters, false));
    dialog.selectFile(request.suggestedName);
    if (!request.actionCaption.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, request.actionCaption);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

bool Seams::selectColor(Color& color, const QString& prompt) {
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(color.toRgb()), nullptr, prompt);
    if (!chosen.isValid())
        return false;
    color = Color::fromRgb(chosen.rgb());
    return true;
}

int Seams::popUpMenu(const QStringList& rows, QPoint globalPos) {
    QMenu menu;
    for (int i = 0; i < rows.size(); ++i)
        menu.addAction(rows[i])->setData(i);
    QAction* chosen = menu.exec(globalPos);
    // Each action's data holds its row index, which maps the chosen action back to its row.
    return chosen ? chosen->data().toInt() : -1;
}

QRect Seams::availableGeometry(const Window* window) {
    // Falls back to the primary screen without a window or frame, and to a fixed 1024x768 area
    // when Qt reports no screen.
    QScreen* screen = window && window->frame() ? window->frame()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

bool Seams::pageSetupDialog(QPrinter& printer) {
    QPageSetupDialog dialog(&printer);
    return dialog.exec() == QDialog::Accepted;
}

bool Seams::printDialog(QPrinter& printer) {
    QPrintDialog dialog(&printer);
    // One picture on one page: there is no page range or selection to choose.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    return dialog.exec() == QDialog::Accepted;
}

Seams& seams() {
    return current ? *current : defaultSeams();
}

ScopedSeams::ScopedSeams(Seams& seams) : previous_(current) {
    current = &seams;
}

ScopedSeams::~ScopedSeams() {
    current = previous_;
}

} // namespace platform
