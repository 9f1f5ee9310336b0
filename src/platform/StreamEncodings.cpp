// The encodings of saved and transmitted data, written on top of any Stream.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Random.h"
#include "platform/Stream.h"

namespace {

template <typename T>
void WriteRaw(Stream& stream, T value) {
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));  // the program runs little-endian
    stream.Write(bytes, sizeof(T));
}

template <typename T>
bool ReadRaw(Stream& stream, T& value) {
    std::uint8_t bytes[sizeof(T)];
    bool complete = stream.ReadExact(bytes, sizeof(T));
    std::memcpy(&value, bytes, sizeof(T));
    return complete;
}

template <typename T>
T ReadRawValue(Stream& stream) {
    T value{};
    ReadRaw(stream, value);
    return value;
}

// The divisors 2^n - 1 for n = 0 to 32, held as single-precision floats: for
// n above 24 they are the float nearest to 2^n - 1 (that is, 2^n).
float QuantizerDivisor(int n) {
    return static_cast<float>((std::uint64_t{1} << n) - 1);
}

std::uint32_t LargestField(int n) {
    return static_cast<std::uint32_t>((std::uint64_t{1} << n) - 1);
}

}  // namespace

// ---- integers and floats ----

void Stream::WriteU8(std::uint8_t value) { WriteRaw(*this, value); }
void Stream::WriteU16(std::uint16_t value) { WriteRaw(*this, value); }
void Stream::WriteU32(std::uint32_t value) { WriteRaw(*this, value); }
void Stream::WriteI8(std::int8_t value) { WriteRaw(*this, value); }
void Stream::WriteI16(std::int16_t value) { WriteRaw(*this, value); }
void Stream::WriteI32(std::int32_t value) { WriteRaw(*this, value); }
void Stream::WriteFloat(float value) { WriteRaw(*this, value); }
void Stream::WriteBool(bool value) { WriteU8(value ? 1 : 0); }

std::uint8_t Stream::ReadU8() { return ReadRawValue<std::uint8_t>(*this); }
std::uint16_t Stream::ReadU16() { return ReadRawValue<std::uint16_t>(*this); }
std::uint32_t Stream::ReadU32() { return ReadRawValue<std::uint32_t>(*this); }
std::int8_t Stream::ReadI8() { return ReadRawValue<std::int8_t>(*this); }
std::int16_t Stream::ReadI16() { return ReadRawValue<std::int16_t>(*this); }
std::int32_t Stream::ReadI32() { return ReadRawValue<std::int32_t>(*this); }
float Stream::ReadFloat() { return ReadRawValue<float>(*this); }
bool Stream::ReadBool() { return ReadU8() != 0; }

bool Stream::ReadU8(std::uint8_t& value) { return ReadRaw(*this, value); }
bool Stream::ReadU16(std::uint16_t& value) { return ReadRaw(*this, value); }
bool Stream::ReadU32(std::uint32_t& value) { return ReadRaw(*this, value); }
bool Stream::ReadI8(std::int8_t& value) { return ReadRaw(*this, value); }
bool Stream::ReadI16(std::int16_t& value) { return ReadRaw(*this, value); }
bool Stream::ReadI32(std::int32_t& value) { return ReadRaw(*this, value); }
bool Stream::ReadFloat(float& value) { return ReadRaw(*this, value); }

bool Stream::ReadExact(void* bytes, std::uint32_t n) {
    if (n == 0) return true;
    std::uint32_t got = Read(bytes, n);
    if (got >= n) return true;
    std::memset(static_cast<std::uint8_t*>(bytes) + got, 0, n - got);
    return false;
}

// ---- strings and lists ----

void Stream::WriteString(const std::string& text, bool withLength) {
    if (!withLength) {
        if (!text.empty()) Write(text.data(), static_cast<std::uint32_t>(text.size()));
        return;
    }
    std::uint32_t length = static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), 65535));
    WriteU16(static_cast<std::uint16_t>(length));
    if (length > 0) Write(text.data(), length);
}

bool Stream::ReadString(std::string& text) {
    text.clear();
    std::uint16_t length = 0;
    if (!ReadU16(length)) return false;
    char work[256];
    std::uint32_t remaining = length;
    while (remaining != 0) {
        std::uint32_t piece = std::min<std::uint32_t>(255, remaining);
        std::uint32_t got = Read(work, piece);
        work[got] = '\0';
        text.append(work, std::strlen(work));
        if (got < piece) return false;  // short stream: only what was read
        remaining -= piece;
    }
    return true;
}

void Stream::WriteStringList(const std::vector<std::string>& list) {
    WriteU32(static_cast<std::uint32_t>(list.size()));
    for (const std::string& text : list) WriteString(text, true);
}

bool Stream::ReadStringList(std::vector<std::string>& list) {
    list.clear();
    std::uint32_t count = 0;
    if (!ReadU32(count)) return false;
    // Every string takes at least its 2-byte length.
    if (count > Remaining() / 2) return false;
    list.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!ReadString(list[i])) {
            list.resize(i + 1);
            return false;
        }
    }
    return true;
}

// ---- blocks and filler ----

void Stream::WriteBlock(Stream& source) {
    source.CutAndRewind();
    WriteU32(source.Size());
    AppendRest(source);
}

bool Stream::ReadBlock(Stream& source, bool withLength) {
    std::uint32_t length = 0;
    if (!source.ReadU32(length)) return false;
    if (length > source.Remaining()) return false;
    if (withLength) WriteU32(length);
    std::uint32_t before = Position();
    CopyFrom(source, length);
    return Position() - before == length;
}

void Stream::WriteZeros(std::uint32_t n) {
    std::uint8_t zeros[256] = {};
    while (n > 0) {
        std::uint32_t piece = std::min<std::uint32_t>(256, n);
        Write(zeros, piece);
        n -= piece;
    }
}

void Stream::WriteRandomBytes(std::uint32_t n) {
    std::uint8_t bytes[256];
    while (n > 0) {
        std::uint32_t piece = std::min<std::uint32_t>(256, n);
        for (std::uint32_t i = 0; i < piece; ++i) {
            int draw = RandomDraw();
            bytes[i] = static_cast<std::uint8_t>(draw & 0xFF);
        }
        Write(bytes, piece);
        n -= piece;
    }
}

// ---- bit groups ----

void Stream::WriteBits(std::uint32_t value, int n) {
    if (n < 1 || n > 32) return;
    if (newBitBlock_) {
        std::memset(bitBuffer_, 0, sizeof bitBuffer_);
        bitPosition_ = 0;
        newBitBlock_ = false;
    }
    // The field in the top n bits of the word; higher bits of value dropped.
    std::uint32_t word = value << (32 - n);
    std::int64_t position = bitPosition_;
    std::int64_t index = position / 8;
    int used = static_cast<int>(position % 8);
    if (used != 0) {
        int free = 8 - used;
        if (index < kBitBufferBytes) {
            bitBuffer_[index] |= static_cast<std::uint8_t>(word >> (32 - free));
        }
        int shift = std::min(free, n);
        word = shift >= 32 ? 0 : word << shift;
        ++index;
    }
    while (word != 0) {
        if (index < kBitBufferBytes) bitBuffer_[index] = static_cast<std::uint8_t>(word >> 24);
        word <<= 8;
        ++index;
    }
    // Positions past the buffer stop at its end: those bits are dropped.
    bitPosition_ = static_cast<std::int32_t>(std::min<std::int64_t>(position + n, kBitBufferBits));
}

void Stream::FlushBits() {
    std::uint32_t bytes = (static_cast<std::uint32_t>(bitPosition_) + 7) / 8;
    bytes = std::min(bytes, kBitBufferBytes);
    if (bytes > 0) Write(bitBuffer_, bytes);
    newBitBlock_ = true;
}

bool Stream::LoadBits(std::uint32_t n) {
    bitPosition_ = 0;
    std::uint32_t wanted = std::min(n, kBitBufferBytes);
    std::uint32_t got = wanted > 0 ? Read(bitBuffer_, wanted) : 0;
    // Whatever the stream did not deliver reads as zero bits, never as the
    // remains of an earlier group.
    std::memset(bitBuffer_ + got, 0, kBitBufferBytes - got);
    return got == n;
}

std::uint32_t Stream::ReadBits(int n) {
    if (n < 1 || n > 32) return 0;
    std::uint32_t value = 0;
    for (int i = 0; i < n; ++i) {
        std::uint32_t bit = 0;
        if (bitPosition_ >= 0 && static_cast<std::uint32_t>(bitPosition_) < kBitBufferBits) {
            bit = (bitBuffer_[bitPosition_ / 8] >> (7 - bitPosition_ % 8)) & 1u;
            ++bitPosition_;
        }
        value = (value << 1) | bit;
    }
    return value;
}

void Stream::WriteQuantized(float value, float lo, float hi, int n) {
    if (n < 1 || n > 32) return;
    // Clamp to lo..hi; a NaN, which no comparison catches, counts as lo.
    if (std::isnan(value)) value = lo;
    if (value < lo) {
        value = lo;
    } else if (value > hi) {
        value = hi;
    }
    float ratio = (value - lo) / (hi - lo);
    long double scaled = std::floor(static_cast<long double>(ratio) * QuantizerDivisor(n) + 0.5L);
    std::uint32_t q = 0;
    if (scaled >= static_cast<long double>(LargestField(n))) {
        // Above 24 bits the divisor is 2^n, so the top of the range would
        // need one more bit than the field has.
        q = LargestField(n);
    } else if (scaled > 0) {
        q = static_cast<std::uint32_t>(scaled);
    }
    WriteBits(q, n);
}

float Stream::ReadQuantized(float lo, float hi, int n) {
    if (n < 1 || n > 32) return lo;
    std::uint32_t q = ReadBits(n);
    return lo + (hi - lo) * static_cast<float>(q) / QuantizerDivisor(n);
}
