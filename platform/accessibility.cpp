#include "platform/accessibility.h"

#include "platform/control.h"
#include "platform/statictext.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <vector>

namespace platform::accessibility {

namespace {

// Marks on a widget, read by the accessible interfaces below.
constexpr const char* kRole = "tessivarAccessibleRole";
constexpr const char* kCheckable = "tessivarAccessibleCheckable";
constexpr const char* kChecked = "tessivarAccessibleChecked";
constexpr const char* kDecorative = "tessivarAccessibleDecorative";
constexpr const char* kAnnouncement = "tessivarAccessibleAnnouncement"; // on a window's announcer

bool isDecorative(const QWidget* widget) {
    return widget->property(kDecorative).toBool();
}

// Widgets in the order a person reads them: row by row from the top, each row from the left. Tops
// a few pixels apart (a label beside its field) share a row.
void sortByScreenPlace(std::vector<QWidget*>& widgets) {
    std::stable_sort(widgets.begin(), widgets.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    constexpr int kSameRow = 6;
    for (auto row = widgets.begin(); row != widgets.end();) {
        const int top = (*row)->y();
        auto end =
            std::find_if(row, widgets.end(), [top](const QWidget* w) { return w->y() - top > kSameRow; });
        std::stable_sort(row, end, [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        row = end;
    }
}

// The child widgets a screen reader is shown, less the decoration, in screen order.
std::vector<QWidget*> shownChildren(const QWidget* widget) {
    std::vector<QWidget*> shown;
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && !isDecorative(child))
            shown.push_back(child);
    }
    sortByScreenPlace(shown);
    return shown;
}

// The first label with something to say among a window's controls, in the order they were built.
QString firstText(const QWidget* window) {
    for (const QLabel* label : window->findChildren<const QLabel*>())
        if (!isDecorative(label) && label->isVisibleTo(window) && !label->text().trimmed().isEmpty())
            return label->text().simplified();
    return {};
}

// A canvas or a content area: the role and state its marks give, without decorative children. A
// pop-up button also offers its value as text, which is where screen readers look for it.
class MarkedWidget : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    MarkedWidget(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface && role() == QAccessible::ComboBox)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Read from the mark each time: a window learns it is a dialog after Qt may have asked.
    QAccessible::Role role() const override { return QAccessible::Role(widget()->property(kRole).toInt()); }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (widget()->property(kCheckable).toBool()) {
            state.checkable = true;
            state.checked = isChecked(widget());
        }
        return state;
    }

    QString text(QAccessible::Text t) const override {
        // A window is named by its title, also while minimised (when Qt would take its icon
        // text); an untitled one (an alert, the About box) by the first thing it says.
        if (t == QAccessible::Name && widget()->isWindow()) {
            const QString name = QAccessibleWidget::text(t);
            if (!name.isEmpty())
                return name;
            QString title = widget()->windowTitle();
            return title.isEmpty() ? firstText(widget())
                                   : title.replace(QLatin1String("[*][*]"), QLatin1String("[*]"));
        }
        // A pop-up button's value is what it shows: the labels drawn on it.
        if (t == QAccessible::Value && role() == QAccessible::ComboBox) {
            QStringList shown;
            for (const QWidget* child : shownChildren(widget()))
                if (const auto* label = qobject_cast<const QLabel*>(child); label && !label->text().isEmpty())
                    shown << label->text();
            return shown.join(QLatin1Char(' '));
        }
        return QAccessibleWidget::text(t);
    }

    int childCount() const override {
        const AccessibleExtras* parts = extras();
        return int(shownChildren(widget()).size()) + (parts ? parts->accessiblePartCount() : 0);
    }

    QAccessibleInterface* child(int index) const override {
        const std::vector<QWidget*> children = shownChildren(widget());
        if (index >= int(children.size()) && extras())
            return extras()->accessiblePart(index - int(children.size()));
        if (index < 0 || index >= int(children.size()))
            return nullptr;
        return QAccessible::queryAccessibleInterface(children[size_t(index)]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        const std::vector<QWidget*> children = shownChildren(widget());
        for (size_t i = 0; i < children.size(); ++i)
            if (children[i] == child->object())
                return int(i);
        if (const AccessibleExtras* parts = extras())
            for (int i = 0; i < parts->accessiblePartCount(); ++i)
                if (parts->accessiblePart(i) == child)
                    return int(children.size()) + i;
        return -1;
    }

    // A widget with parts has the focused one as its focused child.
    QAccessibleInterface* focusChild() const override {
        const AccessibleExtras* parts = extras();
        QAccessibleInterface* part = parts ? parts->focusedAccessiblePart() : nullptr;
        return part ? part : QAccessibleWidget::focusChild();
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (const AccessibleExtras* own = extras(); own && widget()->isEnabled())
            names = own->accessibleActions() + names;
        return names;
    }

    void doAction(const QString& action) override {
        AccessibleExtras* own = extras();
        if (own && widget()->isEnabled() && own->accessibleActions().contains(action))
            own->doAccessibleAction(action);
        else
            QAccessibleWidget::doAction(action);
    }

    // The read-only text of a pop-up button: its value, nothing selected, no caret.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        const QString value = text(QAccessible::Value);
        const qsizetype start = std::clamp<qsizetype>(startOffset, 0, value.size());
        const qsizetype end =
            endOffset < 0 ? value.size() : std::clamp<qsizetype>(endOffset, start, value.size());
        return value.mid(start, end - start);
    }
    int characterCount() const override { return int(text(QAccessible::Value).size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    AccessibleExtras* extras() const { return dynamic_cast<AccessibleExtras*>(widget()); }
};

// What a window says to a screen reader outside its controls: a notification whose name is the
// latest announcement. It is no child of the window (nothing to visit), only its source.
class Announcer : public QAccessibleObject {
public:
    explicit Announcer(QObject* object) : QAccessibleObject(object) {}

    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? object()->property(kAnnouncement).toString() : QString();
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

QAccessibleInterface* marked(const QString&, QObject* object) {
    if (object && !object->isWidgetType() && object->property(kAnnouncement).isValid())
        return new Announcer(object);
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    const QVariant role = widget->property(kRole);
    if (!role.isValid())
        return nullptr;
    return new MarkedWidget(widget, QAccessible::Role(role.toInt()));
}

QAccessible::Role qtRole(AccessibleRole role) {
    switch (role) {
    case AccessibleRole::Picture:
        return QAccessible::Graphic;
    case AccessibleRole::Button:
        return QAccessible::Button;
    case AccessibleRole::RadioButton:
        // Screen readers voice the chosen state of radio buttons; of push buttons they do not.
        return QAccessible::RadioButton;
    case AccessibleRole::PopUpButton:
        return QAccessible::ComboBox;
    case AccessibleRole::Group:
        return QAccessible::Grouping;
    case AccessibleRole::Automatic:
        break;
    }
    return QAccessible::Canvas;
}

} // namespace

void install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(marked);
}

void markCanvas(QWidget* widget, AccessibleRole role) {
    widget->setProperty(kRole, int(qtRole(role)));
    widget->setProperty(kCheckable, role == AccessibleRole::RadioButton);
}

void markWindow(QWidget* frame, bool dialog) {
    frame->setProperty(kRole, int(dialog ? QAccessible::Dialog : QAccessible::Window));
}

void markDecorative(QWidget* widget) {
    widget->setProperty(kDecorative, true);
}

void markContainer(QWidget* widget) {
    widget->setProperty(kRole, int(QAccessible::Client));
}

void markGroup(QWidget* widget) {
    widget->setProperty(kRole, int(QAccessible::Grouping));
}

void setChecked(QWidget* widget, bool checked) {
    if (!widget || isChecked(widget) == checked)
        return;
    widget->setProperty(kChecked, checked);
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
    // Said also when the focus is elsewhere (a tool chosen by its key), where a screen reader
    // keeps quiet about the state of a button.
    if (checked)
        announce(widget, widget->accessibleName());
}

void valueChanged(QWidget* popUpButton) {
    if (!popUpButton || !QAccessible::isActive())
        return;
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(popUpButton);
    if (!button)
        return;
    const QString value = button->text(QAccessible::Value);
    QAccessibleValueChangeEvent event(popUpButton, value);
    QAccessible::updateAccessibility(&event);
    announce(popUpButton, button->text(QAccessible::Name) + QLatin1Char(' ') + value);
}

void announce(QWidget* widget, const QString& text) {
    if (!widget || text.isEmpty() || !QAccessible::isActive() || !widget->isActiveWindow())
        return;
    QWidget* window = widget->window();
    constexpr const char* kAnnouncerName = "tessivarAnnouncer";
    auto* announcer = window->findChild<QObject*>(QLatin1String(kAnnouncerName), Qt::FindDirectChildrenOnly);
    if (!announcer) {
        announcer = new QObject(window); // owned by the window
        announcer->setObjectName(QLatin1String(kAnnouncerName));
    }
    announcer->setProperty(kAnnouncement, text);
    // Screen readers speak a notification as it shows.
    QAccessibleEvent event(announcer, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

bool isChecked(const QWidget* widget) {
    return widget && widget->property(kChecked).toBool();
}

QString nameFromLabel(const QString& labelText) {
    QString name = labelText.simplified();
    while (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

namespace {

// The text of a static text that says something; empty for any other control.
QString labelText(const Control* control) {
    if (const auto* label = qobject_cast<const StaticText*>(control))
        return label->text().trimmed();
    return {};
}

bool labelled(ControlKind kind) {
    return kind == ControlKind::EditField || kind == ControlKind::PopupMenu || kind == ControlKind::Slider;
}

bool overlapsVertically(const QRect& a, const QRect& b) {
    return a.top() < b.top() + b.height() && b.top() < a.top() + a.height();
}

bool overlapsHorizontally(const QRect& a, const QRect& b) {
    return a.left() < b.left() + b.width() && b.left() < a.left() + a.width();
}

// The label of a control: a text on its row starting left of it and ending before its end (the
// nearest), else one ending just above it. A label's box may reach under its field.
const Control* labelOf(const Control& control, std::span<Control* const> controls) {
    const QRect field = control.bounds();
    const Control* best = nullptr;
    int bestRight = INT_MIN;
    for (const Control* label : controls) {
        const QRect r = label->bounds();
        if (labelText(label).isEmpty() || !overlapsVertically(r, field) || r.left() >= field.left() ||
            r.left() + r.width() > field.left() + field.width() || field.left() - (r.left() + r.width()) > 60)
            continue;
        if (r.left() + r.width() > bestRight) {
            best = label;
            bestRight = r.left() + r.width();
        }
    }
    if (best)
        return best;
    int bestBottom = INT_MIN;
    for (const Control* label : controls) {
        const QRect r = label->bounds();
        const int bottom = r.top() + r.height();
        if (labelText(label).isEmpty() || !overlapsHorizontally(r, field) || bottom > field.top() + 2 ||
            field.top() - bottom > 30)
            continue;
        if (bottom > bestBottom) {
            best = label;
            bestBottom = bottom;
        }
    }
    return best;
}

// The unit written right after a control on its row.
const Control* unitOf(const Control& control, std::span<Control* const> controls) {
    const QRect field = control.bounds();
    const int right = field.left() + field.width();
    for (const Control* label : controls) {
        const QRect r = label->bounds();
        if (!labelText(label).isEmpty() && overlapsVertically(r, field) && r.left() >= right - 4 &&
            r.left() - right <= 20)
            return label;
    }
    return nullptr;
}

} // namespace

void nameByLabels(std::span<Control* const> controls) {
    for (Control* control : controls) {
        if (!labelled(control->kind()))
            continue;
        const Control* label = labelOf(*control, controls);
        if (!label)
            continue;
        if (control->accessibleName().isEmpty())
            control->setAccessibleName(nameFromLabel(labelText(label)));
        // The label's relation is how this desktop names a pop-up (whose name is its value). A
        // buddy would make an "&" in the label a shortcut, so such a label stays unrelated.
        auto* qlabel = qobject_cast<QLabel*>(label->widget());
        if (qlabel && !qlabel->text().contains(QLatin1Char('&')) &&
            qlabel->parentWidget() == control->widget()->parentWidget())
            qlabel->setBuddy(control->widget());
        if (control->accessibleDescription().isEmpty())
            if (const Control* unit = unitOf(*control, controls))
                control->setAccessibleDescription(labelText(unit));
    }
}

} // namespace platform::accessibility
