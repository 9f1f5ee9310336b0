// Compressed blocks from outside: the input taken as a block (length field,
// LZ stream, run-length stream) by ExpandBytes and by Stream::ReadCompressed,
// which must agree; the run-length stage on its own; and the input taken as
// data, which must come back unchanged through CompressBytes and ExpandBytes.
//
// The writer is the program's own and reads no outside input, but its match
// search costs more per byte than all the reading: it is given the first
// kCompressBytes of the input only (the same cap as the recompression of an
// expanded block), so that the readers keep the fuzzer's time.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "platform/Compression.h"
#include "platform/MemoryStream.h"
#include "platform/RunLengthCoder.h"
#include "platform/Stream.h"

namespace {

// The expansion the target lets a block reach. Blocks may legally expand to
// 384 MB; running each of those for the fuzzer would only slow it down, and
// the cap itself is what is tried here (a block over it must stop there).
constexpr std::size_t kExpansionBudget = std::size_t{1} << 20;
// Expansions up to this size are compressed again and must expand to the same bytes.
constexpr std::size_t kRecompressBytes = 8 * 1024;
// The bytes of the input that are compressed as data.
constexpr std::size_t kCompressBytes = kRecompressBytes;

void ExpandBlock(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> out;
    std::size_t consumed = 0;
    const ExpandResult result = ExpandBytes(data, size, out, &consumed, kExpansionBudget);
    FUZZ_CHECK(out.size() <= kExpansionBudget);
    FUZZ_CHECK(consumed <= size);
    // A damaged block can also stop at the budget while its first fault is
    // reported: the full cap would take it further.
    if (result == ExpandResult::kTooLarge || out.size() == kExpansionBudget) return;

    // The stream form reads the same block and gives the same bytes, also
    // when the block is damaged.
    MemoryStream source(static_cast<std::uint32_t>(size));
    source.Write(data, static_cast<std::uint32_t>(size));
    source.Seek(0, 0);
    MemoryStream expanded;
    const bool whole = expanded.ReadCompressed(source);
    FUZZ_CHECK(whole == (result == ExpandResult::kOk));
    FUZZ_CHECK(expanded.Size() == out.size());
    FUZZ_CHECK(expanded.Position() == 0);
    if (!out.empty()) {
        FUZZ_CHECK(std::memcmp(expanded.Data(), out.data(), out.size()) == 0);
    }
    if (result == ExpandResult::kOk) FUZZ_CHECK(source.Position() == consumed);

    if (result == ExpandResult::kOk && out.size() <= kRecompressBytes) {
        std::vector<std::uint8_t> block;
        FUZZ_CHECK(CompressBytes(out.data(), out.size(), block));
        std::vector<std::uint8_t> again;
        FUZZ_CHECK(ExpandBytes(block.data(), block.size(), again) == ExpandResult::kOk);
        FUZZ_CHECK(again == out);
    }
}

void ExpandRunLengths(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> out;
    RunLengthDecode(data, size, out, kExpansionBudget);
    FUZZ_CHECK(out.size() <= kExpansionBudget);
}

void CompressData(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> block;
    FUZZ_CHECK(CompressBytes(data, size, block));
    std::vector<std::uint8_t> out;
    std::size_t consumed = 0;
    FUZZ_CHECK(ExpandBytes(block.data(), block.size(), out, &consumed) == ExpandResult::kOk);
    FUZZ_CHECK(consumed == block.size());
    FUZZ_CHECK(out.size() == size && (size == 0 || std::memcmp(out.data(), data, size) == 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    ExpandBlock(data, size);
    ExpandRunLengths(data, size);
    CompressData(data, std::min(size, kCompressBytes));
    return 0;
}
