/*
 * Gathers every picture group in a fixed order into one list; the files are written in that order.
 */
#include "drawing/editor_images.h"

namespace assets {

NamedImages allEditorImages() {
    NamedImages all;
    for (NamedImages group :
         {toolButtonImages(), thicknessControlImages(), colorPaletteImages(), anchorGridImages(),
          lockBracketImages(), appIconImages(), marchingAntsImages()}) {
        for (NamedImage& image : group)
            all.push_back(std::move(image));
    }
    return all;
}

} // namespace assets
