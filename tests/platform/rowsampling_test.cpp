#include "platform/rowsampling.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every output count against rows just long enough and a little longer, so that a quick path
// reading past the row's end would show under AddressSanitizer (the row is a buffer of its own).
TEST(RowSampling, TakesEveryStepthPixelWithoutReadingPastTheRow) {
    for (const int step : {2, 3, 4, 5})
        for (int n = 1; n <= 40; ++n)
            for (int extra = 0; extra < 4 * step; ++extra) {
                const int available = (n - 1) * step + 1 + extra;
                std::vector<QRgb> row(static_cast<std::size_t>(available));
                for (int x = 0; x < available; ++x)
                    row[std::size_t(x)] = 0xff000000u | QRgb(x * 2654435761u >> 8);
                std::vector<QRgb> out(std::size_t(n) + 1, 0u);
                platform::blit::sampleRow(row.data(), available, step, out.data(), n, row.data());
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ(out[std::size_t(i)], row[std::size_t(i) * step])
                        << "step " << step << " n " << n << " available " << available << " i " << i;
                ASSERT_EQ(out[std::size_t(n)], 0u) << "wrote past the output";
            }
}

} // namespace
