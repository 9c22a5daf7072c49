#pragma once

#include <QRgb>

namespace codecs {

// CIE L*a*b* to sRGB: L from 0 to 100, a and b around 0. The white of the Lab values is taken as
// sRGB's own (D65), so that white stays white whatever white point the file names, as other readers
// show it.
QRgb labToRgb(double lightness, double a, double b);

} // namespace codecs
