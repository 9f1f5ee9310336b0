#pragma once
// The fuzzer's bytes as a memory stream, read from its start.
#include <cstddef>
#include <cstdint>

#include "platform/MemoryStream.h"

class FuzzStream : public MemoryStream {
public:
    FuzzStream(const std::uint8_t* data, std::size_t size) : MemoryStream(static_cast<std::uint32_t>(size)) {
        Write(data, static_cast<std::uint32_t>(size));
        Seek(0, 0);
    }
};
