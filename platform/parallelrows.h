#pragma once

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace platform {

// Runs work(firstRow, endRow) over [0, rows) split across a few threads (at most maxThreads) when the
// job is large (pixels); small jobs run on the calling thread. The rows go in several pieces per
// thread, each thread taking the next piece when done with one: on a busy machine a thread that
// waits for a processor leaves its share to the others instead of holding up the whole job. A
// thread that cannot be started leaves its pieces to the others too. work may be called several
// times on one thread and must only write rows of the range it is given. Work bound by memory
// bandwidth gains nothing from more than a few threads and waits longer for them on a busy
// machine: it asks for fewer.
template <typename Work> void forRowRanges(int rows, long long pixels, Work&& work, unsigned maxThreads = 8) {
    constexpr long long kMinPixelsToSplit = 1 << 20;
    constexpr int kPiecesPerThread = 4;
    const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, std::max(1u, maxThreads)));
    if (pixels < kMinPixelsToSplit || threads == 1 || rows < 2 * threads) {
        work(0, rows);
        return;
    }
    const int pieces = std::min(rows, threads * kPiecesPerThread);
    const int piece = (rows + pieces - 1) / pieces;
    std::atomic<int> next{0};
    const auto run = [&] {
        for (int first = next.fetch_add(piece); first < rows; first = next.fetch_add(piece))
            work(first, std::min(rows, first + piece));
    };
    std::vector<std::thread> started;
    started.reserve(size_t(threads - 1));
    for (int i = 1; i < threads; ++i) {
        try {
            started.emplace_back(run);
        } catch (const std::exception&) {
            break;
        }
    }
    run();
    for (auto& thread : started)
        thread.join();
}

} // namespace platform
