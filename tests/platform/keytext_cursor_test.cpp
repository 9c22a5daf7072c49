/*
 * Checks that keyText turns key events into the characters compared on key down, and that cursors
 * load from PNG files with a hotspot. It also checks that the application-wide busy cursor turns
 * on and off without nesting.
 */
#include "platform/cursor.h"
#include "platform/keytext.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace platform {
namespace {

struct KeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString typed;
    QString expected;
};

TEST(KeyTextTest, KeysGiveTheTextKeyDownCompares) {
    const KeyCase cases[] = {
        {Qt::Key_B, Qt::NoModifier, "b", "b"},
        {Qt::Key_B, Qt::ShiftModifier, "B", "B"},
        {Qt::Key_D, Qt::ControlModifier, "\x04", "d"},
        {Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier, "\x04", "D"},
        {Qt::Key_BracketLeft, Qt::NoModifier, "[", "["},
        {Qt::Key_Return, Qt::NoModifier, "\r", "\r"},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", "\x03"},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", "\x1b"},
        {Qt::Key_Backspace, Qt::NoModifier, "\x08", "\x08"},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", "\x7f"},
        {Qt::Key_Left, Qt::NoModifier, "", "\x1c"},
        {Qt::Key_Up, Qt::ShiftModifier, "", "\x1e"},
        {Qt::Key_PageDown, Qt::NoModifier, "", "\x0c"},
        {Qt::Key_Shift, Qt::ShiftModifier, "", ""},
    };
    for (const KeyCase& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.typed);
        EXPECT_EQ(keyText(event), c.expected) << c.key;
    }
}

TEST(CursorTest, LoadsAPngWithItsHotSpot) {
    QTemporaryDir dir;
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::black);
    // The hotspot is read from the PNG's "hotspot" text entry as "x,y".
    image.setText("hotspot", "7,9");
    const QString path = dir.filePath("pencil.png");
    ASSERT_TRUE(image.save(path));
    const Cursor cursor = Cursor::load(path);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor.qcursor().hotSpot(), QPoint(7, 9));

    image.setText("hotspot", "99,-4"); // clamped into the image
    ASSERT_TRUE(image.save(path));
    // Clamping limits each coordinate to the image's range: 99 becomes 15, the last column of the
    // 16-wide image, and -4 becomes 0.
    EXPECT_EQ(Cursor::load(path).qcursor().hotSpot(), QPoint(15, 0));

    EXPECT_TRUE(Cursor::load(dir.filePath("missing.png")).isNil());
    EXPECT_TRUE(Cursor().isNil());
}

TEST(CursorTest, ApplicationBusyDoesNotStack) {
    setApplicationBusy(true);
    setApplicationBusy(true);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    setApplicationBusy(false);
    // One false clears the busy cursor after two trues, so calls do not nest.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(applicationBusy());
}

} // namespace
} // namespace platform
