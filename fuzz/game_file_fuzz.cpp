// Game files from outside (e-mail turns, downloaded scenarios, battle data
// of a game offer): the first input byte names the extension the file was
// found under (a row of the kind table), the rest is the file's bytes, read
// as the application reads a chosen file. Whatever the bytes, the reader
// answers without crashing, and a refused file leaves no battle behind.
//
// The file's map is capped at kMostMapSamples: a scenario's window may
// legally span the whole 500 x 500 tile grid, and building its battle map
// (terrain, cells, the routes between tiles) costs with its area far more
// than reading the file, whose map section, battle section and records the
// other targets fuzz on their own.
#include <cstdint>
#include <cstring>

#include "app/GameFileKinds.h"
#include "application/Application.h"
#include "battle/Battle.h"
#include "FuzzSupport.h"
#include "platform/MemoryStream.h"

namespace {

// 4 x 4 blocks of 1 m cells (a window of 8 x 8 tiles), as the map targets.
constexpr std::uint64_t kMostMapSamples = 65 * 65;

Application& TheApplication() {
    // Made once, without an Environment: nothing of the file system or the
    // string tables is touched.
    static Application* application = new Application();
    return *application;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartFromTheSameState();
    if (size < 1 || size > (4u << 20)) return 0;
    Application& app = TheApplication();
    const GameFileKind& kind = kGameFileKinds[data[0] % kGameFileKindCount];
    MemoryStream image(static_cast<std::uint32_t>(size));
    image.Write(data + 1, static_cast<std::uint32_t>(size - 1));

    app.turnFileDamaged = false;
    std::int32_t readKind = -1;
    const bool loaded = app.LoadGameImage(image, kind.extension, 0, &readKind, kMostMapSamples);
    if (!loaded) FUZZ_CHECK(gBattle == nullptr);
    if (loaded) {
        FUZZ_CHECK(readKind >= 0 && readKind < kGameFileKindCount);
        FUZZ_CHECK(std::memcmp(kGameFileKinds[readKind].extension, kind.extension, 3) == 0);
        FUZZ_CHECK(app.localSide == 0 || app.localSide == 1);
        FUZZ_CHECK(app.preferences.playMode >= 0 && app.preferences.playMode <= 4);
        FUZZ_CHECK(app.preferences.skillLevel >= 0 && app.preferences.skillLevel <= 3);
    }
    delete gBattle;
    return 0;
}
