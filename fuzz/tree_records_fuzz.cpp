// The tree records of a saved battle's map layers: a species index and the
// tree's record, one after another. A species outside the table or a
// refused record ends the list; an accepted record is written again and
// must give the same bytes.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzStream.h"
#include "FuzzSupport.h"
#include "platform/MemoryStream.h"
#include "scene/Tree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16)) return 0;
    FuzzStream stream(data, size);
    for (int i = 0; i < 1024 && stream.Remaining() > 0; ++i) {
        const std::uint32_t start = stream.Position();
        std::int16_t species = 0;
        if (!Tree::ReadSpeciesIndex(stream, species) || !IsTreeSpecies(species)) return 0;
        std::unique_ptr<Tree> tree(Tree::FromStream(stream, nullptr, kTreeSpecies[species]));
        if (tree == nullptr) return 0;
        FUZZ_CHECK(stream.Position() - start == Tree::kRecordBytes);
        MemoryStream again;
        tree->WriteState(again);
        again.CutAndRewind();
        FUZZ_CHECK(again.Size() == Tree::kRecordBytes);
        FUZZ_CHECK(std::memcmp(again.Data(), data + start, Tree::kRecordBytes) == 0);
    }
    return 0;
}
