#pragma once

// The picture of a Photoshop file saved without a merged picture, built from its layers.
#include "codecs/photoshop_pixels.h"

#include <QByteArrayView>
#include <QImage>

namespace codecs::psd {

// The layer info of the layer and mask section, from its layer count on: in the section itself,
// or in the tagged block that documents of more than 8 bits keep it in. Empty when there is none.
QByteArrayView layerInfo(QByteArrayView layers, bool large);

// The visible layers composited bottom to top over a transparent canvas, each at its opacity, and
// the result flattened over white. Every blending mode draws as normal. A null image when the
// layers cannot be read.
QImage composeLayers(QByteArrayView info, const Header& h, RowComposer& composer);

} // namespace codecs::psd
