// The world object state record as saved battles, turn files and the peer's
// side states carry it. A refused record leaves the object as it was; an
// accepted one is written again, read back and must give the same fields
// bit for bit.
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "model/WorldObject.h"
#include "platform/MemoryStream.h"

namespace {

class StateObject : public WorldObject {};

bool SameBits(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n) == 0; }

bool SameState(const WorldObject& a, const WorldObject& b) {
    return a.createdTime == b.createdTime && SameBits(&a.bounds.radius, &b.bounds.radius, 4) &&
           SameBits(&a.position, &b.position, 12) && SameBits(&a.orientation, &b.orientation, 16) &&
           SameBits(&a.spin, &b.spin, 16) && SameBits(&a.boundsOffset, &b.boundsOffset, 12) &&
           SameBits(&a.velocity, &b.velocity, 12) &&
           SameBits(&a.previousPosition, &b.previousPosition, 12) &&
           a.refreshBoundsEveryStep == b.refreshBoundsEveryStep && a.finished == b.finished;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16)) return 0;
    MemoryStream stream(static_cast<std::uint32_t>(size));
    stream.Write(data, static_cast<std::uint32_t>(size));
    stream.Seek(0, 0);
    // Records one after another, as an object list would hold them.
    for (int i = 0; i < 256 && stream.Remaining() > 0; ++i) {
        StateObject object;
        object.position = {1.0f, 2.0f, 3.0f};
        const StateObject before = object;
        const std::uint32_t left = stream.Remaining();
        if (!object.ReadState(stream)) {
            FUZZ_CHECK(SameState(object, before));
            return 0;
        }
        const std::uint32_t used = left - stream.Remaining();
        FUZZ_CHECK(used >= WorldObject::kStateBytesMin && used <= WorldObject::kStateBytesMax);
        MemoryStream again;
        object.WriteState(again);
        again.Seek(0, 0);
        StateObject copy;
        FUZZ_CHECK(copy.ReadState(again));
        FUZZ_CHECK(again.Remaining() == 0);
        FUZZ_CHECK(SameState(object, copy));
    }
    return 0;
}
