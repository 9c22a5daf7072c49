/*
 * Tests change events of standard controls built from one ControlRow table in a single window.
 * Each bound handler logs the control's name and its value at the time of the event, so a test can
 * check both that an event fired and what the control held. Setting a value from code that equals
 * the current one raises nothing; values outside the range are clamped before the comparison. A
 * separate fixture checks that Timer stops after a single tick and that a fire inside its own
 * action is not run.
 */
#include "test_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

namespace platform::testing {
namespace {

// One window with one control of each changeable kind; every change event is counted by name.
class ControlEventsTest : public PlatformTest {
protected:
    QStringList events;
    TestWindow* window = nullptr;

    void SetUp() override {
        // The bar ranges 0..100 with steps 16 and 20; the slider starts at 50. CW starts checked,
        // so the test can see that setting CCW unchecks it.
        const std::vector<ControlRow> table{
            {.kind = ControlKind::ScrollBar,
             .name = "Bar",
             .left = 0,
             .top = 0,
             .width = 200,
             .height = 16,
             .value = 0,
             .maximum = 100,
             .lineStep = 16,
             .pageStep = 20},
            {.kind = ControlKind::Slider,
             .name = "Slider",
             .left = 0,
             .top = 20,
             .width = 200,
             .height = 16,
             .value = 50,
             .maximum = 100},
            {.kind = ControlKind::CheckBox,
             .name = "Check",
             .left = 0,
             .top = 40,
             .width = 80,
             .height = 20,
             .text = "Filled"},
            {.kind = ControlKind::PopupMenu,
             .name = "Popup",
             .left = 0,
             .top = 60,
             .width = 80,
             .height = 20},
            {.kind = ControlKind::EditField,
             .name = "Field",
             .left = 0,
             .top = 80,
             .width = 80,
             .height = 22},
            {.kind = ControlKind::RadioButton,
             .name = "CW",
             .left = 100,
             .top = 40,
             .width = 80,
             .height = 20,
             .text = "CW",
             .checked = true},
            {.kind = ControlKind::RadioButton,
             .name = "CCW",
             .left = 100,
             .top = 60,
             .width = 80,
             .height = 20,
             .text = "CCW"},
        };
        TestWindow::Hooks hooks;
        hooks.bind = [this](TestWindow& w) {
            // Each handler reads the value again through find, so it logs the value after the
            // change; &w refers to the window, which outlives the handlers.
            w.find<ScrollBar>("Bar")->valueChanged = [this, &w] {
                events << QStringLiteral("Bar %1").arg(w.find<ScrollBar>("Bar")->value());
            };
            w.find<Slider>("Slider")->valueChanged = [this, &w] {
                events << QStringLiteral("Slider %1").arg(w.find<Slider>("Slider")->value());
            };
            w.find<CheckBox>("Check")->action = [this, &w] {
                events << QStringLiteral("Check %1").arg(w.find<CheckBox>("Check")->value());
            };
            w.find<PopupMenu>("Popup")->change = [this, &w] {
                events << QStringLiteral("Popup %1").arg(w.find<PopupMenu>("Popup")->listIndex());
            };
            w.find<EditField>("Field")->textChange = [this, &w] {
                events << "Field " + w.find<EditField>("Field")->text();
            };
            w.find<RadioButton>("CW")->action = [this] { events << "CW"; };
            w.find<RadioButton>("CCW")->action = [this] { events << "CCW"; };
        };
        window = Window::create<TestWindow>(WindowLayout{}, table, hooks);
    }
    template <class C> C* get(const char* name) { return window->find<C>(name); }
};

TEST_F(ControlEventsTest, ScrollBarKeepsItsValueInRangeAndReportsOnlyChanges) {
    // Each step is an action, the value expected after it, and whether exactly one "Bar value"
    // entry should be logged.
    struct Step {
        std::function<void(ScrollBar&)> act;
        int value;
        bool raised;
    };
    const Step steps[] = {
        {[](ScrollBar& b) { b.setValue(30); }, 30, true},
        {[](ScrollBar& b) { b.setValue(30); }, 30, false},   // same value: nothing
        {[](ScrollBar& b) { b.setValue(500); }, 100, true},  // above Maximum: Maximum
        {[](ScrollBar& b) { b.setValue(200); }, 100, false}, // still Maximum: nothing
        {[](ScrollBar& b) { b.setMaximum(40); }, 40, true},  // a lower Maximum pulls it back
        {[](ScrollBar& b) { b.setValue(-5); }, 0, true},     // below 0: 0
        {[](ScrollBar& b) { b.setMaximum(0); }, 0, false},
        {[](ScrollBar& b) { b.setValue(7); }, 0, false},
    };
    auto* bar = get<ScrollBar>("Bar");
    for (const Step& step : steps) {
        events.clear();
        step.act(*bar);
        EXPECT_EQ(bar->value(), step.value);
        EXPECT_EQ(events,
                  step.raised ? QStringList{QStringLiteral("Bar %1").arg(step.value)} : QStringList{});
    }
}

TEST_F(ControlEventsTest, UserScrollingRaisesValueChanged) {
    auto* bar = get<ScrollBar>("Bar");
    // triggerAction goes through the Qt scroll bar as user input does: from 0, a page step gives
    // 20, then a line step of 16 gives 36.
    bar->scrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    bar->scrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(events, QStringList({"Bar 20", "Bar 36"}));
    EXPECT_EQ(bar->lineStep(), 16);
    EXPECT_EQ(bar->pageStep(), 20);
}

// Repeated equal sets log nothing. 150 clamps to the slider's maximum of 100. Setting CCW logs
// only CCW, while CW becomes unchecked without an event.
TEST_F(ControlEventsTest, SettingValuesFromCodeRaisesTheChangeEvents) {
    get<Slider>("Slider")->setValue(70);
    get<Slider>("Slider")->setValue(70);
    get<Slider>("Slider")->setValue(150);
    get<CheckBox>("Check")->setValue(true);
    get<CheckBox>("Check")->setValue(true);
    get<CheckBox>("Check")->setValue(false);
    get<EditField>("Field")->setText("640");
    get<EditField>("Field")->setText("640");
    get<RadioButton>("CCW")->setValue(true);
    EXPECT_EQ(events, QStringList({"Slider 70", "Slider 100", "Check 1", "Check 0", "Field 640", "CCW"}));
    EXPECT_FALSE(get<RadioButton>("CW")->value());
}

TEST_F(ControlEventsTest, PopupMenuSelectsNoRowUntilToldAndReportsChanges) {
    auto* popup = get<PopupMenu>("Popup");
    for (const char* row : {"PNG", "TIFF", "JPEG", "PICT"})
        popup->addRow(row);
    // Adding rows selects none: the index stays -1, the text is empty, and no change event is
    // raised.
    EXPECT_EQ(popup->listIndex(), -1);
    EXPECT_EQ(popup->text(), "");
    EXPECT_EQ(popup->comboBox()->currentIndex(), -1);
    EXPECT_TRUE(events.isEmpty());

    popup->setListIndex(2);
    popup->setListIndex(2);
    // Index 9 is past the four rows, so it becomes -1; since that differs from 2, it is logged.
    popup->setListIndex(9);                // out of range: no row
    // Changing the combo box directly takes the same path as a user's choice and raises change.
    popup->comboBox()->setCurrentIndex(1); // as a user's choice arrives
    EXPECT_EQ(events, QStringList({"Popup 2", "Popup -1", "Popup 1"}));
    EXPECT_EQ(popup->text(), "TIFF");
    EXPECT_EQ(popup->list(3), "PICT");
    EXPECT_EQ(popup->listCount(), 4);
}

TEST_F(ControlEventsTest, TextChangeSetFromInsideItsHandlerRunsAgainBeforeTheSetReturns) {
    auto* field = get<EditField>("Field");
    // Clamp to 1..2047 as the preferences' size fields do, recording the order of events.
    field->textChange = [this, field] {
        const QString text = field->text();
        events << "enter " + text;
        const int value = text.toInt();
        if (value < 1)
            field->setText("1");
        else if (value > 2047)
            field->setText("2047");
        events << "leave " + text + " now " + field->text();
    };
    field->setText("3000");
    EXPECT_EQ(events,
              QStringList({"enter 3000", "enter 2047", "leave 2047 now 2047", "leave 3000 now 2047"}));

    events.clear();
    field->setFocus();
    field->lineEdit()->selectAll();
    // With all the text selected, typing "0" replaces it. 0 is below 1, so the handler sets "1",
    // which nests in the same way as above.
    input::key(field->lineEdit(), Qt::Key_0, Qt::NoModifier, "0"); // typed: "0"
    EXPECT_EQ(events, QStringList({"enter 0", "enter 1", "leave 1 now 1", "leave 0 now 1"}));
    EXPECT_EQ(field->text(), "1");
}

TEST_F(ControlEventsTest, EditFieldSelectionAndTypingLimit) {
    auto* field = get<EditField>("Field");
    field->setText("Untitled 1");
    // "Untitled 1" has 10 characters, so this selects all of it.
    field->select(0, int(field->text().size()));
    EXPECT_EQ(field->selStart(), 0);
    EXPECT_EQ(field->selLength(), 10);
    // Moving the selection start collapses the length to 0; a length of 4 from index 3 then
    // selects "itle".
    field->setSelStart(3);
    EXPECT_EQ(field->selStart(), 3);
    EXPECT_EQ(field->selLength(), 0);
    field->setSelLength(4);
    EXPECT_EQ(field->selText(), "itle");

    // Typing stops at the limit; code may set a longer text, which typing can still shorten.
    field->setMaxLength(5);
    // The limit applies only to typing: code can still set 7 characters.
    field->setText("");
    field->setFocus();
    input::type(field->lineEdit(), "1234567");
    EXPECT_EQ(field->text(), "12345");
    field->setText("1234567");
    EXPECT_EQ(field->text(), "1234567");
    // end(false) moves the cursor to the end without selecting, so Backspace removes only the last
    // character.
    field->lineEdit()->end(false);
    input::key(field->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(field->text(), "123456");
}

TEST_F(ControlEventsTest, UserClicksRaiseActionsAndDisabledControlsTakeNone) {
    window->show();
    auto* check = get<CheckBox>("Check");
    input::click(check->widget(), QPoint(5, check->height() / 2));
    EXPECT_EQ(events, QStringList({"Check 1"}));
    // A disabled checkbox ignores the click: no event is logged and its value stays true.
    check->setEnabled(false);
    input::click(check->widget(), QPoint(5, check->height() / 2));
    EXPECT_EQ(events, QStringList({"Check 1"}));
    EXPECT_TRUE(check->value());
}

using TimerTest = PlatformTest;

// The action calls fire() on its own timer; runs and maxDepth staying at 1 show the nested fire
// was not run. A Single timer turns itself Off after one tick.
TEST_F(TimerTest, SingleTimerTurnsOffAndNoTimerReentersItsAction) {
    TestWindow::Hooks hooks;
    int depth = 0;
    int maxDepth = 0;
    int runs = 0;
    hooks.bind = [&](TestWindow& w) {
        auto* timer = w.find<Timer>("Ants");
        timer->action = [&, timer] {
            ++runs;
            maxDepth = std::max(maxDepth, ++depth);
            timer->fire(); // as a tick arriving inside a modal loop would
            --depth;
        };
    };
    auto* window = Window::create<TestWindow>(
        WindowLayout{},
        std::vector<ControlRow>{
            {.kind = ControlKind::Timer, .name = "Ants", .mode = TimerMode::Single, .period = 10},
            {.kind = ControlKind::Timer, .name = "Off"}},
        hooks);
    auto* timer = window->find<Timer>("Ants");
    EXPECT_TRUE(timer->isRunning());
    timer->fire();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(maxDepth, 1);
    EXPECT_EQ(timer->mode(), TimerMode::Off);
    EXPECT_FALSE(timer->isRunning());
    // Switching to Multiple starts the timer again.
    timer->setMode(TimerMode::Multiple);
    EXPECT_TRUE(timer->isRunning());
    // A Timer row with no mode or period does not run.
    EXPECT_FALSE(window->find<Timer>("Off")->isRunning());
}

} // namespace
} // namespace platform::testing
