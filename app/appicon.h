#pragma once

#include "platform/picture.h"

#include <QIcon>
#include <QImage>

// The picture with its mask as an image with transparency (no mask: opaque).
QImage imageWithTransparency(const platform::Picture& picture);
// The application's window icon made from the icon picture; an empty icon for null.
QIcon appIcon(const platform::PicturePtr& picture);
