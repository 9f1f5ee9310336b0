#include "platform/RunLengthCoder.h"

#include <algorithm>
#include <cstring>

RunLengthEncoder::RunLengthEncoder(const std::uint64_t counts[256]) {
    // Markers: the first three values (upwards) that never occur.
    bool isMarker[256] = {};
    for (int v = 0; v < 256 && markerCount_ < 3; ++v) {
        if (counts[v] == 0) {
            markers_[markerCount_++] = static_cast<std::uint8_t>(v);
            isMarker[v] = true;
        }
    }
    // Escape: the rarest of the other values, the lowest on a tie.
    int escape = -1;
    for (int v = 0; v < 256; ++v) {
        if (isMarker[v]) continue;
        if (escape < 0 || counts[v] < counts[escape]) escape = v;
    }
    escape_ = static_cast<std::uint8_t>(escape);
}

void RunLengthEncoder::Begin(std::vector<std::uint8_t>& out) const {
    out.push_back(escape_);
    out.push_back(static_cast<std::uint8_t>(markerCount_));
    for (int k = 0; k < markerCount_; ++k) out.push_back(markers_[k]);
}

void RunLengthEncoder::Feed(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out) {
    // Each byte makes at most two bytes of code, and the run left open by
    // the last piece at most three.
    const std::size_t at = out.size();
    out.resize(at + 2 * size + 3);
    std::uint8_t* o = out.data() + at;
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t x = data[i];
        if (run_ > 0 && x == byte_ && run_ < 256) {
            // The run goes on over every equal byte that follows, up to 256.
            const std::size_t most = std::min(size - i, 256 - run_);
            std::size_t k = 1;
            while (k + 8 <= most) {
                std::uint64_t word;
                std::memcpy(&word, data + i + k, 8);
                const std::uint64_t differ = word ^ (0x0101010101010101ull * x);
                if (differ != 0) {
                    k += static_cast<std::size_t>(__builtin_ctzll(differ)) / 8;  // the program runs little-endian
                    break;
                }
                k += 8;
            }
            while (k < most && data[i + k] == x) ++k;
            run_ += k;
            i += k;
            continue;
        }
        if (run_ > 0) o = PutRun(o);
        byte_ = x;
        run_ = 1;
        ++i;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
}

void RunLengthEncoder::Finish(std::vector<std::uint8_t>& out) {
    if (run_ > 0) {
        const std::size_t at = out.size();
        out.resize(at + 3);
        std::uint8_t* o = PutRun(out.data() + at);
        out.resize(static_cast<std::size_t>(o - out.data()));
    }
    run_ = 0;
}

std::uint8_t* RunLengthEncoder::PutRun(std::uint8_t* o) const {
    const std::uint8_t x = byte_;
    const std::uint8_t e = escape_;
    const std::size_t run = run_;
    if (run == 1) {
        *o++ = x;
        if (x == e) *o++ = 0;
    } else if (x == e) {
        // Runs of the escape byte always take the escape form.
        *o++ = e;
        *o++ = static_cast<std::uint8_t>(run - 1);
        *o++ = x;
    } else if (run == 2) {
        *o++ = x;
        *o++ = x;
    } else if (run == 3 && markerCount_ == 0) {
        *o++ = x;
        *o++ = x;
        *o++ = x;
    } else if (run < static_cast<std::size_t>(markerCount_) + 3) {
        *o++ = markers_[run - 3];
        *o++ = x;
    } else {
        *o++ = e;
        *o++ = static_cast<std::uint8_t>(run - 1);
        *o++ = x;
    }
    return o;
}

void CountByteValues(const std::uint8_t* data, std::size_t size, std::uint64_t counts[256]) {
    // Four tables by turns, so that a run of one value does not wait on one
    // counter from byte to byte.
    std::uint32_t parts[4][256] = {};
    std::size_t i = 0;
    while (i < size) {
        // A block small enough that no 32-bit part overflows.
        const std::size_t end = i + std::min<std::size_t>(size - i, std::size_t{1} << 30);
        for (; i + 4 <= end; i += 4) {
            ++parts[0][data[i]];
            ++parts[1][data[i + 1]];
            ++parts[2][data[i + 2]];
            ++parts[3][data[i + 3]];
        }
        for (; i < end; ++i) ++parts[0][data[i]];
        for (int v = 0; v < 256; ++v) {
            counts[v] += std::uint64_t{parts[0][v]} + parts[1][v] + parts[2][v] + parts[3][v];
            parts[0][v] = parts[1][v] = parts[2][v] = parts[3][v] = 0;
        }
    }
}

void RunLengthEncode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out) {
    if (size == 0) return;
    out.reserve(out.size() + size);
    std::uint64_t counts[256] = {};
    CountByteValues(data, size, counts);
    RunLengthEncoder encoder(counts);
    encoder.Begin(out);
    // In pieces, so that the room each piece takes for its worst case stays small.
    constexpr std::size_t kPiece = 65536;
    for (std::size_t at = 0; at < size; at += kPiece) encoder.Feed(data + at, std::min(kPiece, size - at), out);
    encoder.Finish(out);
}

RunLengthResult RunLengthDecode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out,
                                std::size_t maxOutput) {
    const std::size_t room = maxOutput > out.size() ? maxOutput - out.size() : 0;
    return RunLengthDecodeInto(data, size, room, [&out](std::size_t n) {
        const std::size_t at = out.size();
        out.resize(at + n);
        return out.data() + at;
    });
}

RunLengthResult RunLengthDecodeInto(const std::uint8_t* data, std::size_t size, std::size_t maxOutput,
                                    const RunLengthRoom& makeRoom) {
    if (size < 2) return RunLengthResult::kTooShort;
    const std::uint8_t e = data[0];
    const std::size_t markerCount = data[1];
    if (markerCount > 3 || 2 + markerCount > size) return RunLengthResult::kBadHeader;

    // What a leading byte is: 0 a plain byte, 3 to 5 a marker (its copies),
    // 1 the escape, which stays the escape when a marker names it too.
    std::uint8_t markerRun[256] = {};
    for (std::size_t k = 0; k < markerCount; ++k) markerRun[data[2 + k]] = static_cast<std::uint8_t>(k + 3);
    markerRun[e] = 1;

    // Room left under the limit. The codes are walked once to size the
    // output exactly, so nothing is allocated beyond what they really make.
    const std::size_t room = maxOutput;
    const std::size_t first = 2 + markerCount;
    std::size_t total = 0;
    std::size_t end = first;  // codes before end are written whole
    std::size_t partial = 0;  // copies of the code at end written when the limit cuts it
    RunLengthResult result = RunLengthResult::kOk;
    while (end < size) {
        // Plain bytes stand for themselves, one each.
        std::size_t plain = end;
        const std::size_t plainEnd = room - total >= size - end ? size : end + (room - total);
        while (plain < plainEnd && markerRun[data[plain]] == 0) ++plain;
        total += plain - end;
        end = plain;
        if (end == size) break;
        const std::uint8_t b = data[end];
        std::size_t copies = 1;
        std::size_t length = 1;
        if (b == e) {
            if (end + 1 >= size) {
                result = RunLengthResult::kCutShort;
                break;
            }
            if (data[end + 1] != 0) {
                if (end + 2 >= size) {
                    result = RunLengthResult::kCutShort;
                    break;
                }
                copies = std::size_t{data[end + 1]} + 1;
                length = 3;
            } else {
                length = 2;
            }
        } else if (markerRun[b] != 0) {
            if (end + 1 >= size) {
                result = RunLengthResult::kCutShort;
                break;
            }
            copies = markerRun[b];
            length = 2;
        }
        if (copies > room - total) {
            partial = room - total;
            result = RunLengthResult::kTooLarge;
            break;
        }
        total += copies;
        end += length;
    }

    if (total + partial == 0) return result;
    std::uint8_t* o = makeRoom(total + partial);
    if (o == nullptr) return RunLengthResult::kTooLarge;
    std::size_t i = first;
    while (i < end) {
        const std::uint8_t b = data[i];
        const std::uint8_t run = markerRun[b];
        if (run == 0) {
            *o++ = b;
            ++i;
        } else if (run == 1) {
            const std::uint8_t c = data[i + 1];
            if (c == 0) {
                *o++ = e;
                i += 2;
            } else {
                std::memset(o, data[i + 2], std::size_t{c} + 1);
                o += std::size_t{c} + 1;
                i += 3;
            }
        } else {
            std::memset(o, data[i + 1], run);
            o += run;
            i += 2;
        }
    }
    if (partial > 0) {
        // The code at end is whole (only the limit cut it): its byte is the last of the code.
        const std::uint8_t b = data[end];
        const std::uint8_t x = b == e         ? (data[end + 1] == 0 ? e : data[end + 2])
                               : markerRun[b] ? data[end + 1]
                                              : b;
        std::memset(o, x, partial);
    }
    return result;
}
