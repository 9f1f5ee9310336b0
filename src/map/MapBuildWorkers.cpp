#include "map/MapBuildWorkers.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Ranges per thread: small enough that a thread slowed by the machine's other
// work hands little of the whole to the others' waiting.
constexpr std::size_t kRangesPerThread = 4;

}  // namespace

void ForEachRange(std::size_t count, std::int32_t threads,
                  const std::function<void(std::size_t begin, std::size_t end)>& work) {
    if (count == 0) return;
    const std::size_t workers = std::min(count, static_cast<std::size_t>(std::max(threads, 1)));
    if (workers == 1) {
        work(0, count);
        return;
    }
    const std::size_t ranges = std::min(count, workers * kRangesPerThread);
    // Range r is [r * count / ranges, (r + 1) * count / ranges); worker w
    // takes ranges w, w + workers, ...
    auto run = [&work, count, ranges, workers](std::size_t w) {
        for (std::size_t r = w; r < ranges; r += workers) work(r * count / ranges, (r + 1) * count / ranges);
    };
    std::vector<std::thread> started;
    std::vector<std::size_t> left;  // workers whose thread could not be had
    started.reserve(workers - 1);
    for (std::size_t w = 1; w < workers; ++w) {
        try {
            started.emplace_back(run, w);
        } catch (const std::system_error&) {
            left.push_back(w);
        }
    }
    run(0);
    for (const std::size_t w : left) run(w);
    for (std::thread& thread : started) thread.join();
}
