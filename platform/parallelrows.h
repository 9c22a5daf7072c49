#pragma once

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace platform {

// Runs work(firstRow, endRow) over [0, rows) split across a few threads (at most maxThreads) when the
// job is large (pixels); small jobs, and any range whose thread cannot be started, run on the calling
// thread. work must only write rows of its own range. Work bound by memory bandwidth gains nothing
// from more than a few threads and waits longer for them on a busy machine: it asks for fewer.
template <typename Work> void forRowRanges(int rows, long long pixels, Work&& work, unsigned maxThreads = 8) {
    constexpr long long kMinPixelsToSplit = 1 << 20;
    const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, std::max(1u, maxThreads)));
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
