/*
 * Pulls from a PDF the facts the print tests check, with plain text searches rather than a full
 * parser. inspectPdf counts pages and reads the first MediaBox, then walks every dictionary that
 * is followed by a stream. An image dictionary yields a PdfImage, and its pixels are decoded when
 * it is Flate-compressed 8-bit RGB. Any other Flate stream is read as page content: imageMatrices
 * follows its q, Q and cm operators, and each Do becomes a rectangle measured from the page's
 * top-left corner.
 */
#include "pdfinspection.h"

#include <QList>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <array>
#include <stack>

namespace printexport {

namespace {

// Inflates a zlib stream of unknown size (qUncompress wants a size hint in front and grows past it).
QByteArray inflate(const QByteArray& data) {
    // qUncompress reads the first four bytes as a big-endian expected length; these four bytes
    // form that hint, placed in front of the zlib data.
    QByteArray framed(4, '\0');
    framed[2] = 1; // a 64 KiB first guess
    framed += data;
    return qUncompress(framed);
}

// Returns the bytes between the "stream" keyword at or after dictionaryEnd and the next
// "endstream", or an empty array if either keyword is missing.
QByteArray streamAfter(const QByteArray& pdf, qsizetype dictionaryEnd) {
    qsizetype start = pdf.indexOf("stream", dictionaryEnd);
    if (start < 0)
        return {};
    start += 6;
    // The end-of-line after "stream" is not part of the data; either CR LF or LF alone is skipped.
    if (pdf.mid(start, 2) == "\r\n")
        start += 2;
    else if (pdf.at(start) == '\n')
        start += 1;
    const qsizetype end = pdf.indexOf("endstream", start);
    return end < 0 ? QByteArray() : pdf.mid(start, end - start);
}

// Reads the first space- or newline-separated word after key as an integer, e.g. "/Width 40" gives
// 40. A missing key, or a word that is not a number, gives 0.
int integerAfter(const QByteArray& dictionary, const char* key) {
    const qsizetype at = dictionary.indexOf(key);
    if (at < 0)
        return 0;
    return dictionary.mid(at + qstrlen(key)).trimmed().split('\n').first().split(' ').first().toInt();
}

using Matrix = std::array<double, 6>; // a b c d e f

// Multiplies two matrices with a point taken as the row [x y 1], so m is applied first and ctm
// after; e.g. translating ctm by (10, 40) moves every point of m's result by (10, 40).
Matrix multiply(const Matrix& m, const Matrix& ctm) {
    return {m[0] * ctm[0] + m[1] * ctm[2],          m[0] * ctm[1] + m[1] * ctm[3],
            m[2] * ctm[0] + m[3] * ctm[2],          m[2] * ctm[1] + m[3] * ctm[3],
            m[4] * ctm[0] + m[5] * ctm[2] + ctm[4], m[4] * ctm[1] + m[5] * ctm[3] + ctm[5]};
}

// The unit square of each image drawn by a content stream, through the matrix in force.
std::vector<Matrix> imageMatrices(const QByteArray& content) {
    // For each Do, the result holds the matrix in force at that moment; the unit square mapped
    // through it is where that image is drawn.
    std::vector<Matrix> result;
    std::stack<Matrix> saved;
    Matrix ctm{1, 0, 0, 1, 0, 0};
    QList<double> operands;
    // simplified() turns newlines and runs of spaces into single spaces, so the content splits
    // into tokens on spaces alone.
    for (const QByteArray& token : content.simplified().split(' ')) {
        bool isNumber = false;
        const double value = token.toDouble(&isNumber);
        if (isNumber) {
            operands << value;
            continue;
        }
        if (token == "q") {
            saved.push(ctm);
        } else if (token == "Q" && !saved.empty()) {
            ctm = saved.top();
            saved.pop();
        } else if (token == "cm" && operands.size() >= 6) {
            const qsizetype n = operands.size();
            ctm = multiply({operands[n - 6], operands[n - 5], operands[n - 4], operands[n - 3],
                            operands[n - 2], operands[n - 1]},
                           ctm);
        } else if (token == "Do") {
            result.push_back(ctm);
        }
        // Names such as "/Im1" leave the operands alone, and any other operator clears them, so
        // numbers never carry over from one operator to the next.
        if (!token.startsWith('/'))
            operands.clear();
    }
    return result;
}

} // namespace

PdfFacts inspectPdf(const QByteArray& pdf) {
    PdfFacts facts;
    // The negative lookahead skips "/Pages" and longer names, so only page objects are counted.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    const QString text = QString::fromLatin1(pdf);
    facts.pages = int(text.count(page));

    static const QRegularExpression mediaBox(
        QStringLiteral("/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s*\\]"));
    const QRegularExpressionMatch box = mediaBox.match(text);
    // The width is x2 - x1 and the height is y2 - y1, so a "[0 0 300 200]" box gives 300 x 200
    // points.
    if (box.hasMatch())
        facts.mediaBox = QSizeF(box.captured(3).toDouble() - box.captured(1).toDouble(),
                                box.captured(4).toDouble() - box.captured(2).toDouble());

    // Every dictionary followed by a stream: images, and content streams that draw them.
    for (qsizetype at = pdf.indexOf("obj"); at >= 0; at = pdf.indexOf("obj", at + 3)) {
        const qsizetype open = pdf.indexOf("<<", at);
        const qsizetype close = pdf.indexOf(">>", open);
        const qsizetype next = pdf.indexOf("obj", at + 3);
        // A "<<" found past the next "obj" belongs to a later object and is skipped; this is the
        // case when the match was the end of an "endobj".
        if (open < 0 || close < 0 || (next >= 0 && open > next))
            continue;
        const QByteArray dictionary = pdf.mid(open, close + 2 - open);
        const qsizetype afterDictionary = close + 2;
        // Only the next sixteen bytes after ">>" are searched, so a dictionary counts as a
        // stream's only when "stream" follows it directly after whitespace.
        const bool hasStream = pdf.mid(afterDictionary, 16).trimmed().startsWith("stream");
        if (!hasStream)
            continue;
        const QByteArray stream = streamAfter(pdf, afterDictionary);
        const qsizetype filterAt = dictionary.indexOf("/Filter");
        const QByteArray filter = filterAt < 0
                                      ? QByteArray()
                                      : dictionary.mid(filterAt + 7).trimmed().split('\n').first().trimmed();
        if (dictionary.contains("/Subtype /Image")) {
            PdfImage image;
            image.width = integerAfter(dictionary, "/Width");
            image.height = integerAfter(dictionary, "/Height");
            image.filter = filter;
            if (filter == "/FlateDecode" && dictionary.contains("/DeviceRGB") &&
                integerAfter(dictionary, "/BitsPerComponent") == 8) {
                const QByteArray raw = inflate(stream);
                // The decoded data must hold exactly three bytes per pixel, e.g. 40 x 30 pixels
                // needs 3600 bytes; otherwise pixels stays null.
                if (image.width > 0 && raw.size() == qsizetype(image.width) * image.height * 3)
                    image.pixels = QImage(reinterpret_cast<const uchar*>(raw.constData()), image.width,
                                          image.height, image.width * 3, QImage::Format_RGB888)
                                       .copy();
            }
            facts.images.push_back(image);
        } else if (filter == "/FlateDecode") {
            for (const Matrix& m : imageMatrices(inflate(stream))) {
                // The unit square's four corners after the matrix; taking their extremes gives the
                // bounding box even when the image is rotated or flipped.
                const std::array<QPointF, 4> corners{QPointF(m[4], m[5]), QPointF(m[0] + m[4], m[1] + m[5]),
                                                     QPointF(m[2] + m[4], m[3] + m[5]),
                                                     QPointF(m[0] + m[2] + m[4], m[1] + m[3] + m[5])};
                double left = corners[0].x(), right = left, bottom = corners[0].y(), top = bottom;
                for (const QPointF& corner : corners) {
                    left = std::min(left, corner.x());
                    right = std::max(right, corner.x());
                    bottom = std::min(bottom, corner.y());
                    top = std::max(top, corner.y());
                }
                // PDF's y axis points up from the bottom, so the top edge is measured from the
                // page's top as mediaBox height - top; e.g. a page 200 high with an image from y =
                // 40 to 180 gives a top of 20.
                facts.placements.emplace_back(left, facts.mediaBox.height() - top, right - left,
                                              top - bottom);
            }
        }
    }
    return facts;
}

} // namespace printexport
