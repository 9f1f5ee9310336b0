// The world object state record as saved battles, turn files and the peer's
// side states carry it. A refused record leaves the object as it was; an
// accepted one is written again and read back: the fields must come back
// equal, and writing them once more must give the same bytes. (Equal as
// values: an optional block of zeros with a sign bit, such as a velocity of
// -0, is not written, so it comes back as +0; padding bits are dropped.)
#include <cstdint>
#include <vector>

#include "FuzzStream.h"
#include "FuzzSupport.h"
#include "model/WorldObject.h"
#include "platform/MemoryStream.h"

namespace {

class StateObject : public WorldObject {};

bool SameState(const WorldObject& a, const WorldObject& b) {
    return a.createdTime == b.createdTime && a.bounds.radius == b.bounds.radius &&
           a.position == b.position && a.orientation == b.orientation && a.spin == b.spin &&
           a.boundsOffset == b.boundsOffset && a.velocity == b.velocity &&
           a.previousPosition == b.previousPosition &&
           a.refreshBoundsEveryStep == b.refreshBoundsEveryStep && a.finished == b.finished;
}

std::vector<std::uint8_t> StateBytes(const WorldObject& object) {
    MemoryStream stream;
    object.WriteState(stream);
    stream.CutAndRewind();
    return std::vector<std::uint8_t>(stream.Data(), stream.Data() + stream.Size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16)) return 0;
    FuzzStream stream(data, size);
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
        FUZZ_CHECK(StateBytes(copy) == StateBytes(object));
    }
    return 0;
}
