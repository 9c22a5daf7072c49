#pragma once

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace platform {

// Runs work(firstRow, endRow) over [0, rows) split across a few threads when the job is large
// (pixels); small jobs, and any range whose thread cannot be started, run on the calling thread.
// work must only write rows of its own range.
template <typename Work> void forRowRanges(int rows, long long pixels, Work&& work) {
    constexpr long long kMinPixelsToSplit = 1 << 20;
    const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    if (pixels < kMinPixelsToSplit || threads == 1 || rows < 2 * threads) {
        work(0, rows);
        return;
    }
    const int chunk = (rows + threads - 1) / threads;
    std::vector<std::thread> started;
    started.reserve(size_t(threads));
    for (int first = chunk; first < rows; first += chunk) {
        const int end = std::min(rows, first + chunk);
        try {
            started.emplace_back([&work, first, end] { work(first, end); });
        } catch (const std::exception&) {
            work(first, end);
        }
    }
    work(0, std::min(rows, chunk));
    for (auto& thread : started)
        thread.join();
}

} // namespace platform
