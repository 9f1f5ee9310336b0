// The briefing as the briefing screen reads it: a game file's stored
// scenario block, LZ code over run-length code over the scenario's records,
// the briefing first. An accepted briefing is stored again; that must read
// back to the same record.
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "platform/MemoryStream.h"
#include "turns/Briefing.h"

namespace {

void RecordBytes(const Briefing& briefing, MemoryStream& out) {
    briefing.Write(out);
    out.CutAndRewind();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    MemoryStream stored(static_cast<std::uint32_t>(size));
    if (size > 0) stored.Write(data, static_cast<std::uint32_t>(size));
    Briefing briefing;
    if (!briefing.ReadFromStoredScenario(stored)) return 0;
    FUZZ_CHECK(stored.Remaining() == 0);
    MemoryStream again;
    briefing.WriteStoredScenario(again, nullptr);
    Briefing reread;
    FUZZ_CHECK(reread.ReadFromStoredScenario(again));
    MemoryStream first;
    MemoryStream second;
    RecordBytes(briefing, first);
    RecordBytes(reread, second);
    FUZZ_CHECK(first.Size() == second.Size());
    FUZZ_CHECK(std::memcmp(first.Data(), second.Data(), first.Size()) == 0);
    return 0;
}
