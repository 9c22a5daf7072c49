#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <initializer_list>
#include <span>
#include <string_view>

namespace assets {

// The grey behind the document window's tool strip and the dialogs: our pictures are opaque, so
// their backgrounds must match it to sit seamlessly in the window.
inline const QColor kWindowGrey(237, 237, 237);

// A new opaque 32-bit picture filled with one colour.
QImage filledImage(int width, int height, const QColor& fill);

// A new fully transparent ARGB picture (for cursors and the icon before it is split into colour and mask).
QImage clearImage(int width, int height);

// One colour of a character map: `key` in a row paints `color`.
struct Ink {
    char key;
    QColor color;
};

// Paints a small picture written as rows of characters, top row first, with its top-left pixel at `at`.
// A character without an ink (a space, say) leaves the pixel as it is; pixels outside the image are
// skipped, so a map may hang over the edges.
void paintCharMap(QImage& image, QPoint at, std::span<const std::string_view> rows,
                  std::initializer_list<Ink> inks);
inline void paintCharMap(QImage& image, QPoint at, std::initializer_list<std::string_view> rows,
                         std::initializer_list<Ink> inks) {
    paintCharMap(image, at, std::span<const std::string_view>(rows.begin(), rows.size()), inks);
}

// Fills the pixels of `rect` (clipped to the image) with one colour, without blending.
void fillPixels(QImage& image, const QRect& rect, const QColor& color);

// A one-pixel frame inside `rect`: `topLeft` along the top and left edges, `bottomRight` along the
// bottom and right edges. Light over dark reads as raised, dark over light as pressed in.
void drawBevel(QImage& image, const QRect& rect, const QColor& topLeft, const QColor& bottomRight);

// Rings every opaque shape of an ARGB picture with a one-pixel white outline (the eight neighbours
// of each opaque pixel), so black drawings stay visible over black.
void addWhiteOutline(QImage& image);

// Splits an ARGB drawing into an opaque colour picture (colours kept as drawn, fully transparent
// pixels white) and a grey mask picture (black where the drawing is opaque, white where it is
// transparent, greys between).
QImage opaqueColours(const QImage& argb);
QImage maskOf(const QImage& argb);

} // namespace assets
