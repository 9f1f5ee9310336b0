// The stream encodings read from a memory stream holding the input: strings,
// string lists, blocks, bit groups, quantised values, integers and seeks, in
// an order the input itself chooses (each operation's code and parameters
// are read from the same stream). Then the writer-reader pairs are checked
// to give back what was written.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/MemoryStream.h"
#include "platform/Stream.h"

namespace {

// Enough for every code of an input of the sizes fuzzed; seeks backwards
// could otherwise make one input run for long.
constexpr int kMaxOperations = 512;

std::uint32_t FieldMask(int n) { return n >= 32 ? 0xFFFFFFFFu : (1u << n) - 1u; }

bool Tame(float value) { return std::isfinite(value) && std::fabs(value) < 1e6f; }

// A range whose ends and steps are ordinary floats: near the denormals the
// quantiser's float arithmetic has too few bits left to meet a step's accuracy.
bool OrdinaryRange(float lo, float hi) {
    const auto ordinary = [](float v) { return v == 0.0f || std::fabs(v) >= 1e-30f; };
    return Tame(lo) && Tame(hi) && ordinary(lo) && ordinary(hi) && hi - lo >= 1e-20f;
}

void ReadEncodings(const std::uint8_t* data, std::size_t size) {
    MemoryStream stream(static_cast<std::uint32_t>(size));
    FUZZ_CHECK(stream.Write(data, static_cast<std::uint32_t>(size)) == size);
    stream.Seek(0, 0);

    MemoryStream blocks;
    for (int op = 0; op < kMaxOperations && stream.Remaining() > 0; ++op) {
        switch (stream.ReadU8() % 8) {
            case 0: {
                std::string text;
                const std::uint32_t before = stream.Remaining();
                stream.ReadString(text);
                FUZZ_CHECK(text.size() <= 65535 && text.size() <= before);
                break;
            }
            case 1: {
                std::vector<std::string> list;
                const std::uint32_t before = stream.Remaining();
                const bool whole = stream.ReadStringList(list);
                // Never more strings than the bytes could hold lengths for.
                FUZZ_CHECK(list.size() <= before / 2);
                if (!whole && list.empty()) break;
                std::size_t bytes = 0;
                for (const std::string& text : list) bytes += text.size();
                FUZZ_CHECK(bytes <= before);
                break;
            }
            case 2: {
                const bool withLength = (stream.ReadU8() & 1) != 0;
                const std::uint32_t before = blocks.Size();
                const std::uint32_t sourceBefore = stream.Remaining();
                const bool whole = blocks.ReadBlock(stream, withLength);
                FUZZ_CHECK(blocks.Size() - before <= sourceBefore + (withLength ? 4 : 0));
                if (!whole) break;
                // Keep the copy small: the next blocks start afresh.
                if (blocks.Size() > 65536) {
                    blocks.Seek(0, 0);
                    blocks.Truncate();
                }
                break;
            }
            case 3: {
                const std::uint32_t n = stream.ReadU16() % 1100;
                stream.LoadBits(n);
                // Fields up to a little past the group's end (bits beyond it
                // read as zero); more would only repeat that.
                const int fields = stream.ReadU8();
                int bitsRead = 0;
                for (int i = 0; i < fields && bitsRead <= static_cast<int>(n * 8) + 64; ++i) {
                    const int width = stream.ReadU8() % 34;
                    bitsRead += width;
                    const std::uint32_t value = stream.ReadBits(width);
                    if (width < 1 || width > 32) {
                        FUZZ_CHECK(value == 0);
                    } else {
                        FUZZ_CHECK((value & ~FieldMask(width)) == 0);
                    }
                }
                break;
            }
            case 4: {
                const float lo = stream.ReadFloat();
                const float hi = stream.ReadFloat();
                const int width = stream.ReadU8() % 34;
                const float value = stream.ReadQuantized(lo, hi, width);
                if (Tame(lo) && Tame(hi) && lo <= hi && width >= 1 && width <= 32) {
                    const float slack = (std::fabs(lo) + std::fabs(hi)) * 1e-6f + 1e-30f;
                    FUZZ_CHECK(value >= lo - slack && value <= hi + slack);
                }
                break;
            }
            case 5: {
                std::uint8_t u8;
                std::uint16_t u16;
                std::uint32_t u32;
                std::int8_t i8;
                std::int16_t i16;
                std::int32_t i32;
                float f;
                switch (stream.ReadU8() % 8) {
                    case 0: stream.ReadU8(u8); break;
                    case 1: stream.ReadU16(u16); break;
                    case 2: stream.ReadU32(u32); break;
                    case 3: stream.ReadI8(i8); break;
                    case 4: stream.ReadI16(i16); break;
                    case 5: stream.ReadI32(i32); break;
                    case 6: stream.ReadFloat(f); break;
                    default: stream.ReadBool(); break;
                }
                break;
            }
            case 6: {
                std::uint8_t buffer[4096];
                const std::uint32_t n = stream.ReadU16() % (sizeof buffer + 1);
                const std::uint32_t before = stream.Remaining();
                const bool whole = stream.ReadExact(buffer, n);
                FUZZ_CHECK(whole == (n <= before));
                break;
            }
            default: {
                // Seeks, also before the start and past the end: the readers
                // must cope with any position.
                const std::int32_t offset = stream.ReadI32();
                const int origin = stream.ReadU8() % 4;
                const std::uint32_t position = stream.Seek(offset, origin);
                FUZZ_CHECK(position == stream.Position());
                if (stream.Remaining() == 0) stream.Seek(0, 2);
                break;
            }
        }
    }
}

// Bit fields, quantised values and strings written from the input read back
// as written.
void RoundTrips(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);

    MemoryStream bits;
    struct Field {
        std::uint32_t value;
        int width;
    };
    std::vector<Field> fields;
    int used = 0;
    const int count = input.U8();
    for (int i = 0; i < count; ++i) {
        const int width = input.U8() % 32 + 1;
        const std::uint32_t value = input.U32();
        if (used + width > static_cast<int>(Stream::kBitBufferBits)) break;
        bits.WriteBits(value, width);
        fields.push_back({value & FieldMask(width), width});
        used += width;
    }
    bits.FlushBits();
    FUZZ_CHECK(bits.Size() == static_cast<std::uint32_t>((used + 7) / 8));
    bits.Seek(0, 0);
    FUZZ_CHECK(bits.LoadBits(bits.Size()));
    for (const Field& field : fields) FUZZ_CHECK(bits.ReadBits(field.width) == field.value);

    MemoryStream quantised;
    const float lo = input.Float();
    const float hi = input.Float();
    const int width = input.U8() % 24 + 1;
    const float value = input.Float();
    if (OrdinaryRange(lo, hi) && std::isfinite(value)) {
        quantised.WriteQuantized(value, lo, hi, width);
        quantised.FlushBits();
        quantised.Seek(0, 0);
        quantised.LoadBits(quantised.Size());
        const float back = quantised.ReadQuantized(lo, hi, width);
        const float clamped = value < lo ? lo : (value > hi ? hi : value);
        const float step = (hi - lo) / static_cast<float>((1u << width) - 1u);
        const float slack = step * 0.5f + step * 1e-3f + (std::fabs(lo) + std::fabs(hi)) * 1e-6f;
        FUZZ_CHECK(std::fabs(back - clamped) <= slack);
    }

    // A text without zero bytes comes back whole; a longer one is cut to 65535.
    std::size_t got = 0;
    const std::uint8_t* rest = input.Rest(got);
    std::string text(reinterpret_cast<const char*>(rest), got);
    for (char& c : text) {
        if (c == '\0') c = ' ';
    }
    MemoryStream strings;
    strings.WriteString(text, true);
    strings.WriteStringList({text, std::string(), text});
    strings.Seek(0, 0);
    std::string back;
    FUZZ_CHECK(strings.ReadString(back));
    FUZZ_CHECK(back == text.substr(0, 65535));
    std::vector<std::string> list;
    FUZZ_CHECK(strings.ReadStringList(list));
    FUZZ_CHECK(list.size() == 3 && list[0] == back && list[1].empty() && list[2] == back);
    FUZZ_CHECK(strings.Remaining() == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    ReadEncodings(data, size);
    RoundTrips(data, size);
    return 0;
}
