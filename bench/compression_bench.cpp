// Throughput of the compressed-block coder and of CRC-32, each beside zlib on
// the same buffers: deflate level 6 against CompressBytes, inflate against
// ExpandBytes, zlib's crc32 against Crc32Bytes.
//
// Counters: bytes_per_second is over the uncompressed size in every case;
// "ratio" is the compressed size over the uncompressed size; "goal_mb_s"
// beside CompressBytes is deflate 6's speed on the same data in that run.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Compression.h"
#include "platform/Crc32.h"
#include "platform/Random.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
// 4u << 20 is 4,194,304 bytes. Both generators return exactly this many, which also fits the uLong
// and uInt casts made for zlib below.
constexpr std::size_t kBufferSize = 4u << 20;

// Appends the object's raw bytes in the host's byte order, with no conversion. p must not point
// into out, because the insert may reallocate the storage being read.
void Append(Bytes& out, const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    out.insert(out.end(), b, b + n);
}

// Saved-game-like data: unit records with ids, flags and float positions;
// height-field floats; string-table text; cleared areas.
Bytes MixedData() {
    // The bytes follow from this constant seed and from the order of the draws below. Adding,
    // removing or reordering a draw changes the data, so ratios and speeds no longer compare with
    // earlier results.
    SeedRandom(20061);
    Bytes out;
    const char* lines[] = {"The bridge at the river must be held until the relief column arrives.",
                           "Rifle squad",
                           "Anti-tank gun",
                           "Forward observer",
                           "Supply truck",
                           "<E>Move here",
                           "hill 112",
                           "Objective taken",
                           "Ammunition low",
                           "Under fire"};
    // The size is tested only between chunks, so the last chunk may run past kBufferSize; the
    // resize after the loop cuts it off, possibly in mid-record.
    while (out.size() < kBufferSize) {
        const int kind = RandomDraw() % 4;
        if (kind == 0) {
            // A batch of unit records (40 bytes each).
            const int count = 20 + RandomDraw() % 40;
            for (int i = 0; i < count; ++i) {
                // out grows by one 40-byte record per pass while i also rises, so ids within a
                // batch step by two: starting at 400 bytes, the first id is 10 + 0 = 10 and the
                // next is 11 + 1 = 12.
                const std::uint32_t id = static_cast<std::uint32_t>(out.size() / 40 + i);
                const std::uint16_t type = static_cast<std::uint16_t>(RandomDraw() % 12);
                const std::uint16_t flags =
                    static_cast<std::uint16_t>(RandomDraw() % 4 == 0 ? 0x0101 : 0x0001);
                const float x = static_cast<float>(RandomDraw() % 4096) * 0.5f;
                const float y = static_cast<float>(RandomDraw() % 4096) * 0.5f;
                const float z = 12.5f;
                const float heading = static_cast<float>(RandomDraw() % 360);
                const std::uint8_t state[12] = {3, 0, 0, 100, 100, 0, 0, 0, 1, 0, 0, 0};
                // Fields are appended one by one, so no struct padding gets in: 4 + 2 + 2 + 4 + 4
                // + 4 + 4 + 12 + 4 = 40 bytes. The division by 40 in the id depends on this total.
                Append(out, &id, 4);
                Append(out, &type, 2);
                Append(out, &flags, 2);
                Append(out, &x, 4);
                Append(out, &y, 4);
                Append(out, &z, 4);
                Append(out, &heading, 4);
                Append(out, state, 12);
                const std::uint32_t pad = 0;
                Append(out, &pad, 4);
            }
        } else if (kind == 1) {
            // A strip of a smooth height field.
            float h = static_cast<float>(RandomDraw() % 100);
            for (int i = 0; i < 1024; ++i) {
                // A signed, non-negative draw gives a step from -4 to 4 eighths, so neighbouring
                // heights differ by at most 0.5.
                h += static_cast<float>(RandomDraw() % 9 - 4) * 0.125f;
                Append(out, &h, 4);
            }
        } else if (kind == 2) {
            // String-table text.
            const int count = 10 + RandomDraw() % 30;
            for (int i = 0; i < count; ++i) {
                // The modulus must match the number of entries in lines; a larger one would read
                // past the array.
                const std::string line = lines[RandomDraw() % 10];
                // Each string is stored as a 2-byte length and then its characters, without a
                // terminator: "Rifle squad" takes 2 + 11 = 13 bytes.
                const std::uint16_t n = static_cast<std::uint16_t>(line.size());
                Append(out, &n, 2);
                Append(out, line.data(), line.size());
            }
        } else {
            // A cleared area.
            out.insert(out.end(), static_cast<std::size_t>(256 + RandomDraw() % 2048), 0);
        }
    }
    out.resize(kBufferSize);
    ResetRandom();
    return out;
}

Bytes RandomData() {
    SeedRandom(99);
    Bytes out(kBufferSize);
    // The cast keeps only the low 8 bits of each draw.
    for (auto& b : out) b = static_cast<std::uint8_t>(RandomDraw());
    ResetRandom();
    return out;
}

// Both buffers are built on the first call, whichever one is asked for, and then live until the
// program ends, so the returned reference stays valid. Callers fetch the data before their timed
// loop, which keeps that setup out of the measurement. Any value other than 0 selects the random
// buffer.
const Bytes& Data(int which) {
    static const Bytes mixed = MixedData();
    static const Bytes random = RandomData();
    return which == 0 ? mixed : random;
}

// Must map which the same way as Data, or results would carry the wrong name.
const char* Label(int which) { return which == 0 ? "mixed" : "random"; }

// Call after the timed loop, when state.iterations() is the number of passes made. 100 passes over
// 4,194,304 bytes report 419,430,400 bytes processed; a compressed size of 1,048,576 gives a ratio
// of 0.25.
void Finish(benchmark::State& state, std::size_t original, std::size_t compressed, int which) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(original));
    state.counters["ratio"] = static_cast<double>(compressed) / static_cast<double>(original);
    state.SetLabel(Label(which));
}

// Deflate level 6's speed on data, in MB/s of data: the best of three runs.
double Deflate6MbPerSecond(const Bytes& data) {
    // compressBound gives the worst-case output size, so even incompressible data fits.
    Bytes packed(compressBound(static_cast<uLong>(data.size())));
    double best = 0.0;
    for (int run = 0; run < 3; ++run) {
        // compress2 reads this as the capacity and overwrites it with the compressed size, so it
        // is set again for each run.
        uLongf packedSize = static_cast<uLongf>(packed.size());
        const auto start = std::chrono::steady_clock::now();
        compress2(packed.data(), &packedSize, data.data(), static_cast<uLong>(data.size()), 6);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Units are decimal megabytes: 4,194,304 bytes in 0.1 s is about 41.9 MB/s. Taking the
        // maximum discards runs slowed by other activity on the machine.
        best = std::max(best, static_cast<double>(data.size()) / 1e6 / s);
    }
    return best;
}

// Only the loop over state is timed. The deflate reference speed is measured after it, so it adds
// to the total running time but not to the reported time.
void BM_Compress(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const Bytes& data = Data(which);
    Bytes block;
    for (auto _ : state) {
        // clear() keeps the capacity, so later passes can reuse the storage grown by the first.
        block.clear();
        CompressBytes(data.data(), data.size(), block);
        benchmark::DoNotOptimize(block.data());
    }
    Finish(state, data.size(), block.size(), which);
    // The goal: at least deflate 6's speed on the same data, measured here.
    state.counters["goal_mb_s"] = Deflate6MbPerSecond(data);
}

void BM_Expand(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const Bytes& data = Data(which);
    Bytes block;
    // Compressed once, outside the timed loop, so only expansion is measured.
    CompressBytes(data.data(), data.size(), block);
    Bytes out;
    for (auto _ : state) {
        out.clear();
        if (ExpandBytes(block.data(), block.size(), out) != ExpandResult::kOk || out.size() != data.size()) {
            state.SkipWithError("block did not expand to the data");
            // SkipWithError does not leave the loop by itself, so the break is needed.
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    Finish(state, data.size(), block.size(), which);
}

void BM_ZlibDeflate6(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const Bytes& data = Data(which);
    Bytes packed(compressBound(static_cast<uLong>(data.size())));
    // Declared outside the loop because Finish needs the size left by the last pass.
    uLongf packedSize = 0;
    for (auto _ : state) {
        packedSize = static_cast<uLongf>(packed.size());
        compress2(packed.data(), &packedSize, data.data(), static_cast<uLong>(data.size()), 6);
        benchmark::DoNotOptimize(packed.data());
    }
    Finish(state, data.size(), packedSize, which);
}

void BM_ZlibInflate(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const Bytes& data = Data(which);
    Bytes packed(compressBound(static_cast<uLong>(data.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress2(packed.data(), &packedSize, data.data(), static_cast<uLong>(data.size()), 6);
    // uncompress does not grow its output, so the buffer is given the full original size up front.
    Bytes out(data.size());
    for (auto _ : state) {
        // In and out parameter: capacity before the call, bytes written after it, hence the reset
        // on each pass.
        uLongf outSize = static_cast<uLongf>(out.size());
        if (uncompress(out.data(), &outSize, packed.data(), packedSize) != Z_OK || outSize != data.size()) {
            state.SkipWithError("inflate failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    Finish(state, data.size(), packedSize, which);
}

// A checksum has no compressed size, so this sets the byte count and label itself instead of
// calling Finish, and reports no ratio.
void BM_Crc32(benchmark::State& state) {
    const Bytes& data = Data(static_cast<int>(state.range(0)));
    // Handing the result to DoNotOptimize keeps the compiler from dropping a call whose value is
    // otherwise unused.
    for (auto _ : state) benchmark::DoNotOptimize(Crc32Bytes(data.data(), data.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(data.size()));
    state.SetLabel(Label(static_cast<int>(state.range(0))));
}

void BM_ZlibCrc32(benchmark::State& state) {
    const Bytes& data = Data(static_cast<int>(state.range(0)));
    // 0 is zlib's starting value for a new CRC; the whole buffer goes through in one call.
    for (auto _ : state) benchmark::DoNotOptimize(crc32(0L, data.data(), static_cast<uInt>(data.size())));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(data.size()));
    state.SetLabel(Label(static_cast<int>(state.range(0))));
}

// Argument 0: the mixed game-like buffer, 1: random bytes (4 MB each).
BENCHMARK(BM_Compress)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ZlibDeflate6)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// Without MinTime the library's default minimum running time applies. Each Arg registers a
// separate run, and Unit affects only how times are shown.
BENCHMARK(BM_Expand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crc32)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZlibCrc32)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main, which runs the benchmarks that the macros above registered during static
// initialization.
BENCHMARK_MAIN();
