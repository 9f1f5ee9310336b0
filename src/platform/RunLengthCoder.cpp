#include "platform/RunLengthCoder.h"

#include <algorithm>

void RunLengthEncode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out) {
    if (size == 0) return;
    out.reserve(out.size() + size);

    std::size_t counts[256] = {};
    for (std::size_t i = 0; i < size; ++i) ++counts[data[i]];

    // Markers: the first three values (upwards) that never occur.
    std::uint8_t markers[3] = {};
    int markerCount = 0;
    bool isMarker[256] = {};
    for (int v = 0; v < 256 && markerCount < 3; ++v) {
        if (counts[v] == 0) {
            markers[markerCount++] = static_cast<std::uint8_t>(v);
            isMarker[v] = true;
        }
    }
    // Escape: the rarest of the other values, the lowest on a tie.
    int escape = -1;
    for (int v = 0; v < 256; ++v) {
        if (isMarker[v]) continue;
        if (escape < 0 || counts[v] < counts[escape]) escape = v;
    }
    const std::uint8_t e = static_cast<std::uint8_t>(escape);

    out.push_back(e);
    out.push_back(static_cast<std::uint8_t>(markerCount));
    for (int k = 0; k < markerCount; ++k) out.push_back(markers[k]);

    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t x = data[i];
        std::size_t run = 1;
        while (run < 256 && i + run < size && data[i + run] == x) ++run;
        i += run;

        if (run == 1) {
            out.push_back(x);
            if (x == e) out.push_back(0);
        } else if (x == e) {
            // Runs of the escape byte always take the escape form.
            out.push_back(e);
            out.push_back(static_cast<std::uint8_t>(run - 1));
            out.push_back(x);
        } else if (run == 2) {
            out.push_back(x);
            out.push_back(x);
        } else if (run == 3 && markerCount == 0) {
            out.push_back(x);
            out.push_back(x);
            out.push_back(x);
        } else if (run < static_cast<std::size_t>(markerCount) + 3) {
            out.push_back(markers[run - 3]);
            out.push_back(x);
        } else {
            out.push_back(e);
            out.push_back(static_cast<std::uint8_t>(run - 1));
            out.push_back(x);
        }
    }
}

RunLengthResult RunLengthDecode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out,
                                std::size_t maxOutput) {
    if (size < 2) return RunLengthResult::kTooShort;
    const std::uint8_t e = data[0];
    const std::size_t markerCount = data[1];
    if (markerCount > 3 || 2 + markerCount > size) return RunLengthResult::kBadHeader;

    // How many copies a leading byte stands for: 0 for plain bytes, 3 to 5 for markers.
    std::uint8_t markerRun[256] = {};
    for (std::size_t k = 0; k < markerCount; ++k) markerRun[data[2 + k]] = static_cast<std::uint8_t>(k + 3);

    // Room left under the limit; the reservation follows the coded size, never a count from the data.
    std::size_t room = maxOutput > out.size() ? maxOutput - out.size() : 0;
    out.reserve(out.size() + std::min(room, size + size / 2));

    auto put = [&](std::uint8_t x, std::size_t n) -> bool {
        if (room < n) {
            out.insert(out.end(), room, x);
            room = 0;
            return false;
        }
        out.insert(out.end(), n, x);
        room -= n;
        return true;
    };

    std::size_t i = 2 + markerCount;
    while (i < size) {
        const std::uint8_t b = data[i++];
        if (b == e) {
            if (i >= size) return RunLengthResult::kCutShort;
            const std::uint8_t c = data[i++];
            if (c == 0) {
                if (!put(e, 1)) return RunLengthResult::kTooLarge;
                continue;
            }
            if (i >= size) return RunLengthResult::kCutShort;
            if (!put(data[i++], std::size_t{c} + 1)) return RunLengthResult::kTooLarge;
        } else if (markerRun[b] != 0) {
            if (i >= size) return RunLengthResult::kCutShort;
            if (!put(data[i++], markerRun[b])) return RunLengthResult::kTooLarge;
        } else {
            if (!put(b, 1)) return RunLengthResult::kTooLarge;
        }
    }
    return RunLengthResult::kOk;
}
