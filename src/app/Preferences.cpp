#include "app/Preferences.h"

#include <cstring>

#include "app/DetailDistance.h"
#include "app/QualityLevel.h"
#include "app/SkillLevel.h"
#include "app/TerrainDetail.h"
#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "os/OsProcess.h"
#include "platform/Environment.h"
#include "platform/Stream.h"

namespace {

constexpr std::int32_t kAtiVendor = 2;

// Quick-battle choices of a new record; all further entries are 0.
constexpr std::int32_t kQuickBattleDefaults[] = {2, 2, 2, 0, 1, 0, 6, 0, 1, 0, 0, 2, 2, 2, 2};

std::int32_t Clamp(std::int32_t value, std::int32_t lo, std::int32_t hi) {
    return value < lo ? lo : (value > hi ? hi : value);
}

// The record's fields as they lie in the file, read one after the other; any
// field past the end of the data marks the record as cut short.
class FieldReader {
public:
    explicit FieldReader(Stream& stream) : stream_(stream) {}
    std::int32_t Byte() {
        std::int8_t value = 0;
        ok_ = stream_.ReadI8(value) && ok_;
        return value;
    }
    bool Flag() { return Byte() != 0; }
    std::int16_t I16() {
        std::int16_t value = 0;
        ok_ = stream_.ReadI16(value) && ok_;
        return value;
    }
    std::uint16_t U16() {
        std::uint16_t value = 0;
        ok_ = stream_.ReadU16(value) && ok_;
        return value;
    }
    std::uint32_t U32() {
        std::uint32_t value = 0;
        ok_ = stream_.ReadU32(value) && ok_;
        return value;
    }
    bool Ok() const { return ok_; }

private:
    Stream& stream_;
    bool ok_ = true;
};

}  // namespace

Preferences::Preferences() {
    pickMode = PickModeFromStored(0);
    std::memcpy(quickBattle, kQuickBattleDefaults, sizeof kQuickBattleDefaults);
}

std::int32_t Preferences::PickModeFromStored(std::int32_t stored) {
    if (gGlVendor != kAtiVendor) return 2;
    return stored == 0 ? 1 : stored;
}

bool Preferences::Read(Stream& stream, bool apply) {
    Preferences read = *this;
    FieldReader in(stream);
    std::int32_t version = 0;
    if (!stream.ReadI32(version)) return false;
    read.skillLevel = in.Byte();
    read.playMode = in.Byte();
    read.toggleW = in.Flag();
    read.iconLevel = in.Byte();
    read.toggleJ = in.Flag();
    read.qualityLevel = in.Byte();
    read.soundOn = in.Flag();
    read.detailDistance = in.Byte();
    read.showFlavorObjects = in.Flag();
    read.multisample = in.Flag();
    read.foliage = in.Flag();
    read.languageCode = in.I16();
    read.verticalSync = in.Flag();
    std::memset(read.quickBattle, 0, sizeof read.quickBattle);
    const std::uint32_t count = in.U16();
    for (std::uint32_t i = 0; i < count && in.Ok(); ++i) {
        const std::uint16_t value = in.U16();
        // Values beyond the 80 this build keeps are read and dropped.
        if (i < static_cast<std::uint32_t>(kQuickBattleCount)) read.quickBattle[i] = value;
    }
    read.pickMode = PickModeFromStored(in.Byte());
    read.highPriority = in.Flag();
    read.toggleP = in.Flag();
    read.blastShake = 2 - in.Byte();
    read.skipIntro = in.Flag();
    read.showOptionalOverlays = in.Byte() == 0;
    read.battleOption = in.U32();
    read.joinPort = in.I16();
    if (!in.Ok()) return false;

    // Older files store the skill level (before version 1) and the icon
    // level (before version 2) one lower.
    if (version < 1) ++read.skillLevel;
    if (version < 2) ++read.iconLevel;
    // Each of these indexes a table later; a damaged file must not reach
    // past one.
    read.skillLevel = Clamp(read.skillLevel, 0, kSkillLevelCount - 1);
    read.playMode = Clamp(read.playMode, 0, 4);
    read.iconLevel = Clamp(read.iconLevel, 0, 2);
    read.qualityLevel = Clamp(read.qualityLevel, 0, kQualityLevelCount - 1);
    read.detailDistance = Clamp(read.detailDistance, 0, kDetailDistanceCount - 1);
    read.blastShake = Clamp(read.blastShake, 0, 2);
    if (read.pickMode != 1 && read.pickMode != 2) read.pickMode = PickModeFromStored(0);

    // The swap byte and the reserved tail; a file that ends before them
    // keeps the sides.
    std::int8_t swap = 0;
    read.swapSides = stream.ReadI8(swap) && swap != 0;
    std::uint8_t address[kJoinAddressBytes] = {};
    if (stream.Remaining() >= kJoinAddressBytes && stream.ReadExact(address, kJoinAddressBytes)) {
        std::memcpy(read.joinAddress, address, kJoinAddressBytes);
    } else {
        std::memset(read.joinAddress, 0, kJoinAddressBytes);
    }
    const std::uint32_t rest = stream.Remaining();
    stream.Seek(static_cast<std::int32_t>(rest < kReservedBytes ? rest : kReservedBytes), 1);
    *this = read;
    if (apply) Apply();
    return true;
}

void Preferences::Write(Stream& stream) const {
    stream.WriteI32(kFileVersion);
    stream.WriteI8(static_cast<std::int8_t>(skillLevel));
    stream.WriteI8(static_cast<std::int8_t>(playMode));
    stream.WriteI8(toggleW ? 1 : 0);
    stream.WriteI8(static_cast<std::int8_t>(iconLevel));
    stream.WriteI8(toggleJ ? 1 : 0);
    stream.WriteI8(static_cast<std::int8_t>(qualityLevel));
    stream.WriteI8(soundOn ? 1 : 0);
    stream.WriteI8(static_cast<std::int8_t>(detailDistance));
    stream.WriteI8(showFlavorObjects ? 1 : 0);
    stream.WriteI8(multisample ? 1 : 0);
    stream.WriteI8(foliage ? 1 : 0);
    stream.WriteI16(languageCode);
    stream.WriteI8(verticalSync ? 1 : 0);
    stream.WriteU16(static_cast<std::uint16_t>(kQuickBattleCount));
    for (const std::int32_t value : quickBattle) stream.WriteU16(static_cast<std::uint16_t>(value));
    stream.WriteI8(static_cast<std::int8_t>(pickMode));
    stream.WriteI8(highPriority ? 1 : 0);
    stream.WriteI8(toggleP ? 1 : 0);
    stream.WriteI8(static_cast<std::int8_t>(2 - blastShake));
    stream.WriteI8(skipIntro ? 1 : 0);
    stream.WriteI8(showOptionalOverlays ? 0 : 1);
    stream.WriteU32(battleOption);
    stream.WriteI16(joinPort);
    stream.WriteI8(swapSides ? 1 : 0);
    for (const std::uint8_t part : joinAddress) stream.WriteU8(part);
    stream.WriteZeros(kReservedBytes);
}

void Preferences::Apply() {
    if (gEnvironment != nullptr) gEnvironment->Sound().SetEnabled(soundOn);
    gTerrainDetailFactor = kDetailDistances[Clamp(detailDistance, 0, kDetailDistanceCount - 1)].terrainDetailFactor;
    OsSetProcessPriority(highPriority);
    SetSwapInterval(verticalSync);
}
