// The figure motion record as saved battles, turn files and the peer's
// soldier state events carry it. A refused record leaves the motion as it
// was; an accepted one uses 1 to 120 bytes, comes back from its own bytes
// bit for bit, and never claims a saved display pose; a figure that reads
// it then steps its move (a bounded number of 50 ms steps, each of which
// must return).
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "model/AnimatedFigure.h"
#include "model/FigureMotion.h"
#include "platform/MemoryStream.h"

namespace {

bool SameBytes(MemoryStream& a, MemoryStream& b) {
    return a.Size() == b.Size() && (a.Size() == 0 || std::memcmp(a.Data(), b.Data(), a.Size()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16)) return 0;
    MemoryStream stream(static_cast<std::uint32_t>(size));
    if (size > 0) stream.Write(data, static_cast<std::uint32_t>(size));
    stream.Seek(0, 0);
    // Records one after another, as a run of state events would hold them.
    for (int i = 0; i < 256 && stream.Remaining() > 0; ++i) {
        FigureMotion motion;
        motion.mode = FigureMotion::kTurn;
        motion.poseSaved = true;
        MemoryStream before;
        motion.Write(before);
        const std::uint32_t left = stream.Remaining();
        if (!motion.Read(stream)) {
            MemoryStream after;
            motion.Write(after);
            FUZZ_CHECK(SameBytes(before, after));
            FUZZ_CHECK(motion.poseSaved);
            return 0;
        }
        const std::uint32_t used = left - stream.Remaining();
        FUZZ_CHECK(used >= 1 && used <= FigureMotion::kMaxRecordBytes);
        FUZZ_CHECK(!motion.poseSaved);
        FUZZ_CHECK(motion.mode >= FigureMotion::kIdle && motion.mode <= FigureMotion::kTransition);
        if (motion.mode == FigureMotion::kMoveTo) {
            FUZZ_CHECK(motion.halfStepsPerStep == 2 && motion.halfStepsLeft >= 0 && motion.halfStepsLeft <= 2);
        }
        MemoryStream once;
        motion.Write(once);
        once.Seek(0, 0);
        FigureMotion copy;
        FUZZ_CHECK(copy.Read(once));
        FUZZ_CHECK(once.Remaining() == 0);
        MemoryStream twice;
        copy.Write(twice);
        FUZZ_CHECK(SameBytes(once, twice));

        AnimatedFigure figure;
        once.Seek(0, 0);
        FUZZ_CHECK(figure.ReadMotion(once));
        for (int step = 0; step < 64 && figure.motion.mode == FigureMotion::kMoveTo; ++step) {
            std::uint32_t ms = 50;
            figure.AdvanceMoveTo(ms, nullptr, nullptr);
        }
    }
    return 0;
}
