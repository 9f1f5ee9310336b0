// The game-file container: writing scenarios, saved battles and e-mail turn
// files, and reading them back.
//
// Game files come from other players (e-mail turns, downloaded scenarios)
// and from the network peer, so reading trusts nothing in them: the kind
// byte is checked before it indexes the kind table, every length and count
// is checked against what the file still holds, the player block's side,
// play mode and skill must lie in their ranges, a damaged compressed block
// refuses the file, and nothing of the application's state changes until the
// whole file was read (apart from the format version of the header).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "app/GameFileKinds.h"
#include "application/Application.h"
#include "battle/Battle.h"
#include "frontend/Campaign.h"
#include "map/BattleMap.h"
#include "map/LoadProgress.h"
#include "map/MapSection.h"
#include "platform/Crc32.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "platform/Stream.h"
#include "turns/MissionParameters.h"
#include "turns/ScenarioHeader.h"
#include "unit/ForceNode.h"
#include "unit/Nationalities.h"

static_assert(Application::kFileVersion == kGameFileVersion, "one current format version");

namespace {

// Above this much blend-layer data the game state is built in temporary
// files rather than in memory.
constexpr std::uint64_t kLargeMapBlendBytes = 52428800;
constexpr std::uint32_t kGameStateCapacity = 20u << 20;
constexpr std::uint32_t kCompressionWorkCapacity = 16u << 10;
constexpr std::uint32_t kImageCapacity = 64u << 10;
// The load progress categories of reading a game file and of building its
// battle (a scenario's map or a battle in progress), with their steps.
constexpr int kGameFileProgress = 1;
constexpr int kGameFileSteps = 4;
constexpr int kBattleSectionProgress = 3;
constexpr int kBattleSectionSteps = 22;

constexpr std::uint32_t kLeadInFirst = 277;
constexpr std::uint32_t kLeadInLast = 48;
constexpr std::uint32_t kTrailerZeros = 200;
constexpr std::uint32_t kTrailerRandomBase = 50;

// Turn files of this version and later end with a CRC-32.
constexpr std::int32_t kFirstCrcVersion = 11;
// Files of this version and older store the skill level one lower.
constexpr std::int32_t kLastLowSkillVersion = 24;

constexpr std::int32_t kTurnFileFolder = 5;
constexpr std::int32_t kEmailPlayMode = 3;

// floor(u x range) with u a uniform value from two draws.
std::uint32_t UniformCount(std::uint32_t range) {
    const float u = RandomUniform();
    const auto n = static_cast<std::uint32_t>(std::floor(u * static_cast<float>(range)));
    return n < range ? n : range - 1;
}

bool Skip(Stream& stream, std::uint32_t n) {
    if (stream.Remaining() < n) return false;
    stream.Seek(static_cast<std::int32_t>(n), 1);
    return true;
}

// The path of name with the kind's extension inside folder.
FilePath GameFilePath(const FilePath& folder, const std::string& name, std::int32_t kind) {
    std::string file = name + "." + kGameFileKinds[kind].extension;
    FilePath path = folder;
    path.Assign(file, true, false);
    return path;
}

bool WriteAll(Stream& target, const void* bytes, std::uint32_t n) { return n == 0 || target.Write(bytes, n) == n; }

// Streams of the game state: memory streams, or temporary files for maps of
// very large blend-layer data. Null when none can be had.
std::unique_ptr<Stream> MakeWorkStream(bool largeMap, std::uint32_t capacity) {
    if (largeMap) {
        if (gEnvironment == nullptr) return nullptr;
        return std::unique_ptr<Stream>(gEnvironment->CreateTempFile(true));
    }
    auto memory = std::make_unique<MemoryStream>(capacity);
    if (memory->Capacity() < capacity) return nullptr;
    return memory;
}

// False when a memory stream lost its storage (it then transfers nothing).
bool StreamIntact(Stream& stream) {
    const auto* memory = dynamic_cast<const MemoryStream*>(&stream);
    return memory == nullptr || memory->Capacity() != 0;
}

// Appends the game state to image as one compressed block, the same bytes
// Stream::WriteCompressed makes, one coder stage at a time: the run-length
// code goes into the work stream, the state stream is emptied and takes the
// LZ code of it. With temporary files for both, the state is never held in
// memory whole.
bool AppendCompressedState(Stream& image, Stream& state, Stream& work) {
    state.CutAndRewind();
    work.Seek(0, 0);
    work.Truncate();
    work.RleEncodeFrom(state);
    state.Seek(0, 0);
    state.Truncate();
    work.Seek(0, 0);
    state.LzEncodeFrom(work);
    if (!StreamIntact(state) || !StreamIntact(work)) return false;
    const std::uint32_t n = state.Size();
    const std::uint32_t before = image.Size();
    image.WriteU32(n);
    state.Seek(0, 0);
    image.CopyFrom(state, n);
    return image.Size() == before + 4 + n;
}

// Copies the whole image into the file in pieces; false when a write failed.
bool CopyImage(Stream& image, Stream& file) {
    std::vector<std::uint8_t> piece(64 * 1024);
    std::uint32_t left = image.Size();
    image.Seek(0, 0);
    while (left > 0) {
        const std::uint32_t n = std::min<std::uint32_t>(left, static_cast<std::uint32_t>(piece.size()));
        if (image.Read(piece.data(), n) != n || !WriteAll(file, piece.data(), n)) return false;
        left -= n;
    }
    return true;
}

}  // namespace

// ---- filler ----

void Application::WriteFillerLeadIn(Stream& stream) {
    stream.WriteRandomBytes(kLeadInFirst);
    const std::uint32_t n = UniformCount(94);
    stream.WriteU8(static_cast<std::uint8_t>(n));
    stream.WriteRandomBytes(n);
    stream.WriteRandomBytes(kLeadInLast);
}

bool Application::SkipFillerLeadIn(Stream& stream) {
    if (!Skip(stream, kLeadInFirst)) return false;
    std::uint8_t n = 0;
    if (!stream.ReadU8(n)) return false;
    return Skip(stream, n) && Skip(stream, kLeadInLast);
}

void Application::WriteFillerTrailer(Stream& stream) {
    stream.WriteZeros(kTrailerZeros);
    const std::uint32_t m = UniformCount(40);
    stream.WriteRandomBytes(kTrailerRandomBase + m);
}

// ---- header ----

void Application::WriteGameFileHeader(Stream& stream, std::int32_t kind, bool compressed) {
    ::WriteGameFileHeader(stream, kind, kFileVersion, compressed, modulesWord, gCampaign != nullptr);
}

bool Application::ReadGameFileHeader(Stream& stream, const char extension[3], bool* outCompressed,
                                     std::int32_t* outKind) {
    if (!ReadFileSignature(stream)) return false;
    std::uint8_t marker = 0;
    if (!stream.ReadU8(marker) || marker != 1) return false;
    std::int8_t kindByte = 0;
    if (!stream.ReadI8(kindByte)) return false;
    const std::int32_t kind = kindByte;
    if (outKind != nullptr) *outKind = kind;
    // The kind indexes the kind table only once it is known to be a row.
    if (kind < 0 || kind >= kGameFileKindCount) return false;
    if (std::memcmp(kGameFileKinds[kind].extension, extension, 3) != 0) return false;
    std::int16_t version = 0;
    if (!stream.ReadI16(version)) return false;
    fileVersion = version;
    headerVersion = version;
    if (version > kFileVersion) return false;
    std::uint8_t compressed = 0;
    std::uint32_t modules = 0;
    std::uint8_t campaign = 0;
    if (!stream.ReadU8(compressed) || !stream.ReadU32(modules) || !stream.ReadU8(campaign)) return false;
    if (!Skip(stream, 7)) return false;
    if (outCompressed != nullptr) *outCompressed = compressed == 1;
    modulesWord = modules;
    return true;
}

// ---- writing ----

bool Application::WriteGameState(Stream& state, std::int32_t kind) {
    WriteFillerLeadIn(state);
    const bool playerBlock = gBattle == nullptr || gBattle->WorldMode() != 0;
    state.WriteU8(playerBlock ? 1 : 0);
    if (playerBlock) {
        const std::int32_t mode = kind == kTurnFileKind ? kEmailPlayMode : preferences.playMode;
        state.WriteBits(static_cast<std::uint32_t>(localSide), 2);
        state.WriteBits(static_cast<std::uint32_t>(mode), 3);
        state.WriteBits(static_cast<std::uint32_t>(preferences.skillLevel), 2);
        state.FlushBits();
        state.WriteString(sidePasswords[0]);
        state.WriteString(sidePasswords[1]);
        state.WriteU8(static_cast<std::uint8_t>(turnFileState));
    }
    if (pendingScenarioState != nullptr) {
        state.WriteU8(0);
        state.WriteI16(static_cast<std::int16_t>(pendingScenarioVersion));
        pendingScenarioState->Seek(0, 0);
        const std::uint32_t n = pendingScenarioState->Size();
        state.CopyFrom(*pendingScenarioState, n);
    } else if (gBattle != nullptr) {
        state.WriteU8(1);
        gBattle->WriteSection(state);
    } else {
        state.WriteU8(2);
    }
    state.WriteU8(gCampaign != nullptr ? 1 : 0);
    if (gCampaign != nullptr) gCampaign->WriteState(state);
    WriteFillerTrailer(state);
    return true;
}

bool Application::WriteGameFile(const std::string& name, std::int32_t kind, std::int32_t folderIndex,
                                bool compressed, FilePath* outPath) {
    // Only kinds 0 to 4 are containers.
    if (kind < 0 || kind > kCampaignKind || folderIndex < 0 || folderIndex >= kFolderCount) return false;
    if (gEnvironment == nullptr) return false;

    // Above the threshold the game state, the compression's work and the
    // file image are temporary files; below it memory streams.
    const bool largeMap = gBattle != nullptr && gBattleMap != nullptr &&
                          gBattleMap->BlendPlaneBytes() > kLargeMapBlendBytes;
    std::unique_ptr<Stream> state = MakeWorkStream(largeMap, kGameStateCapacity);
    std::unique_ptr<Stream> work = MakeWorkStream(largeMap, kCompressionWorkCapacity);
    // The whole file image is built first; the target is created only once
    // it is complete.
    std::unique_ptr<Stream> image = MakeWorkStream(largeMap, kImageCapacity);
    if (!state || !work || !image) return false;

    WriteGameFileHeader(*image, kind, compressed);

    if (scenarioHeader != nullptr) {
        scenarioHeader->Write(*state);
    } else {
        ScenarioHeader().Write(*state);
    }
    image->WriteBlock(*state);
    state->Seek(0, 0);
    state->Truncate();

    if (storedScenario != nullptr) {
        image->WriteBlock(*storedScenario);
    } else {
        image->WriteU32(0);
    }

    if (!WriteGameState(*state, kind) || !StreamIntact(*state)) return false;
    if (compressed) {
        if (!AppendCompressedState(*image, *state, *work)) return false;
    } else {
        state->CutAndRewind();
        image->WriteU32(state->Size());
        image->AppendRest(*state);
    }
    // Every piece must have reached the image (a memory stream that cannot
    // grow writes less).
    if (!StreamIntact(*image)) return false;

    const FilePath path = GameFilePath(folders[folderIndex], name, kind);
    std::unique_ptr<Stream> file(gEnvironment->CreateStreamFile(path, false, false));
    if (!file) return false;
    const bool written = CopyImage(*image, *file);
    file.reset();
    if (!written) {
        // A full disk or a failing write leaves no partial file behind.
        gEnvironment->RemoveFile(path);
        return false;
    }
    if (outPath != nullptr) *outPath = path;
    return true;
}

bool Application::SaveGame(const std::string& name, std::int32_t kind, bool compressed) {
    return WriteGameFile(name, kind, kind == kSetUpBattleKind ? 2 : 3, compressed, nullptr);
}

bool Application::SaveTurnFile(const std::string& name) {
    if (gEnvironment == nullptr) return false;
    const std::int32_t oldState = turnFileState;
    const std::int32_t oldSide = localSide;
    switch (turnFileState) {
    case 0: turnFileState = 1; break;
    case 1: turnFileState = 2; break;
    case 4: turnFileState = 5; break;
    case 5: turnFileState = 6; break;
    case 6: turnFileState = 7; break;
    default: turnFileState = 3; break;
    }
    // The file carries the receiving player as the local one: with a battle
    // the two players' views, options and sides are swapped around the
    // write (and back after it); without one the local side passes to the
    // other player.
    Battle* const battle = gBattle;
    if (battle != nullptr) {
        battle->SwapPlayerViewSettings();
    } else {
        localSide = localSide == 0 ? 1 : 0;
    }
    auto swapBack = [&]() {
        if (battle != nullptr) battle->SwapPlayerViewSettings();
    };

    // A save that fails does not count as an exchange.
    auto fail = [&]() {
        swapBack();
        turnFileState = oldState;
        localSide = oldSide;
        return false;
    };

    FilePath written;
    if (!WriteGameFile(name + "-TEMP", kTurnFileKind, kTurnFileFolder, true, &written)) return fail();

    bool appended = false;
    {
        std::unique_ptr<Stream> file(gEnvironment->OpenExistingFile(written, false));
        if (file) {
            const std::uint32_t size = file->Size();
            const std::uint32_t crc = StreamCrc32(*file, 0);
            std::uint8_t bytes[4] = {static_cast<std::uint8_t>(crc), static_cast<std::uint8_t>(crc >> 8),
                                     static_cast<std::uint8_t>(crc >> 16), static_cast<std::uint8_t>(crc >> 24)};
            file->Seek(0, 2);
            appended = file->Position() == size && file->Write(bytes, 4) == 4;
        }
    }
    if (!appended) {
        gEnvironment->RemoveFile(written);
        return fail();
    }

    const std::string finalName = name + "." + kGameFileKinds[kTurnFileKind].extension;
    if (!gEnvironment->MovePath(written, finalName, false)) {
        const FilePath target = GameFilePath(folders[kTurnFileFolder], name, kTurnFileKind);
        gEnvironment->RemoveFile(target);
        if (!gEnvironment->MovePath(written, finalName, false)) {
            gEnvironment->RemoveFile(written);
            return fail();
        }
    }
    swapBack();
    return true;
}

// ---- reading ----

bool Application::OpenGameFile(const FilePath& path, MemoryStream& stream, bool* outCompressed,
                               std::int32_t* outKind) {
    if (gEnvironment == nullptr) return false;
    std::unique_ptr<Stream> file(gEnvironment->OpenExistingFile(path, false));
    if (!file) return false;
    const std::uint32_t size = file->Size();
    stream.Seek(0, 0);
    stream.Truncate();
    if (!stream.Reserve(size)) return false;
    stream.CopyFrom(*file, size);
    file.reset();
    if (stream.Size() != size) return false;
    stream.Seek(0, 0);

    char extension[3];
    if (!path.Extension(extension)) return false;
    return CheckGameFileImage(stream, extension, outCompressed, outKind);
}

bool Application::CheckGameFileImage(MemoryStream& stream, const char extension[3], bool* outCompressed,
                                     std::int32_t* outKind) {
    stream.Seek(0, 0);
    std::int32_t kind = -1;
    const bool header = ReadGameFileHeader(stream, extension, outCompressed, &kind);
    if (outKind != nullptr) *outKind = kind;
    if (!header) return false;

    if (kind == kTurnFileKind && fileVersion >= kFirstCrcVersion) {
        const std::uint32_t size = stream.Size();
        if (size < kGameFileHeaderBytes + 4) {
            turnFileDamaged = true;
            return false;
        }
        const std::uint32_t crc = StreamCrc32(stream, 4);
        std::uint32_t stored = 0;
        stream.ReadU32(stored);
        if (crc != stored) {
            turnFileDamaged = true;
            return false;
        }
        // The CRC is not part of the container.
        stream.Seek(-4, 2);
        stream.Truncate();
        stream.Seek(static_cast<std::int32_t>(kGameFileHeaderBytes), 0);
    }
    return true;
}

bool Application::ParseScenarioBlocks(Stream& stream, std::unique_ptr<ScenarioHeader>& header,
                                      std::unique_ptr<MemoryStream>& stored) {
    std::uint32_t length = 0;
    if (!stream.ReadU32(length) || length > stream.Remaining()) return false;
    // The header is read from its own block, so that a record shorter or
    // longer than its block cannot shift what follows.
    MemoryStream block(stream, length);
    if (block.Size() != length) return false;
    header = std::make_unique<ScenarioHeader>();
    if (!header->Read(block, fileVersion, kNationalityCount)) return false;
    if (header->title.empty()) header->title = chosenFile.FileName(false);

    if (!stream.ReadU32(length) || length > stream.Remaining()) return false;
    stored = std::make_unique<MemoryStream>(length);
    if (length != 0) {
        stored->CopyFrom(stream, length);
        if (stored->Size() != length) return false;
    }
    return true;
}

bool Application::ReadScenarioBlocks(Stream& stream) {
    std::unique_ptr<ScenarioHeader> header;
    std::unique_ptr<MemoryStream> stored;
    if (!ParseScenarioBlocks(stream, header, stored)) return false;
    delete scenarioHeader;
    scenarioHeader = header.release();
    delete storedScenario;
    storedScenario = stored.release();
    return true;
}

bool Application::ReadScenarioState(Stream& stream, bool prepared, std::uint64_t mostMapSamples) {
    if (gBattle == nullptr) return false;
    Battle& battle = *gBattle;
    std::uint32_t unused32 = 0;
    std::int16_t unused16 = 0;
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    // The section is read in full and checked, then becomes the battle's
    // map (attaching it hands it to the battle); its origin moves the rest.
    MapData mapData;
    if (!stream.ReadU32(unused32) || LoadMapSection(stream, fileVersion, mapData) != MapSectionResult::kRead) {
        return false;
    }
    // The map is built from blocks of two tiles by two.
    const std::uint64_t mapSamples =
        (std::uint64_t{Terrain::kCellsPerBlock} * static_cast<std::uint64_t>(mapData.evenWidth / 2) + 1) *
        (std::uint64_t{Terrain::kCellsPerBlock} * static_cast<std::uint64_t>(mapData.evenHeight / 2) + 1);
    if (mostMapSamples != 0 && mapSamples > mostMapSamples) return false;
    MapBuildOptions options;
    options.startingBattle = true;
    options.swapSetupZones = preferences.swapSides;
    BattleMap* built = BattleMap::FromMapData(mapData, options).release();
    if (battle.map != built) delete built;
    // The sides' start views come with the map (not moved by its origin);
    // a view that is not a finite eye with a direction keeps the default.
    for (std::int32_t side = 0; side < 2; ++side) {
        const Vector3& eye = mapData.viewpoints[2 * side];
        const Vector3& direction = mapData.viewpoints[2 * side + 1];
        const bool finite = std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z) &&
                            std::isfinite(direction.x) && std::isfinite(direction.y) && std::isfinite(direction.z);
        if (finite && direction.LengthSquared() > 0.0f) battle.startViews[side] = {eye, direction};
    }
    x0 = mapData.originX;
    y0 = mapData.originY;
    if (!stream.ReadU32(unused32) ||
        !battle.ChooseComputerPlans(stream, fileVersion, -x0, -y0, prepared, preferences.swapSides)) {
        return false;
    }
    if (!stream.ReadI16(unused16) || !stream.ReadU32(unused32)) return false;
    // A prepared battle's remaining records are in the current layout.
    if (prepared) fileVersion = kFileVersion;
    if (!stream.ReadU32(unused32) || !stream.ReadU32(unused32)) return false;
    for (std::int32_t side = 0; side < 2; ++side) {
        ForceNodeList list;
        if (ReadForceNodeList(stream, list, fileVersion) != ForceListResult::kOk) return false;
        if (prepared) battle.AssignComputerForcesToPlans(side, list);
        InstantiateForces(side, list);
    }
    if (!battle.ReadReinforcementsAndSetAside(stream)) return false;
    if (!stream.ReadU32(unused32)) return false;
    MissionParameters mission;
    if (!mission.Read(stream, fileVersion, true)) return false;
    mission.OffsetObjectives(-x0, -y0);
    gMissionParameters = std::move(mission);
    return true;
}

bool Application::LoadGameFile(std::int32_t startPhase, std::int32_t* outKind) {
    LoadProgressBeginCategory(kGameFileProgress, kGameFileSteps);
    MemoryStream image;
    bool compressed = false;
    std::int32_t kind = -1;
    bool checked = false;
    if (gCampaign != nullptr) {
        // A campaign's battles come from the campaign, and keep the modules
        // word of the campaign's file.
        const std::uint32_t modules = modulesWord;
        gCampaign->WriteBattleScenario(image);
        checked = CheckGameFileImage(image, kGameFileKinds[kScenarioKind].extension, &compressed, &kind);
        modulesWord = modules;
    } else if (receivedBattleData != nullptr) {
        // Battle data of a game offer or of the quick-battle screen: a scenario.
        std::unique_ptr<MemoryStream> received(receivedBattleData);
        receivedBattleData = nullptr;
        received->Seek(0, 0);
        image.CopyFrom(*received, received->Size());
        checked = CheckGameFileImage(image, kGameFileKinds[kScenarioKind].extension, &compressed, &kind);
    } else {
        checked = OpenGameFile(chosenFile, image, &compressed, &kind);
    }
    if (outKind != nullptr) *outKind = kind;
    if (!checked) return false;
    // On the host of a network game a prepared offer goes out now, after a hello.
    if (network) SendHelloAndOffer();
    if (!ReadGameImage(image, compressed, kind, startPhase)) return false;
    if (loadedCampaignByte && gCampaign == nullptr) CreateCampaign();
    return true;
}

bool Application::LoadGameImage(MemoryStream& image, const char extension[3], std::int32_t startPhase,
                                std::int32_t* outKind, std::uint64_t mostMapSamples) {
    bool compressed = false;
    std::int32_t kind = -1;
    const bool checked = CheckGameFileImage(image, extension, &compressed, &kind);
    if (outKind != nullptr) *outKind = kind;
    return checked && ReadGameImage(image, compressed, kind, startPhase, mostMapSamples);
}

bool Application::ReadGameImage(MemoryStream& image, bool compressed, std::int32_t kind, std::int32_t startPhase,
                                std::uint64_t mostMapSamples) {
    std::unique_ptr<ScenarioHeader> header;
    std::unique_ptr<MemoryStream> stored;
    if (!ParseScenarioBlocks(image, header, stored)) return false;
    LoadProgressStep();

    // The expansion is written into the stream in one piece, which sizes it.
    MemoryStream expanded;
    Stream* state = &image;
    if (compressed) {
        if (!expanded.ReadCompressed(image)) return false;  // a damaged block refuses the file
        expanded.Seek(0, 0);
        state = &expanded;
    } else {
        std::uint32_t length = 0;
        if (!image.ReadU32(length) || length > image.Remaining()) return false;
    }
    LoadProgressStep();
    if (!SkipFillerLeadIn(*state)) return false;

    // The player block, checked before anything of it is taken.
    std::int32_t side = localSide;
    std::int32_t playMode = preferences.playMode;
    std::int32_t skill = preferences.skillLevel;
    std::string passwords[2] = {sidePasswords[0], sidePasswords[1]};
    std::int32_t exchange = turnFileState;
    bool prepared = preparedBattle;
    std::uint8_t playerBlock = 0;
    if (!state->ReadU8(playerBlock)) return false;
    if (playerBlock == 1) {
        if (!state->LoadBits(1)) return false;
        side = static_cast<std::int32_t>(state->ReadBits(2));
        playMode = static_cast<std::int32_t>(state->ReadBits(3));
        skill = static_cast<std::int32_t>(state->ReadBits(2));
        if (fileVersion <= kLastLowSkillVersion) ++skill;
        if (side > 1 || playMode > 4 || skill > 3) return false;
        if (!state->ReadString(passwords[0]) || !state->ReadString(passwords[1])) return false;
        std::uint8_t storedExchange = 0;
        if (!state->ReadU8(storedExchange)) return false;
        if (kind == kTurnFileKind) {
            exchange = storedExchange;
            if (exchange == 7) {
                exchange = 3;
                prepared = true;
            }
        }
    }
    if (kind == kTurnFileKind) playMode = kEmailPlayMode;

    LoadProgressStep();
    std::uint8_t sectionKind = 0;
    if (!state->ReadU8(sectionKind)) return false;
    std::unique_ptr<MemoryStream> pending;
    std::int32_t pendingVersion = kFileVersion;
    // A new battle becomes gBattle as it is made; the one before it comes
    // back when the file is refused and goes when the file was read.
    Battle* const previousBattle = gBattle;
    BattleMap* const previousMap = gBattleMap;
    BattleQueries* const previousQueries = gBattleQueries;
    std::unique_ptr<Battle> battle;
    auto refuse = [&]() {
        battle.reset();
        // The battle read and its map took the current map and queries.
        gBattle = previousBattle;
        gBattleMap = previousMap;
        gBattleQueries = previousQueries;
        return false;
    };
    const std::int32_t savedFileVersion = fileVersion;
    if (sectionKind == 0) {
        std::int16_t version = 0;
        if (!state->ReadI16(version)) return false;
        fileVersion = version;
        pendingVersion = version;
        if (playMode == kEmailPlayMode && exchange != 3 && startPhase != 1) {
            // The e-mail game holds its scenario until both players joined.
            pending = std::make_unique<MemoryStream>();
            for (int i = 0; i < 4; ++i) {
                if (!pending->ReadBlock(*state, true)) {
                    fileVersion = savedFileVersion;
                    return false;
                }
            }
        } else {
            if (playMode == kEmailPlayMode && startPhase != 1) startPhase = side == 1 ? 34 : 28;
            battle = std::make_unique<Battle>(startPhase);
            LoadProgressBeginCategory(kBattleSectionProgress, kBattleSectionSteps);
            if (!ReadScenarioState(*state, prepared, mostMapSamples)) {
                fileVersion = savedFileVersion;
                return refuse();
            }
            if (prepared) battle->AutoDeploy();
        }
    } else if (sectionKind == 1) {
        battle = std::make_unique<Battle>(startPhase);
        LoadProgressBeginCategory(kBattleSectionProgress, kBattleSectionSteps);
        if (!battle->ReadSection(*state, fileVersion, mostMapSamples)) return refuse();
    }
    std::uint8_t campaign = 0;
    state->ReadU8(campaign);

    // The whole file was read: it becomes the application's.
    delete scenarioHeader;
    scenarioHeader = header.release();
    delete storedScenario;
    storedScenario = stored.release();
    storedScenario->Seek(0, 2);
    localSide = side;
    preferences.playMode = playMode;
    preferences.skillLevel = skill;
    sidePasswords[0] = passwords[0];
    sidePasswords[1] = passwords[1];
    turnFileState = exchange;
    preparedBattle = prepared;
    loadedCampaignByte = campaign != 0;
    delete pendingScenarioState;
    pendingScenarioState = pending.release();
    pendingScenarioVersion = pendingVersion;
    if (battle) {
        if (previousBattle != nullptr && previousBattle != battle.get()) {
            gBattle = nullptr;
            delete previousBattle;
        }
        gBattle = battle.release();  // the application deletes it with the battle's end
        RequestTexturePurge();
    }
    return true;
}
