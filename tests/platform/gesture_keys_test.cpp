#include "menu_fixture.h"

#include "platform/canvas.h"
#include "platform/gesture.h"
#include "platform/menudispatch.h"

#include <QTest>

namespace menutest {
namespace {

// A document-like window: a canvas that takes presses, and a key log.
class CanvasWindow : public Window {
public:
    QStringList keys;
    Canvas* canvas = nullptr;

protected:
    void layout() override {
        WindowLayout spec;
        spec.title = "Doc";
        spec.showsMenuBar = true;
        build(spec, std::vector<ControlRow>{{.kind = ControlKind::Canvas,
                                             .name = "Canvas1",
                                             .left = 0,
                                             .top = 0,
                                             .width = 100,
                                             .height = 100}});
        canvas = find<Canvas>("Canvas1");
    }
    void bindEvents() override {
        canvas->mouseDown = [](int, int) { return true; };
    }
    bool eventKeyDown(const QString& key) override {
        keys << key;
        return true;
    }
};

using Gestures = MenuTest;

// Shortcuts and key commands wait while the mouse is held on a canvas, so that nothing changes
// the document under a gesture; afterwards they work again.
TEST_F(Gestures, KeysAndShortcutsWaitForTheRelease) {
    auto* window = Window::create<CanvasWindow>();
    int undos = 0;
    window->addMenuHandler("EditUndo", [&] {
        ++undos;
        return true;
    });
    item("EditUndo").setAutoEnable(true);

    window->canvas->pressMouse(10, 10);
    ASSERT_TRUE(canvasGestureInProgress());
    QTest::keyClick(window->frame(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(window->frame(), Qt::Key_P);
    EXPECT_EQ(undos, 0);
    EXPECT_TRUE(window->keys.isEmpty());
    EXPECT_FALSE(handleMenuShortcut(Qt::Key_Z, Qt::ControlModifier));

    window->canvas->releaseMouse(10, 10);
    EXPECT_FALSE(canvasGestureInProgress());
    QTest::keyClick(window->frame(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(window->frame(), Qt::Key_P);
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(window->keys.size(), 1);

    // A window that closes mid-gesture ends it.
    window->canvas->pressMouse(10, 10);
    window->close();
    EXPECT_FALSE(canvasGestureInProgress());
}

} // namespace
} // namespace menutest
