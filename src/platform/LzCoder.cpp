#include "platform/LzCoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "platform/LzMatchTree.h"

namespace {

constexpr std::uint32_t kMask = kLzWindowSize - 1;
static_assert(LzMatchTree::kWindow == kLzWindowSize && LzMatchTree::kKeyBytes == kLzMaxMatch);
constexpr int kMaxWidth = 14;
constexpr int kLongestCode = 13;

// Symbols 1 to 33 (index 0 unused): code value, bit count.
constexpr LzPrefixCode kCodes[34] = {
    {0, 0},
    {0b00, 2},
    {0b10, 2},
    {0b110, 3},
    {0b1110, 4},
    {0b0100, 4},
    {0b11110, 5},
    {0b01110, 5},
    {0b01100, 5},
    {0b111110, 6},
    {0b011110, 6},
    {0b011010, 6},
    {0b1111110, 7},
    {0b0111110, 7},
    {0b0110110, 7},
    {0b11111110, 8},
    {0b01111110, 8},
    {0b01101110, 8},
    {0b111111110, 9},
    {0b011111110, 9},
    {0b011011110, 9},
    {0b1111111110, 10},
    {0b0111111111, 10},
    {0b0110111110, 10},
    {0b11111111110, 11},
    {0b01111111101, 11},
    {0b01101111111, 11},
    {0b01101111110, 11},
    {0b111111111110, 12},
    {0b011111111001, 12},
    {0b011111111000, 12},
    {0b1111111111111, 13},
    {0b1111111111110, 13},
    {0b0101, 4},
};

// Width after a token: raised while total >= 2^w - 1, up to 14.
inline int RaiseWidth(int w, std::uint64_t total) {
    while (w < kMaxWidth && total >= (std::uint64_t{1} << w) - 1) ++w;
    return w;
}

class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void Put(std::uint32_t value, int n) {
        acc_ = (acc_ << n) | (value & ((std::uint64_t{1} << n) - 1));
        bits_ += n;
        while (bits_ >= 8) {
            bits_ -= 8;
            out_.push_back(static_cast<std::uint8_t>(acc_ >> bits_));
        }
    }
    void Flush() {
        if (bits_ > 0) out_.push_back(static_cast<std::uint8_t>(acc_ << (8 - bits_)));
        acc_ = 0;
        bits_ = 0;
    }

private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t acc_ = 0;
    int bits_ = 0;
};

void PutDistance(BitWriter& bits, std::uint32_t distance, int w) {
    if (w <= 12) {
        bits.Put(distance, w);
    } else if (distance < 512) {
        bits.Put(1, 1);
        bits.Put(distance, 9);
    } else {
        bits.Put(0, 1);
        bits.Put(distance, w);
    }
}

// Codes the bytes that next (bool(std::uint8_t&), false once they are all
// taken) hands out one at a time. The code is appended to out; drain
// (void()) is called whenever out has grown past drainBytes and may take
// and clear it.
template <typename Next, typename Drain>
void Encode(Next&& next, std::vector<std::uint8_t>& out, std::size_t drainBytes, Drain&& drain) {
    LzMatchTree tree;
    BitWriter bits(out);
    std::uint32_t lookahead = 0;
    std::uint8_t byte = 0;
    bool more = true;
    while (lookahead < kLzMaxMatch && (more = next(byte))) tree.Store(1 + lookahead++, byte);
    tree.Start();

    std::uint32_t p = 1;
    std::uint32_t matchLength = 0;
    std::uint32_t distance = 0;
    int w = 1;
    std::uint64_t total = 0;

    while (lookahead > 0) {
        std::uint32_t length = std::min(matchLength, lookahead);
        if (length >= 2) {
            bits.Put(kCodes[length].value, kCodes[length].bits);
            PutDistance(bits, distance, w);
        } else {
            length = 1;
            bits.Put(kCodes[1].value, kCodes[1].bits);
            bits.Put(tree.At(p), 8);
        }
        if (w < kMaxWidth) {
            total += length;
            w = RaiseWidth(w, total);
        }
        for (std::uint32_t j = 0; j < length; ++j) {
            const std::uint32_t oldest = (p + kLzMaxMatch) & kMask;
            tree.Remove(oldest);
            if (more && (more = next(byte))) {
                tree.Store(oldest, byte);
            } else {
                --lookahead;
            }
            p = (p + 1) & kMask;
            if (lookahead > 0) {
                // Position 0 is never a node: the token there is a literal.
                matchLength = p == 0 ? 0 : tree.Insert(p, distance);
            }
        }
        if (out.size() >= drainBytes) drain();
    }
    bits.Put(kCodes[2].value, kCodes[2].bits);
    bits.Put(0, w + 1);
    bits.Flush();
}

// For each 13-bit prefix of the stream, the symbol whose code begins it and the code's length.
struct DecodeEntry {
    std::uint8_t symbol;
    std::uint8_t bits;
};

const std::array<DecodeEntry, 1 << kLongestCode>& DecodeTable() {
    static const std::array<DecodeEntry, 1 << kLongestCode> table = [] {
        std::array<DecodeEntry, 1 << kLongestCode> t{};
        for (int s = 1; s <= 33; ++s) {
            const int shift = kLongestCode - kCodes[s].bits;
            const int first = kCodes[s].value << shift;
            for (int i = 0; i < (1 << shift); ++i) {
                t[first + i] = {static_cast<std::uint8_t>(s), kCodes[s].bits};
            }
        }
        return t;
    }();
    return table;
}

// Reads bits most significant first from a 64-bit word refilled once per
// token (a token never exceeds 28 bits). Bits past the end read as zero, and
// the caller checks Overrun() before using what it read.
class BitReader {
public:
    BitReader(const std::uint8_t* data, std::size_t size)
        : data_(data), size_(size), totalBits_(std::uint64_t{size} * 8) {}

    // Makes at least 57 bits available.
    void Refill() {
        if (next_ + 8 <= size_) {
            std::uint64_t word;
            std::memcpy(&word, data_ + next_, 8);
            acc_ |= __builtin_bswap64(word) >> count_;
            const int bytes = (63 - count_) >> 3;
            next_ += static_cast<std::size_t>(bytes);
            count_ += bytes * 8;
            return;
        }
        while (count_ <= 56) {
            const std::uint64_t byte = next_ < size_ ? data_[next_] : 0;
            ++next_;
            acc_ |= byte << (56 - count_);
            count_ += 8;
        }
    }
    std::uint32_t Peek(int n) const { return static_cast<std::uint32_t>(acc_ >> (64 - n)); }
    void Skip(int n) {
        acc_ <<= n;
        count_ -= n;
        consumed_ += static_cast<std::uint64_t>(n);
    }
    std::uint32_t Read(int n) {
        const std::uint32_t v = Peek(n);
        Skip(n);
        return v;
    }
    bool Overrun() const { return consumed_ > totalBits_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::uint64_t totalBits_;
    std::size_t next_ = 0;   // next byte to load
    std::uint64_t acc_ = 0;  // unread bits, left-aligned
    int count_ = 0;          // unread bits in acc_
    std::uint64_t consumed_ = 0;
};

}  // namespace

LzPrefixCode LzSymbolCode(int symbol) {
    return symbol >= 1 && symbol <= 33 ? kCodes[symbol] : LzPrefixCode{0, 0};
}

void LzEncode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out) {
    out.reserve(out.size() + size + 8);
    std::size_t at = 0;
    Encode(
        [&](std::uint8_t& byte) {
            if (at == size) return false;
            byte = data[at++];
            return true;
        },
        out, std::numeric_limits<std::size_t>::max(), [] {});
}

void LzEncodePieces(const LzPieceReader& read, const LzPieceWriter& write) {
    constexpr std::size_t kPiece = 32768;
    std::vector<std::uint8_t> in(kPiece);
    std::size_t at = 0;
    std::size_t filled = 0;
    bool ended = false;
    std::vector<std::uint8_t> out;
    out.reserve(kPiece + 64);
    Encode(
        [&](std::uint8_t& byte) {
            if (at == filled) {
                if (ended) return false;
                filled = read(in.data(), kPiece);
                at = 0;
                if (filled == 0) {
                    ended = true;
                    return false;
                }
            }
            byte = in[at++];
            return true;
        },
        out, kPiece,
        [&] {
            write(out.data(), out.size());
            out.clear();
        });
    if (!out.empty()) write(out.data(), out.size());
}

LzResult LzDecode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out,
                  std::size_t maxOutput) {
    const auto& table = DecodeTable();
    const std::size_t start = out.size();
    // The most out may hold: the bytes before this block and the room under the limit.
    const std::size_t limit = maxOutput > start ? maxOutput : start;
    // The bytes are written through a pointer into room made ahead of them
    // (first twice the coded size, then growing by half), and out is cut to
    // what was written at the end; the room never passes the limit.
    std::size_t n = start;
    const auto grow = [&](std::size_t need) {
        const std::size_t wanted = std::max({need, out.size() + out.size() / 2, start + 2 * size + 64});
        out.resize(std::min(wanted, limit));
    };
    grow(start);
    const auto finish = [&](LzResult result) {
        out.resize(n);
        return result;
    };

    BitReader bits(data, size);
    int w = 1;
    std::uint64_t total = 0;  // bytes of this block output so far
    for (;;) {
        bits.Refill();
        const DecodeEntry entry = table[bits.Peek(kLongestCode)];
        bits.Skip(entry.bits);
        if (entry.symbol == 1) {
            const std::uint8_t byte = static_cast<std::uint8_t>(bits.Read(8));
            if (bits.Overrun()) return finish(LzResult::kCutShort);
            if (n == limit) return finish(LzResult::kTooLarge);
            if (n == out.size()) grow(n + 1);
            out[n++] = byte;
            ++total;
        } else {
            std::uint32_t distance;
            if (w <= 12) {
                distance = bits.Read(w);
            } else {
                distance = bits.Read(bits.Read(1) ? 9 : w);
            }
            if (bits.Overrun()) return finish(LzResult::kCutShort);
            if (distance == 0) return finish(LzResult::kOk);
            // Only bytes this block has written are in the window.
            if (distance > total) return finish(LzResult::kBadDistance);
            const std::size_t length = entry.symbol;
            if (limit - n < length) return finish(LzResult::kTooLarge);
            // Room for the match and for the word copies' overrun, where the limit allows.
            if (out.size() - n < length + 8) grow(n + length + 8);
            std::uint8_t* o = out.data() + n;
            const std::uint8_t* from = o - distance;
            if (distance >= 8 && out.size() - n >= length + 8) {
                // Each word read lies wholly before the word it is written to.
                for (std::size_t i = 0; i < length; i += 8) {
                    std::uint64_t word;
                    std::memcpy(&word, from + i, 8);
                    std::memcpy(o + i, &word, 8);
                }
            } else {
                // A match may repeat the bytes it is producing, so it copies one byte at a time.
                for (std::size_t i = 0; i < length; ++i) o[i] = from[i];
            }
            n += length;
            total += length;
        }
        w = RaiseWidth(w, total);
    }
}
