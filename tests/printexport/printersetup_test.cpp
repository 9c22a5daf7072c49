/*
 * Checks that a printer setup written as text and read back gives the same page layout, and that
 * text which cannot be read is refused without touching the setup it was given to.
 */
#include "platform/printersetup.h"

#include <QPageSize>
#include <QRect>
#include <QSizeF>
#include <gtest/gtest.h>

namespace {

QPageLayout layout(const QPageSize& size, QPageLayout::Orientation orientation, QMarginsF margins) {
    return QPageLayout(size, orientation, margins, QPageLayout::Point);
}

QPageSize customSize(double width, double height) {
    return QPageSize(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch);
}

TEST(PrinterSetup, SettingsTextBringsBackPaperOrientationAndMargins) {
    // Covers named and custom paper sizes, both orientations, zero margins, fractional margins and
    // margins that differ on each side.
    const QPageLayout layouts[] = {
        layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {72, 72, 72, 72}),
        layout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, {0, 0, 0, 0}),
        layout(QPageSize(QPageSize::A5), QPageLayout::Landscape, {12.5, 7.25, 30, 0.5}),
        layout(customSize(300, 200), QPageLayout::Portrait, {10, 20, 30, 40}),
    };
    for (const QPageLayout& expected : layouts) {
        platform::PrinterSetup written;
        written.setPageLayout(expected);
        platform::PrinterSetup read;
        ASSERT_TRUE(read.setSetupString(written.setupString())) << written.setupString().toStdString();
        EXPECT_TRUE(read.pageLayout().isEquivalentTo(expected)) << written.setupString().toStdString();
        // The paper must come back as the same named size, not only as a page of equal dimensions.
        EXPECT_EQ(read.pageLayout().pageSize().id(), expected.pageSize().id());
        // width and height are the printable area: for the 300 x 200 custom page, 300 - 10 - 30 =
        // 260 and 200 - 20 - 40 = 140.
        EXPECT_EQ(read.width(), expected.paintRectPoints().width());
        EXPECT_EQ(read.height(), expected.paintRectPoints().height());
    }
}

TEST(PrinterSetup, OtherTextsLeaveTheSettingsAsTheyWere) {
    platform::PrinterSetup setup;
    setup.setPageLayout(layout(customSize(300, 200), QPageLayout::Portrait, {10, 20, 30, 40}));
    const QString good = setup.setupString();
    // Each text is the good one broken in one way: a changed header, a bad orientation, an invalid
    // or absurd width, an unknown size, too few or no margins, margins that leave nothing to
    // print, or a trailing extra field.
    const QString broken[] = {
        "",
        "garbage",
        QString(good).replace("TessivarPageSetup1", "TessivarPageSetup9"),
        QString(good).replace("orientation=portrait", "orientation=sideways"),
        QString(good).replace("width=300", "width=-300"),
        QString(good).replace("width=300", "width=nan"),
        QString(good).replace("width=300", "width=1e300"),
        QString(good).replace("size=", "size=99999"),
        QString(good).replace("margins=10,20,30,40", "margins=10,20,30"),
        QString(good).replace("margins=10,20,30,40", "margins=200,20,200,40"), // nothing printable
        QString(good).replace(";margins=10,20,30,40", ""),
        good + ";stray",
    };
    // other holds a layout quite unlike the one the texts were made from, so any part of a broken
    // text that was applied would show as a change.
    platform::PrinterSetup other;
    other.setPageLayout(layout(QPageSize(QPageSize::A3), QPageLayout::Landscape, {5, 5, 5, 5}));
    const QString before = other.setupString();
    for (const QString& text : broken) {
        // Each text is checked against the same object in turn, so all of them must leave it
        // unchanged, not just the first.
        EXPECT_FALSE(other.setSetupString(text)) << text.toStdString();
        EXPECT_EQ(other.setupString(), before) << text.toStdString();
    }
}

} // namespace
