#include "map/PricedLinks.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include "map/BattleMap.h"
#include "map/GridPathfinder.h"

namespace {

constexpr std::int32_t kMostPricingThreads = 8;
// Pairs are dealt to the threads in blocks of this many, in turn, so that
// each thread gets its share of the dear links of woods and walls.
constexpr std::size_t kPairsPerBlock = 64;

std::int32_t gLinkPricingThreads = 0;

}  // namespace

void SetLinkPricingThreads(std::int32_t threads) { gLinkPricingThreads = std::max(threads, 0); }

std::int32_t LinkPricingThreads() {
    if (gLinkPricingThreads > 0) return gLinkPricingThreads;
    const auto machine = static_cast<std::int32_t>(std::thread::hardware_concurrency());
    return std::clamp(machine, 1, kMostPricingThreads);
}

void PricedLinks::PriceAll(const BattleMap& map, std::int32_t threads) {
    recording_ = false;
    next_ = 0;
    prices_.assign(pairs_.size(), Price{});
    const std::size_t blocks = (pairs_.size() + kPairsPerBlock - 1) / kPairsPerBlock;
    const std::size_t workers = std::min(blocks, static_cast<std::size_t>(std::max(threads, 1)));
    if (workers == 0) return;
    // Worker w prices blocks w, w + workers, w + 2 workers, ...
    auto work = [this, &map, blocks, workers](std::size_t w) {
        GridPathfinder search(GridPathfinder::kMapCapacity);
        for (std::size_t block = w; block < blocks; block += workers) {
            const std::size_t end = std::min(pairs_.size(), (block + 1) * kPairsPerBlock);
            for (std::size_t i = block * kPairsPerBlock; i < end; ++i) {
                Price& price = prices_[i];
                price.answer = map.PriceLink(search, pairs_[i].first, pairs_[i].second, price.costs);
            }
        }
    };
    std::vector<std::thread> started;
    std::vector<std::size_t> left;  // workers whose thread could not be had
    started.reserve(workers - 1);
    for (std::size_t w = 1; w < workers; ++w) {
        try {
            started.emplace_back(work, w);
        } catch (const std::system_error&) {
            left.push_back(w);
        }
    }
    work(0);
    for (const std::size_t w : left) work(w);
    for (std::thread& thread : started) thread.join();
}

bool PricedLinks::Take(std::uint32_t a, std::uint32_t b, Price& out) {
    if (recording_ || next_ >= prices_.size() || pairs_[next_] != std::make_pair(a, b)) return false;
    out = prices_[next_++];
    return true;
}
