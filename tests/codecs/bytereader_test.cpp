/*
 * Checks codecs::ByteReader on a 20-byte buffer. Big- and little-endian reads consume the bytes in
 * order. A read that needs more bytes than remain returns 0 and leaves the reader failed for good.
 * Counts and positions past the end are refused, including ones that would wrap when added to the
 * position.
 */
#include "codecs/bytereader.h"

#include <QByteArray>
#include <gtest/gtest.h>

using codecs::ByteReader;

TEST(ByteReader, ReadsBothByteOrdersAndFailsForGoodPastTheEnd) {
    const QByteArrayView data(
        "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\xff\xfe\x10\x11\x12\x13\x14", 20);
    ByteReader r(data);
    EXPECT_EQ(r.u8(), 0x01);
    EXPECT_EQ(r.u16be(), 0x0203);
    EXPECT_EQ(r.u16le(), 0x0504);
    EXPECT_EQ(r.u32be(), 0x06070809u);
    EXPECT_EQ(r.u32le(), 0x0d0c0b0au);
    EXPECT_EQ(r.s16be(), -2);
    EXPECT_EQ(r.bytes(4), QByteArrayView("\x10\x11\x12\x13", 4));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.u16be(), 0); // one byte left: not enough
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.u8(), 0); // the byte that is there is not handed out once the reader failed
    // Nineteen bytes were consumed (1+2+2+4+4+2+4), and neither failed read moved the position.
    EXPECT_EQ(r.pos(), 19);
}

TEST(ByteReader, RejectsHugeCountsAndPositions) {
    const QByteArray data(16, 'x');
    const quint64 huge[] = {17, quint64(1) << 63, ~quint64(0)};
    for (const quint64 n : huge) {
        ByteReader skipping(data);
        // Starting at position 1 means that adding a count of ~0 would wrap round to 0, so the
        // refusal must not depend on the sum.
        skipping.skip(1);
        EXPECT_FALSE(skipping.skip(n)) << n;
        ByteReader viewing(data);
        EXPECT_TRUE(viewing.bytes(n).isEmpty()) << n;
        EXPECT_FALSE(viewing.ok());
        ByteReader seeking(data);
        EXPECT_FALSE(seeking.seek(n)) << n;
    }
    ByteReader r(data);
    EXPECT_TRUE(r.seek(16));
    EXPECT_TRUE(r.atEnd());
    EXPECT_TRUE(r.skip(0));
    EXPECT_FALSE(r.has(1));
}
