#pragma once

#include "platform/layout.h"

#include <QSize>
#include <QString>

#include <array>
#include <optional>

namespace platform {
class EditField;
class GroupBox;
} // namespace platform

// The width and height fields of the dialogs that ask for a picture size (New, Image Size, Canvas
// Size): their rows in a layout table, the caption estimating the new data size, and OK's check.
namespace commands {

// The right-aligned caption that starts a row of a size group ("Width:", "Anchor:").
platform::ControlRow sizeRowCaption(const QString& name, const QString& parent, int left, int top,
                                    const QString& text);

// The width and height rows of the group "NewSizeGroupBox": in each a right-aligned caption, the
// field for up to five digits (NewWidthEditField, NewHeightEditField) and the "Pixels" unit after it.
struct NewSizeRows {
    int left = 0; // of the captions; the fields and the units follow at fixed distances
    int widthTop = 0;
    int heightTop = 0;
    int unitWidth = 80;
    int widthTabIndex = -1;
    int heightTabIndex = -1;
};
// The six layout rows: caption, field and unit of the width, then of the height.
std::array<platform::ControlRow, 6> newSizeRows(const NewSizeRows& rows);

// Captions the group "New Size: " and the data size of the typed width x height.
void showNewSize(platform::GroupBox& group, const platform::EditField& width,
                 const platform::EditField& height);

// The typed size, truncated to whole pixels, when both fields hold a number from kMinimumSize to
// kMaximumSize. Otherwise says so, writes the nearest acceptable numbers into the fields (which
// raises their TextChange) and gives nothing.
std::optional<QSize> acceptedSize(platform::EditField& width, platform::EditField& height);

} // namespace commands
