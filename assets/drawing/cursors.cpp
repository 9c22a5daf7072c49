/*
 * Draws the eleven canvas cursors as 32 x 32 transparent ARGB pictures, each with its hot spot.
 * Every drawing function returns a Drawn: pixel maps are painted with paintCharMap, slanted tools
 * with a non-antialiased QPainter, and single pixels are set with fillPixels. allCursors pairs
 * each drawing with its resource id and rings it in white with addWhiteOutline. The drawings
 * themselves therefore use only black, white and clear.
 */
#include "drawing/editor_images.h"
#include "drawing/pixel_art.h"
#include "drawing/shapes.h"

#include <QPainter>
#include <QPainterPath>

namespace assets {

namespace {

constexpr int kSize = 32;
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

// Cursor drawings are black with white insides; the white ring is added afterwards.
const std::initializer_list<Ink> kCursorInks = {{'K', kBlack}, {'w', kWhite}};

// A magnifying glass: lens centre at (6, 6) of the map.
// clang-format off
constexpr std::string_view kMagnifier[] = {
    "    KKKKK        ",
    "  KKwwwwwKK      ",
    " KwwwwwwwwwK     ",
    " KwwwwwwwwwK     ",
    "KwwwwwwwwwwwK    ",
    "KwwwwwwwwwwwK    ",
    "KwwwwwwwwwwwK    ",
    "KwwwwwwwwwwwK    ",
    "KwwwwwwwwwwwK    ",
    " KwwwwwwwwwK     ",
    " KwwwwwwwwwKK    ",
    "  KKwwwwwKKKKK   ",
    "    KKKKK KKKKK  ",
    "           KKKKK ",
    "            KKKKK",
    "             KKKK",
    "              KK ",
};
// clang-format on

// An arrow pointer, tip at the top-left pixel.
// clang-format off
constexpr std::string_view kArrow[] = {
    "K         ",
    "KK        ",
    "KwK       ",
    "KwwK      ",
    "KwwwK     ",
    "KwwwwK    ",
    "KwwwwwK   ",
    "KwwwwwwK  ",
    "KwwwwwwwK ",
    "KwwwwKKKKK",
    "KwwKwK    ",
    "KwK KwK   ",
    "KK  KwK   ",
    "K    KwK  ",
    "     KwK  ",
    "      KK  ",
};
// clang-format on

struct Drawn {
    QImage image;
    QPoint hotSpot;
};

QImage blank() {
    return clearImage(kSize, kSize);
}

// Four arms reach from distance gap out to 9 around (15, 15), plus the centre pixel. gap 3 leaves
// a hole of two pixels on each side of the centre; gap 0 gives a solid cross 19 pixels long each
// way.
Drawn crosshair(int gap) {
    QImage image = blank();
    const QPoint c(15, 15);
    for (int i = gap; i <= 9; ++i) {
        for (const QPoint& p : {QPoint(c.x() + i, c.y()), QPoint(c.x() - i, c.y()), QPoint(c.x(), c.y() + i),
                                QPoint(c.x(), c.y() - i)})
            fillPixels(image, QRect(p, QSize(1, 1)), kBlack);
    }
    fillPixels(image, QRect(c, QSize(1, 1)), kBlack);
    return {image, c};
}

Drawn magnifier(char sign) {
    QImage image = blank();
    const QPoint at(8, 8);
    paintCharMap(image, at, kMagnifier, kCursorInks);
    // Lens centre (6, 6) of the map lands at (14, 14); the sign is drawn there and it is also the
    // hot spot.
    const QPoint centre = at + QPoint(6, 6);
    // Any sign but a space draws the 7-pixel bar; only '+' adds the upright bar.
    if (sign != ' ')
        fillPixels(image, QRect(centre.x() - 3, centre.y(), 7, 1), kBlack);
    if (sign == '+')
        fillPixels(image, QRect(centre.x(), centre.y() - 3, 1, 7), kBlack);
    return {image, centre};
}

Drawn arrowWithDashedBox() {
    QImage image = blank();
    const QPoint at(4, 4);
    paintCharMap(image, at, kArrow, kCursorInks);
    // The box lies below and right of the arrow: left 13, right 22, top 17, bottom 24.
    const QRect box(at.x() + 9, at.y() + 13, 10, 8);
    int step = 0;
    auto dash = [&](int x, int y) {
        // step counts every pixel visited round the box, so the two-on, two-off dashes carry on
        // across corners. Each side stops short of its end pixel, so each corner is visited once.
        if ((step++ / 2) % 2 == 0)
            fillPixels(image, QRect(x, y, 1, 1), kBlack);
    };
    for (int x = box.left(); x < box.right(); ++x)
        dash(x, box.top());
    for (int y = box.top(); y < box.bottom(); ++y)
        dash(box.right(), y);
    for (int x = box.right(); x > box.left(); --x)
        dash(x, box.bottom());
    for (int y = box.bottom(); y > box.top(); --y)
        dash(box.left(), y);
    return {image, at};
}

Drawn moveFloat() {
    QImage image = blank();
    const QPoint at(4, 4);
    paintCharMap(image, at, kMovePointer, kCursorInks);
    return {image, at};
}

Drawn hand() {
    QImage image = blank();
    const QPoint at(7, 7);
    paintCharMap(image, at, kOpenHand, kCursorInks);
    // The hot spot (15, 16) lies in the palm.
    return {image, at + QPoint(8, 9)};
}

// Crisp drawing for the slanted tools: no antialiasing, so every pixel is black, white or clear.
struct CrispPainter {
    // No antialiasing hint is set, so edges rasterise to whole pixels; the painter stays active
    // until the CrispPainter goes out of scope.
    explicit CrispPainter(QImage& image) : painter(&image) {
        painter.setPen(QPen(kBlack, 1));
        painter.setBrush(kWhite);
    }
    QPainter painter;
};

// The tip of a slanted tool at `tip`, its body running up and to the right.
Drawn pencil() {
    QImage image = blank();
    const QPoint tip(4, 25);
    {
        CrispPainter g(image);
        QPainter& p = g.painter;
        // The half-pixel shift puts the origin at the centre of the tip pixel, so one-pixel pen
        // lines fall on whole pixels.
        p.translate(tip.x() + 0.5, tip.y() + 0.5);
        p.rotate(-45);
        QPolygonF cone({{0, 0}, {6, -2.6}, {6, 2.6}});
        p.drawPolygon(cone);
        p.drawRect(QRectF(6, -2.6, 12, 5.2));
        p.drawRect(QRectF(18, -2.6, 5, 5.2));
        p.setBrush(kBlack);
        // A small black cone inside the white one forms the lead at the point.
        p.drawPolygon(QPolygonF({{0, 0}, {2.5, -1.1}, {2.5, 1.1}}));
    }
    // The painter's block has closed before this direct pixel write, which makes the hot-spot
    // pixel black whatever the cone's rasterising left there.
    fillPixels(image, QRect(tip, QSize(1, 1)), kBlack);
    return {image, tip};
}

Drawn eyedropper() {
    QImage image = blank();
    const QPoint tip(4, 25);
    {
        CrispPainter g(image);
        QPainter& p = g.painter;
        p.translate(tip.x() + 0.5, tip.y() + 0.5);
        p.rotate(-45);
        p.drawPolygon(QPolygonF({{0, 0}, {3, -1.5}, {14, -1.5}, {14, 1.5}, {3, 1.5}}));
        p.setBrush(kBlack);
        p.drawRect(QRectF(14, -3, 3, 6));
        QPainterPath bulb;
        bulb.addRoundedRect(QRectF(17, -2.6, 7, 5.2), 2.5, 2.5);
        p.drawPath(bulb);
    }
    fillPixels(image, QRect(tip, QSize(1, 1)), kBlack);
    return {image, tip};
}

// A bucket tipped to the left with paint running from its lip; the end of the paint is the point
// that gets filled.
Drawn paintBucket() {
    QImage image = blank();
    const QPoint drip(6, 25);
    {
        CrispPainter g(image);
        QPainter& p = g.painter;
        p.translate(17.5, 13.5);
        p.rotate(-35);
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree, so 0 to 180 * 16 draws the upper half of the
        // ellipse, the bucket's handle.
        p.drawArc(QRectF(-8, -9, 16, 12), 0, 180 * 16);
        p.setBrush(kWhite);
        p.drawPolygon(QPolygonF({{-6, -4}, {6, -4}, {5, 7}, {-5, 7}}));
        p.setBrush(kBlack);
        // The black ellipse across the top is the bucket's open mouth.
        p.drawEllipse(QRectF(-6, -6, 12, 4));
    }
    {
        // A second painter with no turn, so the paint stream is given in plain image pixels.
        CrispPainter g(image);
        QPainter& p = g.painter;
        p.setBrush(kBlack);
        p.drawPolygon(QPolygonF({{9, 12}, {6, 15}, {5, 20}, {5, 24}, {7, 24}, {7, 20}, {8, 16}, {10, 14}}));
    }
    // A three-pixel bar at row 24 sits over the drip pixel (6, 25) and widens the end of the
    // stream.
    fillPixels(image, QRect(drip.x() - 1, drip.y() - 1, 3, 1), kBlack);
    fillPixels(image, QRect(drip, QSize(1, 1)), kBlack);
    return {image, drip};
}

} // namespace

std::vector<CursorImage> allCursors() {
    // magnifier(' '), ('-') and ('+') give the plain, zoom-out and zoom-in glasses; crosshair(3)
    // has a hole at its centre, crosshair(0) is solid.
    const std::pair<int, Drawn> drawn[] = {
        {168, crosshair(3)},         {169, eyedropper()},   {171, hand()},        {172, crosshair(0)},
        {173, arrowWithDashedBox()}, {174, magnifier(' ')}, {175, paintBucket()}, {176, pencil()},
        {178, magnifier('-')},       {179, magnifier('+')}, {180, moveFloat()},
    };
    std::vector<CursorImage> cursors;
    for (const auto& [id, cursor] : drawn) {
        QImage image = cursor.image;
        // The outline only turns fully transparent pixels white, so the hot spot and the black
        // drawing are left as drawn.
        addWhiteOutline(image);
        cursors.push_back({id, image, cursor.hotSpot});
    }
    return cursors;
}

} // namespace assets
