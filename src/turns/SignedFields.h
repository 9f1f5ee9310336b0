#pragma once
// Reading the signed byte and 16-bit fields of scenario records into i32
// members, sign-extended; false (value unchanged) when the stream ends.
#include <cstdint>

#include "platform/Stream.h"

inline bool ReadByteField(Stream& stream, std::int32_t& value) {
    std::int8_t v = 0;
    if (!stream.ReadI8(v)) return false;
    value = v;
    return true;
}

inline bool ReadShortField(Stream& stream, std::int32_t& value) {
    std::int16_t v = 0;
    if (!stream.ReadI16(v)) return false;
    value = v;
    return true;
}
