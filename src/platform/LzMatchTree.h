#pragma once
// The LZ encoder's match finder: the window of the last 16384 input bytes and
// one binary search tree over its positions, keyed by the 33 bytes that start
// at each position (read across the window's end). The tree's shape decides
// which of several equally long matches a search meets, and so every byte the
// encoder writes: it is built by exactly one rule (below) whatever finds
// its way through it.
//
// Insert (p): walk down from the root, comparing p's key with each node's to
// the first difference; keep the longest common length seen and, among the
// nodes that share that length, the nearest; go to the smaller child when p's
// differing byte is below the node's, else to the larger; attach p where the
// walk leaves the tree. A node whose whole key equals p's is replaced by p.
// Remove (q): a node with one child or none gives way to that child; one with
// two gives way to the largest node of its smaller subtree.
//
// Speed: the keys that share p's first two bytes form one run of the tree's
// order, and every node of the walk above the highest of them shares at most
// one byte with p. Such nodes can neither be the match (a match needs two
// bytes) nor change the nearest among the longest, so the search starts at
// that highest node, kept for each two-byte prefix. When no key shares the
// prefix, the token is a literal and p is attached beside its neighbours in
// the tree's order, found from the first and last node kept for each prefix
// and a bit set of the prefixes present, without a walk at all. In the same
// way the highest node of each four-byte prefix, where a table slot holds it
// (a slot is shared by the prefixes that hash to it, and holds the last one
// met), lets the walk skip the nodes that share fewer than four bytes.
#include <cstdint>
#include <memory>

class LzMatchTree {
public:
    static constexpr std::uint32_t kWindow = 16384;
    static constexpr std::uint32_t kKeyBytes = 33;

    LzMatchTree();
    ~LzMatchTree();
    LzMatchTree(const LzMatchTree&) = delete;
    LzMatchTree& operator=(const LzMatchTree&) = delete;

    // Puts a byte at a window position (kept mirrored past the window's end
    // for the keys that wrap).
    void Store(std::uint32_t pos, std::uint8_t byte) {
        window_[pos] = byte;
        if (pos < kKeyBytes) window_[pos + kWindow] = byte;
    }
    std::uint8_t At(std::uint32_t pos) const { return window_[pos]; }

    // Makes position 1 the tree's only node.
    void Start();
    // Inserts window position p (1 to 16383); answers the longest common
    // length with a node met (33 at most) and sets distance to the nearest
    // such node's distance back. Below 2 no distance is set.
    std::uint32_t Insert(std::uint32_t p, std::uint32_t& distance);
    // Removes window position q from the tree when it is a node.
    void Remove(std::uint32_t q);

private:
    using Index = std::uint16_t;  // 0 is none, kRoot the root above the tree
    static constexpr std::uint32_t kRoot = kWindow;
    static constexpr std::uint32_t kPrefixes = 65536;
    static constexpr std::uint32_t kLongSlots = 65536;
    struct Node {
        Index parent;
        Index child[2];  // smaller, larger
    };
    // Per two-byte prefix present in the tree: how many nodes carry it, the
    // highest of them, and the first and last in the tree's order.
    struct Prefix {
        Index count;
        Index top;
        Index first;
        Index last;
    };

    std::uint32_t PrefixOf(std::uint32_t pos) const { return std::uint32_t{window_[pos]} << 8 | window_[pos + 1]; }
    // The first four key bytes, in the keys' order.
    std::uint32_t LongPrefixOf(std::uint32_t pos) const;
    static std::uint32_t LongSlot(std::uint32_t longPrefix) { return (longPrefix * 2654435761u) >> 16; }
    bool Present(std::uint32_t c) const { return (present_[c >> 6] >> (c & 63)) & 1; }
    void MarkPresent(std::uint32_t c);
    void MarkAbsent(std::uint32_t c);
    // The nearest prefix present below c (or above it); -1 when none.
    int PresentBelow(std::uint32_t c) const;
    int PresentAbove(std::uint32_t c) const;

    // True when the key at a orders before the key at b.
    bool KeyLess(std::uint32_t a, std::uint32_t b) const;
    std::uint32_t Next(std::uint32_t q) const;
    std::uint32_t Previous(std::uint32_t q) const;
    // The highest node carrying prefix c in the subtree under u, all of whose
    // nodes with prefix c lie in that subtree.
    std::uint32_t HighestWithPrefix(std::uint32_t u, std::uint32_t c) const;
    std::uint32_t HighestWithLongPrefix(std::uint32_t u, std::uint32_t c) const;
    // The search and insert of p from node t of its prefix (the highest node
    // of its four-byte prefix when kFromLong, else of its two-byte prefix).
    template <bool kFromLong>
    std::uint32_t Walk(std::uint32_t p, std::uint32_t t, Prefix& prefix, Index& longTop, std::uint32_t& distance);
    void Attach(std::uint32_t parent, int side, std::uint32_t p);
    // p, whose whole key equals node t's, takes t's place; t leaves the tree.
    void Replace(std::uint32_t t, std::uint32_t p, Prefix& prefix);
    void Relink(std::uint32_t parent, std::uint32_t child, std::uint32_t replacement);

    std::unique_ptr<std::uint8_t[]> window_;
    std::unique_ptr<Node[]> nodes_;
    std::unique_ptr<Prefix[]> prefixes_;  // valid only where present
    std::unique_ptr<std::uint64_t[]> present_;
    std::uint64_t presentWords_[kPrefixes / 64 / 64] = {};  // a bit per non-empty word of present_
    // Per slot: 0, or the highest node of the four-byte prefix it carries.
    std::unique_ptr<Index[]> longTops_;
    // The distance of the last insert's node whose whole key equalled the
    // new one's; 0 when that insert found none.
    std::uint32_t equalDistance_ = 0;
};
