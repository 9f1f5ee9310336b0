// The map labels of a saved battle's map layers, one record after another:
// a refused record ends the list; an accepted one is written again, and
// those bytes read back to the same label and write the same bytes once
// more. (Not the input's bytes: a text is kept up to its first zero byte,
// as every stored text is read, so a stated length past such a byte
// writes shorter.)
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzStream.h"
#include "FuzzSupport.h"
#include "combat/MapLabel.h"
#include "platform/MemoryStream.h"

namespace {

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameLabel(const MapLabel& a, const MapLabel& b) {
    return SameBits(a.position.x, b.position.x) && SameBits(a.position.y, b.position.y) &&
           SameBits(a.position.z, b.position.z) && a.text == b.text;
}

bool SameBytes(const MemoryStream& a, const MemoryStream& b) {
    return a.StoredBytes() == b.StoredBytes() &&
           (a.StoredBytes() == 0 || std::memcmp(a.Data(), b.Data(), a.StoredBytes()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16)) return 0;
    FuzzStream stream(data, size);
    for (int i = 0; i < 1024 && stream.Remaining() > 0; ++i) {
        const std::uint32_t start = stream.Position();
        std::unique_ptr<MapLabel> label(MapLabel::FromStream(stream));
        if (label == nullptr) return 0;
        const std::uint32_t used = stream.Position() - start;
        FUZZ_CHECK(label->text.find('\0') == std::string::npos);
        MemoryStream once;
        label->Write(once);
        once.CutAndRewind();
        FUZZ_CHECK(once.Size() <= used);
        std::unique_ptr<MapLabel> back(MapLabel::FromStream(once));
        FUZZ_CHECK(back != nullptr);
        FUZZ_CHECK(once.Remaining() == 0);
        FUZZ_CHECK(SameLabel(*back, *label));
        MemoryStream twice;
        back->Write(twice);
        twice.CutAndRewind();
        FUZZ_CHECK(SameBytes(twice, once));
    }
    return 0;
}
