// The map labels of a saved battle's map layers, one record after another:
// a refused record ends the list; an accepted one is written again and must
// give the same bytes.
#include <cstdint>
#include <cstring>
#include <memory>

#include "FuzzStream.h"
#include "FuzzSupport.h"
#include "combat/MapLabel.h"
#include "platform/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16)) return 0;
    FuzzStream stream(data, size);
    for (int i = 0; i < 1024 && stream.Remaining() > 0; ++i) {
        const std::uint32_t start = stream.Position();
        std::unique_ptr<MapLabel> label(MapLabel::FromStream(stream));
        if (label == nullptr) return 0;
        const std::uint32_t used = stream.Position() - start;
        MemoryStream again;
        label->Write(again);
        again.CutAndRewind();
        FUZZ_CHECK(again.Size() == used);
        FUZZ_CHECK(std::memcmp(again.Data(), data + start, used) == 0);
    }
    return 0;
}
