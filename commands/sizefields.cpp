/*
 * Builds and checks the width and height fields of the picture-size dialogs. newSizeRows turns a
 * NewSizeRows placement into six layout rows, using sizeRowCaption for both captions, with the
 * field and unit columns at fixed offsets of 126 and 192 from the caption's left. showNewSize and
 * acceptedSize both read the fields' text through Val. The first captions the group with an
 * estimated data size. The second either accepts the size or refuses it and writes clamped numbers
 * back into the fields.
 */
#include "commands/sizefields.h"

#include "commands/imagemath.h"
#include "platform/controls.h"
#include "platform/seams.h"
#include "platform/text.h"
#include "session/tessivarmodule.h"

using namespace platform;

namespace commands {

// Every caption is 120 wide and 20 high with right-aligned text, so its text ends 6 short of a
// field placed at left + 126.
ControlRow sizeRowCaption(const QString& name, const QString& parent, int left, int top,
                          const QString& text) {
    return {.kind = ControlKind::StaticText,
            .name = name,
            .left = left,
            .top = top,
            .width = 120,
            .height = 20,
            .parent = parent,
            .text = text,
            .textSize = 13,
            .align = TextAlign::Right};
}

std::array<ControlRow, 6> newSizeRows(const NewSizeRows& rows) {
    const QString group = QStringLiteral("NewSizeGroupBox");
    // A field starts 126 right of its caption (120 of caption plus a 6 gap) and holds at most 5
    // characters; its tab index comes from the caller, -1 when NewSizeRows leaves it unset.
    auto field = [&](const char* name, int top, int tabIndex) {
        return ControlRow{.kind = ControlKind::EditField,
                          .name = name,
                          .left = rows.left + 126,
                          .top = top,
                          .width = 60,
                          .height = 22,
                          .parent = group,
                          .textSize = 12,
                          .tabIndex = tabIndex,
                          .maxLength = 5};
    };
    // The unit starts at left + 192: 126 to the field, 60 of field and a 6 gap; its width is the
    // caller's unitWidth, 80 by default.
    auto unit = [&](const char* name, int top) {
        return ControlRow{.kind = ControlKind::StaticText,
                          .name = name,
                          .left = rows.left + 192,
                          .top = top,
                          .width = rows.unitWidth,
                          .height = 20,
                          .parent = group,
                          .text = "Pixels",
                          .textSize = 13};
    };
    // Each three rows share one top, the width's rows at indices 0 to 2 and the height's at 3 to
    // 5.
    return {
        sizeRowCaption("StaticText7", group, rows.left, rows.widthTop, "Width:"),
        field("NewWidthEditField", rows.widthTop, rows.widthTabIndex),
        unit("StaticText5", rows.widthTop),
        sizeRowCaption("StaticText8", group, rows.left, rows.heightTop, "Height:"),
        field("NewHeightEditField", rows.heightTop, rows.heightTabIndex),
        unit("StaticText6", rows.heightTop),
    };
}

void showNewSize(GroupBox& group, const EditField& width, const EditField& height) {
    group.setCaption("New Size: " + TessivarModule::calculateFileSize(Val(width.text()), Val(height.text())));
}

std::optional<QSize> acceptedSize(EditField& width, EditField& height) {
    const double w = Val(width.text());
    const double h = Val(height.text());
    // Both numbers are tested together, so one out-of-range field refuses the pair.
    if (sizesAccepted(w, h))
        return QSize(toInt(w), toInt(h));
    MsgBox(sizeOutOfRangeMessage());
    // Each field is clamped from its own text, not from the w and h read above.
    width.setText(Str(clampSize(Val(width.text()))));
    // Read again: rewriting the width may have changed the height (kept proportions).
    height.setText(Str(clampSize(Val(height.text()))));
    // The caller gets no size even though the fields now hold acceptable numbers.
    return std::nullopt;
}

} // namespace commands
