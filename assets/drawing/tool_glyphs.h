#pragma once

#include <QImage>
#include <QPoint>

namespace assets {

enum class Tool { Marquee, MoveFloat, Pencil, PaintBucket, Line, Rectangle, Oval, Eyedropper, Hand, Zoom };

// Paints a tool's symbol (about 17 x 17 pixels) centred on the pixel `centre` of a button picture.
void paintToolGlyph(QImage& button, Tool tool, QPoint centre);

} // namespace assets
