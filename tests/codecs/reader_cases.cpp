/*
 * Holds the shared checks that reader tests run on their case tables. pixels builds an expected
 * RGB32 picture from colours listed row after row. Each expect function calls a Reader with the
 * file and an error string, and prints that string when a check fails.
 */
#include "reader_cases.h"

namespace codectest {

QImage pixels(int width, const QList<QRgb>& colors) {
    // The height is the colour count divided by the width, so the list should hold whole rows.
    // Colour i goes to row i / width, column i % width.
    QImage image(width, int(colors.size()) / width, QImage::Format_RGB32);
    for (int i = 0; i < colors.size(); ++i)
        reinterpret_cast<QRgb*>(image.scanLine(i / width))[i % width] = colors[i];
    return image;
}

void PrintTo(const BuiltCase& c, std::ostream* os) {
    *os << c.name;
}

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

void expectReads(Reader reader, const BuiltCase& c) {
    QString error;
    const QImage image = reader(c.file, &error);
    EXPECT_TRUE(sameImage(image, c.expected)) << error.toStdString();
}

void expectRefuses(Reader reader, const HostileCase& c) {
    QString error;
    const QImage image = reader(c.file(), &error);
    EXPECT_TRUE(image.isNull());
    EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
}

void expectSurvivesDamage(Reader reader, const QByteArray& file) {
    QString error;
    // The damage checks only mean something if the intact file reads, so a refused original ends
    // the check here.
    if (reader(file, &error).isNull()) {
        ADD_FAILURE() << "the undamaged file is refused: " << error.toStdString();
        return;
    }
    expectEveryTruncationFails(reader, file);
    expectEveryByteChangeHandled(reader, file);
}

} // namespace codectest
