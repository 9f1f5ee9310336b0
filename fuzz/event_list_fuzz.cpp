// Event lists from another player's saved battle, turn file or network
// batch. The first byte picks the reading: bit 0 a common event time (a
// network batch), bit 1 format version 8, else bits 3 and 4 the current
// version or one of the older layouts' (37, 20, 16), bit 2 the clear flag;
// the rest is the list.
//
// The program's own kinds are read as registered; the test kinds of the
// event tests stand in on the types no kind of the program has taken yet, so
// that plain and pooled records, counted payloads and refusals are all
// reached.
//
// Promises checked: a refused list leaves the log as it was (empty here) and
// keeps nothing it read; an accepted list writes bytes that read back and
// write the same bytes again; reading it a second time without clear appends
// as many events again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "../tests/support/TestEvents.h"
#include "FuzzSupport.h"
#include "application/GameEventKinds.h"
#include "platform/MemoryStream.h"
#include "turns/EventLog.h"

namespace {

std::vector<std::uint8_t> LogBytes() {
    MemoryStream stream;
    WriteEventLog(stream);
    return std::vector<std::uint8_t>(stream.Data(), stream.Data() + stream.StoredBytes());
}

// Exactly as large as the bytes, so that a read past their end shows.
std::unique_ptr<MemoryStream> StreamOf(const std::uint8_t* data, std::size_t size) {
    auto stream = std::make_unique<MemoryStream>(static_cast<std::uint32_t>(size));
    if (size > 0) stream->Write(data, static_cast<std::uint32_t>(size));
    stream->CutAndRewind();
    return stream;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const bool prepared = [] {
        PrepareGameEvents();
        RegisterTestEventKinds();
        return true;
    }();
    (void)prepared;
    const bool common = (data[0] & 1) != 0;
    static constexpr std::int32_t kVersions[4] = {52, 37, 20, 16};
    const std::int32_t version = (data[0] & 2) != 0 ? 8 : kVersions[(data[0] >> 3) & 3];
    const bool clear = (data[0] & 4) != 0;
    CommonEventTimeScope batch(common ? 5000 : -1);

    ClearEventLog();
    if (!ReadEventList(*StreamOf(data + 1, size - 1), clear, version)) {
        FUZZ_CHECK(gEventLog.Empty());
        FUZZ_CHECK(PooledPayloadEvent::live == 0);
        return 0;
    }
    const std::size_t count = gEventLog.Size();
    const std::vector<std::uint8_t> written = LogBytes();
    std::unique_ptr<MemoryStream> again = StreamOf(written.data(), written.size());
    FUZZ_CHECK(ReadEventList(*again, true, 52));
    FUZZ_CHECK(again->Remaining() == 0);
    FUZZ_CHECK(LogBytes() == written);

    FUZZ_CHECK(ReadEventList(*StreamOf(data + 1, size - 1), false, version));
    FUZZ_CHECK(gEventLog.Size() == 2 * count);
    ClearEventLog();
    FUZZ_CHECK(PooledPayloadEvent::live == 0);
    return 0;
}
