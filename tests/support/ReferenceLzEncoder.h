/*
 * Codes bytes as literals and back-references into a circular window, written as a bit stream. The
 * main loop emits one token for the current position, then slides the window byte by byte: it
 * unlinks the oldest position, stores a new byte there and inserts the next position into the
 * tree. That insertion is also the search, so it yields the match the next token uses. Position 0
 * doubles as the null link and is never inserted.
 */
#pragma once
// The LZ encoder as first written: one binary tree over the window, every
// search walked from the root. Kept beside the tests as the reference the
// program's faster match finder must agree with byte for byte.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/LzCoder.h"

namespace reference_lz {

class Encoder {
public:
    // Both arrays must start zeroed: a zero parent marks a position as not in the tree.
    Encoder() : window_(new std::uint8_t[kLzWindowSize + kLzMaxMatch + 8]()), nodes_(new Node[kLzWindowSize + 1]()) {}

    void Encode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out) {
        std::size_t at = 0;
        auto next = [&](std::uint8_t& byte) {
            if (at == size) return false;
            byte = data[at++];
            return true;
        };
        std::uint64_t acc = 0;
        int bits = 0;
        auto put = [&](std::uint32_t value, int n) {
            // Bits go out highest first. Putting 5 in 3 bits, then 1 in 6, makes 101000001: byte
            // 10100000 leaves and one bit waits.
            acc = (acc << n) | (value & ((std::uint64_t{1} << n) - 1));
            bits += n;
            while (bits >= 8) {
                bits -= 8;
                out.push_back(static_cast<std::uint8_t>(acc >> bits));
            }
        };
        auto putCode = [&](int symbol) { put(LzSymbolCode(symbol).value, LzSymbolCode(symbol).bits); };

        std::uint32_t lookahead = 0;
        std::uint8_t byte = 0;
        bool more = true;
        while (lookahead < kLzMaxMatch && (more = next(byte))) Store(1 + lookahead++, byte);
        // Position 1 enters the tree without a search, as nothing precedes it; the first token is
        // therefore a literal.
        nodes_[kRoot].smaller = 1;
        nodes_[1].parent = kRoot;
        std::uint32_t p = 1;
        std::uint32_t matchLength = 0;
        std::uint32_t distance = 0;
        int w = 1;
        std::uint64_t total = 0;
        while (lookahead > 0) {
            // A match may run on into stale bytes past the end of the input, so it is cut to what
            // is left.
            std::uint32_t length = std::min(matchLength, lookahead);
            if (length >= 2) {
                putCode(static_cast<int>(length));
                // Up to 12 bits the distance is written plainly; beyond that a flag bit picks the
                // 9-bit form for distances under 512.
                if (w <= 12) {
                    put(distance, w);
                } else if (distance < 512) {
                    put(1, 1);
                    put(distance, 9);
                } else {
                    put(0, 1);
                    put(distance, w);
                }
            } else {
                length = 1;
                putCode(1);
                put(window_[p], 8);
            }
            // The width grows with the bytes coded, so that any distance back to the start fits:
            // after 1 byte w is 2, after 3 it is 3, after 7 it is 4.
            if (w < 14) {
                total += length;
                while (w < 14 && total >= (std::uint64_t{1} << w) - 1) ++w;
            }
            for (std::uint32_t j = 0; j < length; ++j) {
                const std::uint32_t oldest = (p + kLzMaxMatch) & kMask;
                // Must come before the store, since the tree is ordered by the bytes about to be
                // overwritten.
                Delete(oldest);
                if (more && (more = next(byte))) {
                    Store(oldest, byte);
                } else {
                    --lookahead;
                }
                p = (p + 1) & kMask;
                if (lookahead > 0) {
                    if (p == 0) {
                        // Position 0 cannot be linked, so it gets no search and the next token is
                        // a literal.
                        matchLength = 0;
                    } else {
                        Insert(p, matchLength, distance);
                    }
                }
            }
        }
        // The end is a length of 2 with distance 0, which no real match has.
        putCode(2);
        put(0, w + 1);
        if (bits > 0) out.push_back(static_cast<std::uint8_t>(acc << (8 - bits)));
    }

private:
    static constexpr std::uint32_t kMask = kLzWindowSize - 1;
    // One past the last window position; the whole tree hangs from its smaller link.
    static constexpr std::uint32_t kRoot = kLzWindowSize;
    struct Node {
        std::uint32_t parent;
        std::uint32_t smaller;
        std::uint32_t larger;
    };

    void Store(std::uint32_t pos, std::uint8_t byte) {
        window_[pos] = byte;
        // The first bytes are repeated past the end so that KeyMatch can run over the edge without
        // wrapping.
        if (pos < kLzMaxMatch) window_[pos + kLzWindowSize] = byte;
    }

    std::uint32_t KeyMatch(std::uint32_t a, std::uint32_t b) const {
        std::uint32_t k = 0;
        while (k < kLzMaxMatch && window_[a + k] == window_[b + k]) ++k;
        return k;
    }

    void Relink(std::uint32_t parent, std::uint32_t child, std::uint32_t replacement) {
        Node& n = nodes_[parent];
        if (n.smaller == child) {
            n.smaller = replacement;
        } else {
            n.larger = replacement;
        }
    }

    void Insert(std::uint32_t p, std::uint32_t& matchLength, std::uint32_t& distance) {
        std::uint32_t t = nodes_[kRoot].smaller;
        std::uint32_t best = 0;
        std::uint32_t bestDistance = 0;
        if (t == 0) {
            nodes_[kRoot].smaller = p;
            nodes_[p] = {kRoot, 0, 0};
        }
        while (t != 0) {
            const std::uint32_t k = KeyMatch(p, t);
            const std::uint32_t d = (p - t) & kMask;
            if (k > best) {
                best = k;
                bestDistance = d;
                if (k == kLzMaxMatch) {
                    // Equal over the full length, p takes over t's place and links; t leaves the
                    // tree, and its later Delete does nothing.
                    Node n = nodes_[t];
                    nodes_[p] = n;
                    Relink(n.parent, t, p);
                    if (n.smaller) nodes_[n.smaller].parent = p;
                    if (n.larger) nodes_[n.larger].parent = p;
                    nodes_[t] = {0, 0, 0};
                    break;
                }
            } else if (k == best && best > 0) {
                // Among equally long matches the nearest wins.
                bestDistance = std::min(bestDistance, d);
            }
            std::uint32_t& child = window_[p + k] < window_[t + k] ? nodes_[t].smaller : nodes_[t].larger;
            if (child == 0) {
                child = p;
                nodes_[p] = {t, 0, 0};
                break;
            }
            t = child;
        }
        matchLength = best;
        distance = bestDistance;
    }

    void Delete(std::uint32_t q) {
        const Node n = nodes_[q];
        if (n.parent == 0) return;
        std::uint32_t r;
        if (n.larger == 0) {
            r = n.smaller;
        } else if (n.smaller == 0) {
            r = n.larger;
        } else {
            // With two children, the largest node of the smaller subtree takes q's place. If that
            // subtree is 5 with larger child 7, whose smaller child is 6, then 7 moves up, 6 goes
            // under 5 and 5 under 7.
            r = n.smaller;
            if (nodes_[r].larger != 0) {
                while (nodes_[r].larger != 0) r = nodes_[r].larger;
                const std::uint32_t rp = nodes_[r].parent;
                const std::uint32_t rs = nodes_[r].smaller;
                nodes_[rp].larger = rs;
                if (rs) nodes_[rs].parent = rp;
                nodes_[r].smaller = n.smaller;
                nodes_[n.smaller].parent = r;
            }
            nodes_[r].larger = n.larger;
            nodes_[n.larger].parent = r;
        }
        // Slot 0 must keep a zero parent, or deleting position 0 would treat it as linked.
        if (r) nodes_[r].parent = n.parent;
        Relink(n.parent, q, r);
        nodes_[q] = {0, 0, 0};
    }

    std::unique_ptr<std::uint8_t[]> window_;
    std::unique_ptr<Node[]> nodes_;
};

// The reference coding of data[0..size), end code and padding included.
inline std::vector<std::uint8_t> Encode(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> out;
    // A fresh encoder each time, because Encode does not reset the tree or window.
    Encoder().Encode(data, size, out);
    return out;
}

}  // namespace reference_lz
