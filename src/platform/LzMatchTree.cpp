#include "platform/LzMatchTree.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t kMask = LzMatchTree::kWindow - 1;

// The offset of the first byte, from `from` on, where the 33-byte keys at a
// and b differ (33 when none does), and whether a's byte there is the larger.
// The window's slack past its mirrored bytes covers the word read last.
inline std::uint32_t Compare(const std::uint8_t* a, const std::uint8_t* b, std::uint32_t from, int& larger) {
    for (std::uint32_t i = from; i < LzMatchTree::kKeyBytes; i += 8) {
        std::uint64_t u;
        std::uint64_t v;
        std::memcpy(&u, a + i, 8);
        std::memcpy(&v, b + i, 8);
        const std::uint64_t x = u ^ v;
        if (x != 0) {
            const int shift = __builtin_ctzll(x) & 56;
            const std::uint32_t k = i + static_cast<std::uint32_t>(shift) / 8;
            if (k >= LzMatchTree::kKeyBytes) return LzMatchTree::kKeyBytes;
            larger = ((u >> shift) & 0xFF) > ((v >> shift) & 0xFF);
            return k;
        }
    }
    return LzMatchTree::kKeyBytes;
}

}  // namespace

LzMatchTree::LzMatchTree()
    : window_(new std::uint8_t[kWindow + kKeyBytes + 8]()),
      nodes_(new Node[kWindow + 1]()),
      prefixes_(new Prefix[kPrefixes]),
      present_(new std::uint64_t[kPrefixes / 64]()),
      longTops_(new Index[kLongSlots]()) {}

LzMatchTree::~LzMatchTree() = default;

void LzMatchTree::Start() {
    nodes_[kRoot].child[0] = 1;
    nodes_[1].parent = kRoot;
    const std::uint32_t c = PrefixOf(1);
    MarkPresent(c);
    prefixes_[c] = {1, 1, 1, 1};
    longTops_[LongSlot(LongPrefixOf(1))] = 1;
}

std::uint32_t LzMatchTree::LongPrefixOf(std::uint32_t pos) const {
    std::uint32_t v;
    std::memcpy(&v, window_.get() + pos, 4);
    return __builtin_bswap32(v);
}

void LzMatchTree::MarkPresent(std::uint32_t c) {
    present_[c >> 6] |= std::uint64_t{1} << (c & 63);
    presentWords_[c >> 12] |= std::uint64_t{1} << ((c >> 6) & 63);
}

void LzMatchTree::MarkAbsent(std::uint32_t c) {
    present_[c >> 6] &= ~(std::uint64_t{1} << (c & 63));
    if (present_[c >> 6] == 0) presentWords_[c >> 12] &= ~(std::uint64_t{1} << ((c >> 6) & 63));
}

int LzMatchTree::PresentBelow(std::uint32_t c) const {
    const std::uint32_t w = c >> 6;
    const std::uint64_t m = present_[w] & ((std::uint64_t{1} << (c & 63)) - 1);
    if (m != 0) return static_cast<int>(w << 6 | (63 - __builtin_clzll(m)));
    std::uint32_t s = w >> 6;
    std::uint64_t words = presentWords_[s] & ((std::uint64_t{1} << (w & 63)) - 1);
    for (;;) {
        if (words != 0) {
            const std::uint32_t ww = s << 6 | (63 - __builtin_clzll(words));
            return static_cast<int>(ww << 6 | (63 - __builtin_clzll(present_[ww])));
        }
        if (s == 0) return -1;
        words = presentWords_[--s];
    }
}

int LzMatchTree::PresentAbove(std::uint32_t c) const {
    const std::uint32_t w = c >> 6;
    // (2 << 63) wraps to 0, so the mask is empty for the word's last bit.
    const std::uint64_t m = present_[w] & ~((std::uint64_t{2} << (c & 63)) - 1);
    if (m != 0) return static_cast<int>(w << 6 | __builtin_ctzll(m));
    std::uint32_t s = w >> 6;
    std::uint64_t words = presentWords_[s] & ~((std::uint64_t{2} << (w & 63)) - 1);
    for (;;) {
        if (words != 0) {
            const std::uint32_t ww = s << 6 | __builtin_ctzll(words);
            return static_cast<int>(ww << 6 | __builtin_ctzll(present_[ww]));
        }
        if (++s == kPrefixes / 64 / 64) return -1;
        words = presentWords_[s];
    }
}

bool LzMatchTree::KeyLess(std::uint32_t a, std::uint32_t b) const {
    int larger = 0;
    const std::uint32_t k = Compare(window_.get() + a, window_.get() + b, 0, larger);
    return k < kKeyBytes && larger == 0;
}

std::uint32_t LzMatchTree::Next(std::uint32_t q) const {
    std::uint32_t u = nodes_[q].child[1];
    if (u != 0) {
        while (nodes_[u].child[0] != 0) u = nodes_[u].child[0];
        return u;
    }
    for (u = q;;) {
        const std::uint32_t up = nodes_[u].parent;
        if (up == kRoot) return 0;
        if (nodes_[up].child[0] == u) return up;
        u = up;
    }
}

std::uint32_t LzMatchTree::Previous(std::uint32_t q) const {
    std::uint32_t u = nodes_[q].child[0];
    if (u != 0) {
        while (nodes_[u].child[1] != 0) u = nodes_[u].child[1];
        return u;
    }
    for (u = q;;) {
        const std::uint32_t up = nodes_[u].parent;
        if (up == kRoot) return 0;
        if (nodes_[up].child[1] == u) return up;
        u = up;
    }
}

std::uint32_t LzMatchTree::HighestWithPrefix(std::uint32_t u, std::uint32_t c) const {
    while (u != 0) {
        const std::uint32_t at = PrefixOf(u);
        if (at == c) return u;
        u = nodes_[u].child[at < c ? 1 : 0];
    }
    return 0;
}

std::uint32_t LzMatchTree::HighestWithLongPrefix(std::uint32_t u, std::uint32_t c) const {
    while (u != 0) {
        const std::uint32_t at = LongPrefixOf(u);
        if (at == c) return u;
        u = nodes_[u].child[at < c ? 1 : 0];
    }
    return 0;
}

void LzMatchTree::Attach(std::uint32_t parent, int side, std::uint32_t p) {
    nodes_[parent].child[side] = static_cast<Index>(p);
    nodes_[p] = {static_cast<Index>(parent), {0, 0}};
}

void LzMatchTree::Relink(std::uint32_t parent, std::uint32_t child, std::uint32_t replacement) {
    Node& n = nodes_[parent];
    n.child[n.child[0] == child ? 0 : 1] = static_cast<Index>(replacement);
}

std::uint32_t LzMatchTree::Insert(std::uint32_t p, std::uint32_t& distance) {
    const std::uint32_t c = PrefixOf(p);
    if (!Present(c)) {
        // No key shares two bytes with p: a literal. p goes between the last
        // node of the prefix below and the first of the prefix above, under
        // whichever of the two has its inner side free.
        const int below = PresentBelow(c);
        const int above = PresentAbove(c);
        const std::uint32_t previous = below >= 0 ? prefixes_[below].last : 0;
        const std::uint32_t next = above >= 0 ? prefixes_[above].first : 0;
        if (next != 0 && nodes_[next].child[0] == 0) {
            Attach(next, 0, p);
        } else if (previous != 0) {
            Attach(previous, 1, p);
        } else {
            Attach(kRoot, 0, p);
        }
        MarkPresent(c);
        const Index at = static_cast<Index>(p);
        prefixes_[c] = {1, at, at, at};
        longTops_[LongSlot(LongPrefixOf(p))] = at;
        equalDistance_ = 0;
        return 0;
    }

    Prefix& prefix = prefixes_[c];
    // Inside a repeat, p's whole key is often the key of the node as far
    // back as the last one that equalled its key: that node is the only one
    // equal to p, every walk ends at it, and p takes its place.
    if (equalDistance_ != 0) {
        const std::uint32_t t = (p - equalDistance_) & kMask;
        int larger = 0;
        if (t != 0 && nodes_[t].parent != 0 && Compare(window_.get() + p, window_.get() + t, 0, larger) == kKeyBytes) {
            Replace(t, p, prefix);
            Index& longTop = longTops_[LongSlot(LongPrefixOf(p))];
            if (longTop == t) longTop = static_cast<Index>(p);
            distance = equalDistance_;
            return kKeyBytes;
        }
    }
    equalDistance_ = 0;
    const std::uint32_t longPrefix = LongPrefixOf(p);
    Index& longTop = longTops_[LongSlot(longPrefix)];
    if (longTop != 0 && LongPrefixOf(longTop) == longPrefix) return Walk<true>(p, longTop, prefix, longTop, distance);
    return Walk<false>(p, prefix.top, prefix, longTop, distance);
}

template <bool kFromLong>
std::uint32_t LzMatchTree::Walk(std::uint32_t p, std::uint32_t t, Prefix& prefix, Index& longTop,
                                std::uint32_t& distance) {
    const std::uint8_t* const window = window_.get();
    const Node* const nodes = nodes_.get();
    const std::uint8_t* const key = window + p;
    // The first node of the walk sharing four bytes with p is the highest
    // of them: from a four-byte prefix's highest node, that node.
    std::uint32_t firstLong = kFromLong ? t : 0;
    // Every node under the current one shares at least the shorter of the
    // lengths p shares with the nearest nodes passed on either side.
    std::uint32_t sharedBelow = 0;
    std::uint32_t sharedAbove = 0;
    std::uint32_t best = 0;
    std::uint32_t bestDistance = 0;
    // Bit 1 once the walk has turned towards larger keys, bit 0 towards
    // smaller: the last node where it did is the new leaf's neighbour in the
    // tree's order, and carries another two-byte prefix when it shares fewer
    // than two bytes with p.
    std::uint32_t turns = 0;
    // The loop is kept free of branches on the direction taken, which is as
    // good as random, and both children are read with the node's key before
    // the comparison decides between them, so the next node's address waits
    // only on the key.
    for (;;) {
        const std::uint32_t from = std::min(sharedBelow, sharedAbove);
        std::uint32_t children;
        std::memcpy(&children, nodes[t].child, 4);
        std::uint64_t u;
        std::uint64_t v;
        std::memcpy(&u, key + from, 8);
        std::memcpy(&v, window + t + from, 8);
        const std::uint64_t x = u ^ v;
        int larger = 0;
        std::uint32_t k;
        if (x != 0) [[likely]] {
            k = std::min(from + static_cast<std::uint32_t>(__builtin_ctzll(x)) / 8, kKeyBytes);
            larger = __builtin_bswap64(u) > __builtin_bswap64(v);
        } else {
            k = Compare(key, window + t, from + 8, larger);
        }
        const std::uint32_t d = (p - t) & kMask;
        // The nearer match wins a tie.
        bestDistance = k > best ? d : k == best ? std::min(bestDistance, d) : bestDistance;
        best = std::max(best, k);
        if (k == kKeyBytes) [[unlikely]] {
            Replace(t, p, prefix);
            if (firstLong == 0 || firstLong == t) firstLong = p;
            equalDistance_ = d;
            break;
        }
        if constexpr (!kFromLong) firstLong = firstLong == 0 && k >= 4 ? t : firstLong;
        turns |= 1u << larger;
        sharedBelow = larger ? k : sharedBelow;
        sharedAbove = larger ? sharedAbove : k;
        const std::uint32_t child = (children >> (16 * larger)) & 0xFFFF;
        if (child == 0) {
            Attach(t, larger, p);
            ++prefix.count;
            // p is the first (last) of its prefix when the node before (after)
            // it carries another. A walk from a four-byte prefix's highest node
            // may not have met that node; p is then compared with the first
            // (last) instead.
            const bool first = (turns & 2) != 0 ? sharedBelow < 2 : !kFromLong || KeyLess(p, prefix.first);
            const bool last = (turns & 1) != 0 ? sharedAbove < 2 : !kFromLong || KeyLess(prefix.last, p);
            if (first) prefix.first = static_cast<Index>(p);
            if (last) prefix.last = static_cast<Index>(p);
            if (firstLong == 0) firstLong = p;
            break;
        }
        t = child;
    }
    longTop = static_cast<Index>(firstLong);
    distance = bestDistance;
    return best;
}

void LzMatchTree::Replace(std::uint32_t t, std::uint32_t p, Prefix& prefix) {
    const Node n = nodes_[t];
    nodes_[p] = n;
    Relink(n.parent, t, p);
    if (n.child[0]) nodes_[n.child[0]].parent = static_cast<Index>(p);
    if (n.child[1]) nodes_[n.child[1]].parent = static_cast<Index>(p);
    nodes_[t] = {0, {0, 0}};
    if (prefix.top == t) prefix.top = static_cast<Index>(p);
    if (prefix.first == t) prefix.first = static_cast<Index>(p);
    if (prefix.last == t) prefix.last = static_cast<Index>(p);
}

void LzMatchTree::Remove(std::uint32_t q) {
    const Node n = nodes_[q];
    if (n.parent == 0) return;
    const std::uint32_t c = PrefixOf(q);
    Prefix& prefix = prefixes_[c];
    if (--prefix.count == 0) {
        MarkAbsent(c);
    } else {
        if (prefix.first == q) prefix.first = static_cast<Index>(Next(q));
        if (prefix.last == q) prefix.last = static_cast<Index>(Previous(q));
    }

    const std::uint32_t longQ = LongPrefixOf(q);
    Index& longTopQ = longTops_[LongSlot(longQ)];
    const bool qLongTop = longTopQ == q;

    if (n.child[0] == 0 || n.child[1] == 0) {
        const std::uint32_t r = n.child[0] | n.child[1];
        if (r) nodes_[r].parent = n.parent;
        Relink(n.parent, q, r);
        nodes_[q] = {0, {0, 0}};
        // The rest of q's prefixes lies under the child that took its place.
        if (prefix.count != 0 && prefix.top == q) prefix.top = static_cast<Index>(HighestWithPrefix(r, c));
        if (qLongTop) longTopQ = static_cast<Index>(HighestWithLongPrefix(r, longQ));
        return;
    }

    // The largest node of the smaller subtree takes q's place. Found down
    // the subtree's larger side; the highest node of its prefix on that
    // side, if it was the highest of that prefix, gives way to it.
    std::uint32_t r = n.child[0];
    while (nodes_[r].child[1] != 0) r = nodes_[r].child[1];
    const std::uint32_t cr = PrefixOf(r);
    bool rTakesTop = false;
    if (cr != c) {
        std::uint32_t s = n.child[0];
        while (PrefixOf(s) != cr) s = nodes_[s].child[1];
        rTakesTop = prefixes_[cr].top == s;
    }
    const std::uint32_t longR = LongPrefixOf(r);
    Index& longTopR = longTops_[LongSlot(longR)];
    bool rTakesLongTop = false;
    if (longR != longQ) {
        std::uint32_t s = n.child[0];
        while (LongPrefixOf(s) != longR) s = nodes_[s].child[1];
        rTakesLongTop = longTopR == s;
    }
    if (r != n.child[0]) {
        const std::uint32_t rp = nodes_[r].parent;
        const std::uint32_t rs = nodes_[r].child[0];
        nodes_[rp].child[1] = static_cast<Index>(rs);
        if (rs) nodes_[rs].parent = static_cast<Index>(rp);
        nodes_[r].child[0] = n.child[0];
        nodes_[n.child[0]].parent = static_cast<Index>(r);
    }
    nodes_[r].child[1] = n.child[1];
    nodes_[n.child[1]].parent = static_cast<Index>(r);
    nodes_[r].parent = n.parent;
    Relink(n.parent, q, r);
    nodes_[q] = {0, {0, 0}};

    if (cr == c) {
        if (prefix.top == q) prefix.top = static_cast<Index>(r);
    } else {
        if (rTakesTop) prefixes_[cr].top = static_cast<Index>(r);
        // q was the first of its prefix: the rest lies above it, in its larger subtree.
        if (prefix.count != 0 && prefix.top == q) prefix.top = static_cast<Index>(HighestWithPrefix(n.child[1], c));
    }
    if (longR == longQ) {
        if (qLongTop) longTopQ = static_cast<Index>(r);
    } else {
        if (rTakesLongTop) longTopR = static_cast<Index>(r);
        if (qLongTop) longTopQ = static_cast<Index>(HighestWithLongPrefix(n.child[1], longQ));
    }
}
