/*
 * Tests the PackBits coder four ways: against a known packing, by round trips at the run and
 * literal length limits, by unpacking in word units, and against malformed streams that must be
 * refused. The pack helper sizes its output by packBitsBound, packs into it and trims it to the
 * returned length. Each case checks that unpacksExactly and unpackBits agree before the bytes are
 * compared. The refusal cases put marker bytes past the row, so any write beyond it shows.
 */
#include "codecs/pict_packbits.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <string>
#include <vector>

using codecs::pict::packBits;
using codecs::pict::packBitsBound;
using codecs::pict::unpackBits;
using codecs::pict::unpacksExactly;

namespace {

std::vector<uchar> bytes(std::initializer_list<int> list) {
    return {list.begin(), list.end()};
}

std::vector<uchar> pack(const std::vector<uchar>& in) {
    // packBits writes into raw memory, so the buffer must first be as large as packBitsBound
    // allows; the resize then keeps only the bytes actually written.
    std::vector<uchar> out(size_t(packBitsBound(qsizetype(in.size()))));
    out.resize(size_t(packBits(in.data(), qsizetype(in.size()), out.data())));
    return out;
}

TEST(PackBits, PacksTheClassicExampleAsQuickDrawDoes) {
    const auto in = bytes({0xaa, 0xaa, 0xaa, 0x80, 0x00, 0x2a, 0xaa, 0xaa, 0xaa, 0xaa, 0x80, 0x00,
                           0x2a, 0x22, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa});
    // Traced: 0xfe repeats the next byte 3 times, 0x02 copies 3 literals (80 00 2a), 0xfd repeats
    // 4 times, 0x03 copies 4 literals, and 0xf7 repeats 10 times, which gives back all 24 input
    // bytes.
    EXPECT_EQ(pack(in), bytes({0xfe, 0xaa, 0x02, 0x80, 0x00, 0x2a, 0xfd, 0xaa, 0x03, 0x80, 0x00, 0x2a, 0x22,
                               0xf7, 0xaa}));
}

TEST(PackBits, RoundTripsRunsAndLiteralsAtEveryLimit) {
    struct Case {
        const char* name;
        std::vector<uchar> data;
    };
    std::vector<Case> cases;
    auto run = [](int n, int v) { return std::vector<uchar>(static_cast<size_t>(n), uchar(v)); };
    // Adjacent ramp values differ by 7 mod 256 and so are never equal, which means a ramp never
    // contains a run.
    auto ramp = [](int n) {
        std::vector<uchar> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            v[size_t(i)] = uchar(i * 7 + 1);
        return v;
    };
    auto join = [](std::vector<uchar> a, const std::vector<uchar>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    cases.push_back({"one byte", {9}});
    cases.push_back({"pair", run(2, 5)});
    // 127, 128 and 129 straddle the 128-byte limit of one PackBits packet, so a run of 129 needs a
    // second packet.
    for (int n : {3, 127, 128, 129, 130, 256, 1000})
        cases.push_back({"run", run(n, 0x42)});
    for (int n : {127, 128, 129, 255, 256, 257})
        cases.push_back({"literal", ramp(n)});
    cases.push_back({"literal then run", join(ramp(130), run(200, 3))});
    cases.push_back({"run then literal ending in a pair", join(join(run(5, 1), ramp(9)), run(2, 8))});
    cases.push_back({"pairs everywhere", join(join(run(2, 1), run(2, 2)), join(run(2, 3), run(1, 4)))});
    std::vector<uchar> noise(5000);
    quint32 s = 7;
    for (auto& b : noise) {
        // A fixed-seed linear congruential generator gives the same noise on every run; about a
        // third of the bytes become zero, which forms short runs.
        s = s * 1103515245u + 12345u;
        b = uchar((s >> 16) % 3 == 0 ? 0 : s >> 24); // noise with short runs of zeros
    }
    cases.push_back({"noise", noise});

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.data.size()));
        const std::vector<uchar> packed = pack(c.data);
        EXPECT_LE(packed.size(), size_t(packBitsBound(qsizetype(c.data.size()))));
        std::vector<uchar> out(c.data.size());
        // Both the check and the decoder must accept the stream, so the two cannot disagree on
        // what a valid row is.
        ASSERT_TRUE(unpacksExactly(packed.data(), qsizetype(packed.size()), qsizetype(out.size())));
        ASSERT_TRUE(unpackBits(packed.data(), qsizetype(packed.size()), out.data(), qsizetype(out.size())));
        EXPECT_EQ(out, c.data);
    }
}

TEST(PackBits, UnpacksWordUnits) {
    const auto packed = bytes({0x01, 0x12, 0x34, 0x56, 0x78, 0xfe, 0xab, 0xcd, 0x80});
    std::vector<uchar> out(10);
    // With unit 2 the counts are in words: 0x01 copies 2 words (12 34 56 78), 0xfe repeats the
    // word ab cd 3 times and the final 0x80 is a no-op, which fills the 10 bytes exactly.
    ASSERT_TRUE(unpackBits(packed.data(), qsizetype(packed.size()), out.data(), 10, 2));
    EXPECT_EQ(out, bytes({0x12, 0x34, 0x56, 0x78, 0xab, 0xcd, 0xab, 0xcd, 0xab, 0xcd}));
}

TEST(PackBits, RefusesStreamsThatDoNotFillTheRowExactly) {
    struct Case {
        const char* name;
        std::vector<uchar> packed;
        int outSize;
        int unit;
    };
    // Traced: 0xfb repeats 6 times into a 5-byte row, 0xfe gives only 3 of 4 bytes, and a word run
    // 0xfe gives 6 bytes where 4 are wanted.
    const Case cases[] = {
        {"literal past the input", bytes({0x04, 1, 2, 3}), 5, 1},
        {"literal past the row", bytes({0x04, 1, 2, 3, 4, 5}), 4, 1},
        {"run past the row", bytes({0xfb, 7}), 5, 1},
        {"run without its value", bytes({0x00, 1, 0xfe}), 4, 1},
        {"row left short", bytes({0xfe, 7}), 4, 1},
        {"nothing at all", {}, 1, 1},
        {"only no-ops", bytes({0x80, 0x80}), 1, 1},
        {"half a word", bytes({0x00, 1}), 2, 2},
        {"word run past the row", bytes({0xfe, 1, 2}), 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uchar> out(size_t(c.outSize) + 16, 0xee); // slack shows any write past the row
        EXPECT_FALSE(unpacksExactly(c.packed.data(), qsizetype(c.packed.size()), c.outSize, c.unit));
        EXPECT_FALSE(unpackBits(c.packed.data(), qsizetype(c.packed.size()), out.data(), c.outSize, c.unit));
        // Even a refused stream must leave every byte past outSize at the 0xee marker.
        for (size_t i = size_t(c.outSize); i < out.size(); ++i)
            EXPECT_EQ(out[i], 0xee);
    }
}

} // namespace
