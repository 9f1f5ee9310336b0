/*
 * Manages a height grid's storage and its stream form, with the sample count kept equal to width
 * times height by each of these methods. Read builds the new samples aside and replaces the grid
 * only after its checks have passed.
 */
#include "map/HeightGrid.h"

#include <utility>

#include "platform/Stream.h"

void HeightGrid::Init() {
    Free();
    outside = 0.0f;
}

bool HeightGrid::Allocate(std::int32_t newWidth, std::int32_t newHeight, bool zero) {
    Free();
    if (newWidth <= 0 || newHeight <= 0) return false;
    const std::size_t count = static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight);
    // Fresh samples are zero either way; the flag is kept for callers that
    // fill the grid themselves.
    (void)zero;
    samples.assign(count, 0.0f);
    width = newWidth;
    height = newHeight;
    return true;
}

// Clearing alone would keep the vector's capacity, hence the request to shrink. The outside value
// survives.
void HeightGrid::Free() {
    samples.clear();
    samples.shrink_to_fit();
    width = 0;
    height = 0;
}

void HeightGrid::CopyFrom(const HeightGrid& other) {
    if (this == &other) return;
    samples = other.samples;
    width = other.width;
    height = other.height;
}

// Each side has to fit a signed 16-bit number, so at most 32767.
void HeightGrid::Write(Stream& stream) const {
    stream.WriteI16(static_cast<std::int16_t>(width));
    stream.WriteI16(static_cast<std::int16_t>(height));
    stream.WriteFloat(outside);
    for (float v : samples) stream.WriteFloat(v);
}

bool HeightGrid::Read(Stream& stream, std::uint64_t mostSamples) {
    std::int16_t w = 0;
    std::int16_t h = 0;
    float out = 0.0f;
    if (!stream.ReadI16(w) || !stream.ReadI16(h) || !stream.ReadFloat(out)) return false;
    if (w < 0 || h < 0) return false;
    const std::uint64_t count = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
    // The product is taken in 64 bits, so the largest sides cannot overflow it.
    if (count > mostSamples || 4 * count > stream.Remaining()) return false;
    std::vector<float> values(static_cast<std::size_t>(count));
    for (float& v : values) stream.ReadFloat(v);
    samples = std::move(values);
    width = w;
    height = h;
    outside = out;
    return true;
}
