#pragma once
// Location links priced ahead, on the machine's cores, for the map build.
//
// Pricing a link runs three grid route searches between its locations'
// points (BattleMap::PriceLink). The searches of different links read the
// same cells and points and change nothing, so the build prices every link it
// is going to ask for at once and then links in its fixed order from the
// answers. Which links it asks for is found by running its linking once with
// this list recording: every price then answers "no route", so nothing gets
// linked, and since the pairs asked never depend on the links already made
// (the better-of rule of a split tile prices both of its pairs either way),
// the real run asks for the same pairs in the same order. The graph is the
// one the single-threaded build makes, byte for byte.
//
// The program otherwise runs on one thread. These threads live only inside
// PricedLinks::PriceAll: each has its own grid search, writes only its own
// answers, draws no random numbers, and all are joined before it returns.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class BattleMap;

// The threads that price a map build's links: 0 (the default) chooses from
// the machine, its hardware threads but at most 8; 1 prices on the building
// thread alone, as the build always did.
void SetLinkPricingThreads(std::int32_t threads);
// The count a map build uses now, at least 1.
std::int32_t LinkPricingThreads();

class PricedLinks {
public:
    struct Price {
        std::int32_t answer = 0;  // BattleMap::LinkCosts's answer
        std::int32_t costs[3] = {0, 0, 0};
    };

    // While recording, the build's prices are only written down here.
    bool Recording() const { return recording_; }
    void Record(std::uint32_t a, std::uint32_t b) { pairs_.emplace_back(a, b); }
    std::size_t Count() const { return pairs_.size(); }

    // Prices every recorded pair of the map on up to `threads` threads and
    // ends the recording.
    void PriceAll(const BattleMap& map, std::int32_t threads);
    // The next price in the recorded order; false, taking nothing, when the
    // next recorded pair is not (a, b) or none is left (the caller then
    // prices the pair itself).
    bool Take(std::uint32_t a, std::uint32_t b, Price& out);

private:
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs_;
    std::vector<Price> prices_;
    std::size_t next_ = 0;
    bool recording_ = true;
};
