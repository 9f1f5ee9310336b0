#include "platform/Stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/MemoryStream.h"

Stream::Stream() {
    std::memset(bitBuffer_, 0, sizeof bitBuffer_);
}

Stream::~Stream() = default;

std::uint32_t Stream::Remaining() {
    std::uint32_t size = Size();
    std::uint32_t position = Seek(0, 1);
    return position >= size ? 0 : size - position;
}

bool Stream::Reserve(std::uint32_t) {
    return true;
}

void Stream::CopyTo(Stream& target, std::uint32_t n) {
    BaseCopy(*this, target, n);
}

void Stream::CopyToMemory(MemoryStream& target, std::uint32_t n) {
    BaseCopy(*this, target, n);
}

void Stream::CopyFrom(Stream& source, std::uint32_t n) {
    BaseCopy(source, *this, n);
}

void Stream::CutAndRewind() {
    if (Seek(0, 1) != 0) {
        Truncate();
        Seek(0, 0);
    }
}

void Stream::AppendRest(Stream& source) {
    CopyFrom(source, source.Remaining());
}

void Stream::BaseCopy(Stream& source, Stream& receiver, std::uint32_t n) {
    if (n == 0) return;
    constexpr std::uint32_t kPiece = 32768;
    std::uint32_t position = receiver.Seek(0, 1);
    std::uint64_t wanted = static_cast<std::uint64_t>(position) + n;
    receiver.Reserve(wanted > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(wanted));
    auto* block = static_cast<std::uint8_t*>(std::malloc(kPiece));
    if (block == nullptr) return;
    std::uint32_t rest = n;
    while (rest > 0) {
        std::uint32_t piece = std::min(kPiece, rest);
        std::uint32_t got = source.Read(block, piece);
        if (got == 0) break;
        if (receiver.Write(block, got) != got) break;
        rest -= got;
        if (got < piece) break;
    }
    std::free(block);
}
