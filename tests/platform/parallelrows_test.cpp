/*
 * Checks that forRowRanges hands out ranges covering every row exactly once. The jobs vary whether
 * the rows are split across threads, use row counts that divide unevenly, and include a single
 * row.
 */
#include "platform/parallelrows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

TEST(ParallelRows, EveryRowIsWorkedOnExactlyOnce) {
    struct Job {
        int rows;
        long long pixels;
        unsigned maxThreads;
    };
    // Split and not split; rows that do not divide evenly into pieces; barely enough rows to split.
    for (const Job job : {Job{1000, 1 << 22, 8}, Job{997, 1 << 22, 3}, Job{16, 1 << 22, 8}, Job{1000, 100, 8},
                          Job{1, 1 << 22, 8}}) {
        // The counters are atomic because ranges may be worked on at the same time. A row counted
        // twice, or never, fails the check below.
        std::vector<std::atomic<int>> seen(size_t(job.rows));
        platform::forRowRanges(
            job.rows, job.pixels,
            [&](int first, int end) {
                ASSERT_LE(0, first);
                ASSERT_LT(first, end);
                ASSERT_LE(end, job.rows);
                for (int row = first; row < end; ++row)
                    ++seen[size_t(row)];
            },
            job.maxThreads);
        for (int row = 0; row < job.rows; ++row)
            EXPECT_EQ(seen[size_t(row)], 1) << job.rows << " rows, row " << row;
    }
}
