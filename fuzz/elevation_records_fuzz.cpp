// The elevation records of a map window as a scenario file holds them, for a
// window and format version the input chooses: every read either refuses the
// records or takes them all, and a window read is written back to the same
// bytes and reads again to the same grid.
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "map/ElevationGrid.h"
#include "platform/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 7 || size > (1u << 20)) return 0;
    FuzzInput in(data, 7);
    const std::int32_t version = (in.U8() & 1) != 0 ? 52 : 34;
    TileWindow window;
    window.x0 = in.U16() % ElevationGrid::kSide;
    window.y0 = in.U16() % ElevationGrid::kSide;
    window.w = 1 + in.U8() % 16;
    window.h = 1 + in.U8() % 16;
    MemoryStream stream(static_cast<std::uint32_t>(size - 7));
    stream.Write(data + 7, static_cast<std::uint32_t>(size - 7));
    stream.Seek(0, 0);

    auto grid = std::make_unique<ElevationGrid>();
    const bool read = grid->Read(stream, window, version);
    if (!IsElevationWindow(window)) {
        FUZZ_CHECK(!read);
        return 0;
    }
    if (!read) {
        FUZZ_CHECK(grid->ControlPoints().empty());
        FUZZ_CHECK(grid->At(window.x0, window.y0)->elevation == ElevationSample::kDefaultElevation);
        return 0;
    }
    if (version < ElevationGrid::kFirstRecordVersion) {
        grid->RebuildAll(window);
        return 0;
    }
    MemoryStream written;
    grid->Write(written, window);
    written.Seek(0, 0);
    auto copy = std::make_unique<ElevationGrid>();
    FUZZ_CHECK(copy->Read(written, window, version));
    FUZZ_CHECK(written.Remaining() == 0);
    FUZZ_CHECK(copy->ControlPoints() == grid->ControlPoints());
    for (std::int32_t x = window.x0; x < window.x0 + window.w; ++x) {
        for (std::int32_t y = window.y0; y < window.y0 + window.h; ++y) {
            FUZZ_CHECK(copy->At(x, y)->elevation == grid->At(x, y)->elevation);
        }
    }
    return 0;
}
