#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace platform::png {

// The PNG data with its gAMA chunk replaced: for gamma > 0 one chunk right after IHDR holding
// 1 / gamma (a display gamma of 2.2 is stored as 45455), for gamma <= 0 (or not finite) none.
// An empty array when the data is not a well-formed PNG chunk sequence.
QByteArray withGamma(QByteArrayView png, double gamma);

// The value of the gAMA chunk (100000 times the file gamma), if the data holds one.
std::optional<quint32> storedGamma(QByteArrayView png);

} // namespace platform::png
