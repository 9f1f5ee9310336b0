// A side's force list as scenarios store it: the first input byte chooses the
// file version it is read as (52, 49 or 20), the rest is the list. An
// accepted list is written again; that must read back and write the same
// bytes a second time, and every id it registered must be gone once the
// lists are.
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "platform/MemoryStream.h"
#include "unit/ForceNode.h"

namespace {

constexpr std::int32_t kVersions[] = {52, 49, 20};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const std::int32_t version = kVersions[data[0] % 3];
    MemoryStream stream(static_cast<std::uint32_t>(size - 1));
    if (size > 1) stream.Write(data + 1, static_cast<std::uint32_t>(size - 1));
    stream.Seek(0, 0);
    {
        ForceNodeList list;
        if (ReadForceNodeList(stream, list, version) != ForceListResult::kOk) {
            FUZZ_CHECK(list.empty());
            FUZZ_CHECK(NextForceNodeId() == 1);
            return 0;
        }
        MemoryStream first;
        WriteForceNodeList(first, list);
        list.clear();
        first.CutAndRewind();
        ForceNodeList again;
        FUZZ_CHECK(ReadForceNodeList(first, again, 52) == ForceListResult::kOk);
        FUZZ_CHECK(first.Remaining() == 0);
        MemoryStream second;
        WriteForceNodeList(second, again);
        second.CutAndRewind();
        FUZZ_CHECK(second.Size() == first.Size());
        FUZZ_CHECK(std::memcmp(second.Data(), first.Data(), first.Size()) == 0);
    }
    ResetForceNodeIds();
    FUZZ_CHECK(NextForceNodeId() == 1);
    return 0;
}
