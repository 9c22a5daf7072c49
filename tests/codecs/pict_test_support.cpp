/*
 * Builds repeatable test pictures, compares a decoded picture with the expected one, and finds and
 * runs external command-line tools. makeImage draws every pixel from a seeded generator, so the
 * same arguments always give the same image. firstDifference converts both sides to RGB32 and
 * reports the first mismatch with alpha ignored. runTool counts a run as successful only on a
 * normal exit with code zero.
 */
#include "pict_test_support.h"

#include <QProcess>
#include <QStandardPaths>

namespace pict_test {

QImage makeImage(int width, int height, int colors, quint32 seed) {
    QImage image(width, height, QImage::Format_RGB32);
    // The seed is mixed into the starting state; a seed of 0 starts the state at 1.
    quint32 state = seed * 2654435761u + 1;
    auto next = [&state] {
        // A linear congruential step; unsigned wraparound makes it modulo 2^32.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, which repeat with the shortest period in a power-of-two
        // congruential generator.
        return state >> 8;
    };
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        int x = 0;
        while (x < width) {
            quint32 value = next();
            if (colors > 0) {
                const quint32 index = value % quint32(colors);
                value = index * 0x9e3779b9u; // spread the few colours over RGB
            }
            // Each value is repeated for 1 to 4 pixels, cut off at the row end, so rows contain
            // both repeats and literals.
            const int run = int(next() % 4) + 1;
            for (int i = 0; i < run && x < width; ++i, ++x)
                line[x] = 0xff000000u | (value & 0xffffff);
        }
    }
    return image;
}

std::string firstDifference(const QImage& actual, const QImage& expected) {
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height())
            .toStdString();
    // Converting lets an input such as Grayscale8 be compared pixel by pixel with an RGB32 result.
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage e = expected.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* le = reinterpret_cast<const QRgb*>(e.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if ((la[x] & 0xffffff) != (le[x] & 0xffffff))
                return QStringLiteral("pixel (%1, %2) is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(la[x] & 0xffffff, 6, 16, QLatin1Char('0'))
                    .arg(le[x] & 0xffffff, 6, 16, QLatin1Char('0'))
                    .toStdString();
        }
    }
    // An empty string means equal, which is why tests compare the result against "".
    return {};
}

QString imageMagickTool(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

bool runTool(const QString& program, const QStringList& arguments, QByteArray* output) {
    QProcess process;
    process.start(program, arguments);
    // Waits at most two minutes; on timeout the output is not read.
    if (!process.waitForFinished(120000))
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    // A crash or a nonzero exit code fails the run even when output was captured.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace pict_test
