// Writes the seed inputs of the fuzz targets, made with the program's own
// writers where it has them: fuzz_seed_maker <corpus folder> writes
// <folder>/<target>/seed-<what>. The seeds in the repository were made with
// it; run it again after a format changes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "../../tests/support/TestEvents.h"
#include "ai/AiGroup.h"
#include "ai/AiPlanRecords.h"
#include "app/GameFileKinds.h"
#include "app/ui/DropDownList.h"
#include "app/ui/TextField.h"
#include "app/ui/Widget.h"
#include "application/Application.h"
#include "application/GameEventKinds.h"
#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "battle/LaunchRecord.h"
#include "battle/MapPoint.h"
#include "battle/OrderTaker.h"
#include "battle/ReinforcementRecords.h"
#include "combat/Aircraft.h"
#include "editor/EditorMissionPanel.h"
#include "combat/ArtilleryBattery.h"
#include "combat/BattleEffectEvents.h"
#include "combat/EffectSpriteEvents.h"
#include "combat/ExplosiveCharge.h"
#include "combat/FlavorObject.h"
#include "combat/Ied.h"
#include "combat/MapLabel.h"
#include "combat/Minefield.h"
#include "combat/Projectile.h"
#include "combat/ProjectileEvents.h"
#include "combat/RubbleEvents.h"
#include "combat/SmokeColumn.h"
#include "combat/SmokeEffect.h"
#include "combat/SupportStateEvents.h"
#include "gfx/AffineMatrix.h"
#include "gfx/AxisBox.h"
#include "gfx/BmpDecoder.h"
#include "gfx/BmpWriter.h"
#include "gfx/Image.h"
#include "gfx/OrientedBox.h"
#include "gfx/Quaternion.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/EditorStructure.h"
#include "map/ElevationGrid.h"
#include "map/FlavorPlacement.h"
#include "map/MapLocation.h"
#include "map/MapSectionBuilder.h"
#include "map/StandingPosition.h"
#include "map/Terrain.h"
#include "map/WallSegment.h"
#include "model/Animation.h"
#include "model/FigureMotion.h"
#include "model/RigidMesh.h"
#include "model/SkinnedMesh.h"
#include "model/WorldObject.h"
#include "platform/ArchiveWriter.h"
#include "platform/Compression.h"
#include "platform/Haval.h"
#include "platform/MemoryStream.h"
#include "platform/PasswordHash.h"
#include "platform/Random.h"
#include "platform/StringTableWriter.h"
#include "platform/Vector3.h"
#include "platform/WavWriter.h"
#include "scene/MapObjects.h"
#include "scene/Tree.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierEvents.h"
#include "soldier/SoldierItemEvents.h"
#include "soldier/SoldierObjectiveEvent.h"
#include "soldier/SoldierStatusIconEvent.h"
#include "soldier/SoldierTeamEvent.h"
#include "support/FakeBattleHost.h"
#include "turns/BattleObjectLists.h"
#include "turns/BattleResult.h"
#include "turns/Briefing.h"
#include "turns/BuildingEvents.h"
#include "turns/EventLog.h"
#include "turns/MapEvents.h"
#include "turns/MissionParameters.h"
#include "turns/ObjectListRecords.h"
#include "turns/ScenarioHeader.h"
#include "unit/ForceNode.h"
#include "unit/FormationNode.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/TeamContactEvents.h"
#include "unit/UnitEvents.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/EquipmentItem.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/Gun.h"
#include "vehicle/ItemRecords.h"
#include "vehicle/Launcher.h"
#include "vehicle/Mortar.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleMotionEvents.h"
#include "vehicle/VehicleStateEvents.h"
#include "vehicle/WeaponEvents.h"

#include "support/RecordCombatant.h"
#include "support/ScenarioStateBlocks.h"
#include "support/TurnTestWorld.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::filesystem::path gRoot;
int gWritten = 0;

void Save(const std::string& target, const std::string& what, const Bytes& bytes) {
    const std::filesystem::path folder = gRoot / target;
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / ("seed-" + what), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s/%s\n", target.c_str(), what.c_str());
        std::exit(1);
    }
    ++gWritten;
}

void Save(const std::string& target, const std::string& what, const std::string& text) {
    Save(target, what, Bytes(text.begin(), text.end()));
}

Bytes Content(MemoryStream& stream) {
    stream.CutAndRewind();
    return Bytes(stream.Data(), stream.Data() + stream.Size());
}

// Deterministic filler bytes.
Bytes Pattern(std::size_t n, std::uint32_t seed) {
    Bytes bytes(n);
    for (auto& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(seed >> 24);
    }
    return bytes;
}

// ---- network messages: a side state for the formation nodes of the
// target's world (node 2 is the joiner's), to a host waiting in row 41 ----

void NetworkSideStateSeeds() {
    ClearIdRegistries();
    FormationNode hosts;
    FormationNode joiners;
    hosts.identity.side = 0;
    joiners.identity.side = 1;
    MemoryStream state(256);
    state.WriteI16(0);  // IEDs
    state.WriteI16(1);
    joiners.WriteState(state);
    for (int group = 2; group < 13; ++group) state.WriteI16(0);
    state.CutAndRewind();
    MemoryStream packed(256);
    if (!packed.WriteCompressed(state)) std::exit(1);
    const Bytes block = Content(packed);
    Bytes seed = {0x07, 7, 0};
    const auto length = static_cast<std::uint32_t>(block.size());
    for (int i = 0; i < 4; ++i) seed.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    seed.insert(seed.end(), block.begin(), block.end());
    Save("network_messages", "host-side-state", seed);
    ClearIdRegistries();
    // A host in battle gets a chat text longer than the chat line holds,
    // which the game view's log cuts before it breaks it into lines.
    const std::string text(200, 'w');
    Bytes chat = {0x03, 4, 0};
    const auto chatLength = static_cast<std::uint32_t>(text.size() + 2);
    for (int i = 0; i < 4; ++i) chat.push_back(static_cast<std::uint8_t>(chatLength >> (8 * i)));
    chat.push_back(static_cast<std::uint8_t>(text.size()));
    chat.push_back(static_cast<std::uint8_t>(text.size() >> 8));
    chat.insert(chat.end(), text.begin(), text.end());
    Save("network_messages", "host-long-chat", chat);
}

// The joiner's IED and support orders to a host (its IED 2 and battery 2),
// and a side state of the joiner's battery.
void NetworkSupportSeeds() {
    ClearIdRegistries();
    auto frame = [](Bytes& seed, int kind, const Bytes& payload) {
        seed.push_back(static_cast<std::uint8_t>(kind));
        seed.push_back(0);
        const auto length = static_cast<std::uint32_t>(payload.size());
        for (int i = 0; i < 4; ++i) seed.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
        seed.insert(seed.end(), payload.begin(), payload.end());
    };
    ArtilleryBattery hosts;
    ArtilleryBattery joiners;
    hosts.identity.side = 0;
    joiners.identity.side = 1;
    MemoryStream order(64);
    order.WriteI16(static_cast<std::int16_t>(joiners.Id()));
    SupportRequest request;
    request.spotterId = 2;  // the joiner's first team
    request.tubesFiring = 2;
    request.kind = 1;
    request.length = 20;
    request.target.ref.kind = TargetRef::kLocation;
    request.target.ref.locationIndex = 3;
    request.target.shape = SupportTarget::kArea;
    request.target.extent = 30;
    request.Write(order);
    Bytes orders = {0x03};
    frame(orders, 20, Bytes{2, 0});
    frame(orders, 35, Content(order));
    Save("network_messages", "host-support-orders", orders);

    // A side state of the thirteen groups holding one record in the given
    // group, to a host waiting for it.
    const auto sideStateWith = [&frame](int holding, const std::function<void(Stream&)>& record) {
        MemoryStream state(256);
        for (int group = 0; group < 13; ++group) {
            state.WriteI16(group == holding ? 1 : 0);
            if (group == holding) record(state);
        }
        state.CutAndRewind();
        MemoryStream packed(256);
        if (!packed.WriteCompressed(state)) std::exit(1);
        Bytes seed = {0x07};
        frame(seed, 7, Content(packed));
        return seed;
    };
    joiners.ammo.Add(88, 10);
    Save("network_messages", "host-battery-side-state",
         sideStateWith(8, [&joiners](Stream& s) { joiners.WriteStateMessage(s); }));
    ClearIdRegistries();

    // A side state of the joiner's vehicle (vehicle 2), moved and damaged.
    Vehicle hostsVehicle;
    Vehicle joinersVehicle;
    joinersVehicle.identity.side = 1;
    joinersVehicle.position = Vector3{12.0f, 14.0f, 0.0f};
    joinersVehicle.speedFactor = 0.5f;
    joinersVehicle.cargoAmmo.Add(19, 40);
    Save("network_messages", "host-vehicle-side-state",
         sideStateWith(7, [&joinersVehicle](Stream& s) { joinersVehicle.WriteSnapshot(s); }));
    ClearIdRegistries();
}

// The joiner's transport and squad orders to a host: its team 11 leaves
// vehicle 4 and unloads it, the vehicle unloads, and its squad 10 is split
// and disbanded.
void NetworkTransportSeeds() {
    auto frame = [](Bytes& seed, int kind, const Bytes& payload) {
        seed.push_back(static_cast<std::uint8_t>(kind));
        seed.push_back(0);
        const auto length = static_cast<std::uint32_t>(payload.size());
        for (int i = 0; i < 4; ++i) seed.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
        seed.insert(seed.end(), payload.begin(), payload.end());
    };
    Bytes orders = {0x03};
    frame(orders, 28, Bytes{11, 0, 4, 0, 1});
    frame(orders, 27, Bytes{4, 0, 0});
    frame(orders, 34, Bytes{10, 0, 0});
    Save("network_messages", "host-transport-orders", orders);
    Bytes disband = {0x03};
    frame(disband, 33, Bytes{10, 0});
    frame(disband, 34, Bytes{10, 0, 1});
    Save("network_messages", "host-disband-orders", disband);
}

// ---- stream encodings: operation codes followed by their data ----

void StreamSeeds() {
    {
        MemoryStream s;
        s.WriteU8(0);
        s.WriteString("a string of the program");
        s.WriteU8(1);
        s.WriteStringList({"one", "", "three"});
        s.WriteU8(0);
        s.WriteString(std::string(300, 'x'));
        Save("stream_encodings", "strings-and-lists", Content(s));
    }
    {
        MemoryStream inner;
        inner.WriteString("inside a block");
        inner.WriteU32(7);
        MemoryStream s;
        s.WriteU8(2);
        s.WriteU8(1);
        s.WriteBlock(inner);
        s.WriteU8(2);
        s.WriteU8(0);
        MemoryStream empty;
        s.WriteBlock(empty);
        s.WriteU8(6);
        s.WriteU16(5);
        s.WriteString("rest");
        Save("stream_encodings", "blocks", Content(s));
    }
    {
        MemoryStream group;
        group.WriteBits(5, 3);
        group.WriteBits(0x3FF, 10);
        group.WriteQuantized(0.25f, 0.0f, 1.0f, 10);
        group.WriteBits(0xDEADBEEF, 32);
        group.FlushBits();
        const Bytes bits = Content(group);
        MemoryStream s;
        s.WriteU8(3);
        s.WriteU16(static_cast<std::uint16_t>(bits.size()));
        s.Write(bits.data(), static_cast<std::uint32_t>(bits.size()));
        s.WriteU8(4);  // fields
        for (int width : {3, 10, 10, 32}) s.WriteU8(static_cast<std::uint8_t>(width));
        s.WriteU8(4);
        s.WriteFloat(-10.0f);
        s.WriteFloat(10.0f);
        s.WriteU8(12);
        Save("stream_encodings", "bit-group-and-quantised", Content(s));
    }
    {
        MemoryStream s;
        for (int kind = 0; kind < 8; ++kind) {
            s.WriteU8(5);
            s.WriteU8(static_cast<std::uint8_t>(kind));
            s.WriteI32(-12345678);
        }
        s.WriteU8(7);
        s.WriteI32(-4);
        s.WriteU8(2);
        s.WriteU8(0);
        s.WriteString("after a seek from the end");
        Save("stream_encodings", "integers-and-seeks", Content(s));
    }
    {
        // Lengths that claim more than the stream holds.
        MemoryStream s;
        s.WriteU8(1);
        s.WriteU32(0x7FFFFFFF);
        s.WriteU8(2);
        s.WriteU8(1);
        s.WriteU32(0xFFFFFFF0u);
        s.WriteU8(0);
        s.WriteU16(65535);
        s.WriteString("short");
        Save("stream_encodings", "lengths-past-the-end", Content(s));
    }
}

// ---- compressed blocks ----

void CompressedSeeds() {
    auto save = [](const std::string& what, const Bytes& data) {
        Bytes block;
        if (!CompressBytes(data.data(), data.size(), block)) std::exit(1);
        Save("compressed_block", what, block);
        return block;
    };
    save("empty", {});
    save("one-byte", {'a'});
    save("zeros", Bytes(2000, 0));
    const std::string text =
        "The compressed block carries game-state blocks, side states and large event batches; "
        "the compressed block carries game-state blocks again and again.";
    save("text", Bytes(text.begin(), text.end()));
    save("random", Pattern(1500, 7));
    Bytes runs;
    for (int i = 0; i < 64; ++i) runs.insert(runs.end(), static_cast<std::size_t>(i % 9 + 1), static_cast<std::uint8_t>(i * 37));
    save("short-runs", runs);
    Bytes everyValue;
    for (int i = 0; i < 512; ++i) everyValue.push_back(static_cast<std::uint8_t>(i));
    save("every-byte-value", everyValue);
    Bytes cut = save("cut-source", Bytes(text.begin(), text.end()));
    cut.resize(cut.size() / 2);
    Save("compressed_block", "cut-short", cut);
    Bytes damaged = save("damaged-source", Pattern(300, 3));
    for (std::size_t i = 8; i < damaged.size(); i += 11) damaged[i] ^= 0x5A;
    Save("compressed_block", "damaged", damaged);
}

// ---- archives ----

void ArchiveSeeds() {
    auto save = [](const std::string& what, const ArchiveWriter& writer) {
        MemoryStream s;
        if (!writer.WriteTo(s)) std::exit(1);
        Bytes bytes = Content(s);
        Save("archive_directory", what, bytes);
        return bytes;
    };
    save("no-members", ArchiveWriter());
    ArchiveWriter one;
    one.Add("strings.txt", "k\r\n<E>text\r\n");
    save("one-member", one);
    ArchiveWriter several;
    several.Add("a.bmp", Pattern(40, 1));
    several.Add("empty.wav", std::string_view());
    several.Add("hotkeys.txt", "x\r\n<E>y\r\n");
    Bytes bytes = save("three-members", several);
    // The count raised past what the directory holds.
    bytes[4] = 0x40;
    Save("archive_directory", "count-too-large", bytes);
    // The first member's offset pointed into the directory.
    Bytes inside = save("inside-source", several);
    inside[8] = 9;
    inside[9] = inside[10] = inside[11] = 0;
    Save("archive_directory", "member-inside-directory", inside);
}

// ---- string tables ----

void StringTableSeeds() {
    StringTableWriter writer;
    writer.Comment("the menu");
    writer.BeginEntry("main menu");
    writer.AddLine("Start");
    writer.AddTranslation("D", "Anfang");
    writer.AddTranslation("FR", "Debut");
    writer.AddLine("");
    writer.AddLine("Quit");
    writer.BeginEntry("unit_name 2");
    writer.AddLine("Rifle squad");
    Save("string_table_text", "written", writer.Text());
    Save("string_table_text", "comments",
         "// first\na\n<E>x\n/* one\nmore */ b // the key\n<E>y\n<D>ypsilon\n"
         "k /* c */ // d\n<E>a // b /* c\n<D>d /* e */\n");
    Save("string_table_text", "line-ends", "k\r<E>one\r\n<E>two\n<DE>zwei\r\ncommand keys direct   <E>Go\n");
    Save("string_table_text", "syntax-error", "key\n<E>x\n<D>\nother\n<E>y\n");
    Save("string_table_text", "unclosed-comment", "k\n<E>x\n/* never closed\n<E>y\n");
    Save("string_table_text", "high-bytes", "caf\xe9 menu\n<E>Caf\xe9\n<FR>\xc7\xe0 et l\xe0\n");
}

// ---- BMP images ----

void Put16(Bytes& f, std::size_t at, std::uint32_t v) {
    f[at] = static_cast<std::uint8_t>(v);
    f[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Bytes& f, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A BMP with a palette (or none) and the given pixel data, as paint
// programs write the depths the program's writer does not.
Bytes HandBmp(std::int32_t width, std::int32_t height, int bits, std::uint32_t compression,
              const std::vector<std::uint32_t>& palette, const Bytes& data) {
    Bytes f(kBmpHeaderBytes, 0);
    f[0] = 'B';
    f[1] = 'M';
    for (std::uint32_t c : palette) {
        f.push_back(static_cast<std::uint8_t>(c));
        f.push_back(static_cast<std::uint8_t>(c >> 8));
        f.push_back(static_cast<std::uint8_t>(c >> 16));
        f.push_back(0);
    }
    const std::uint32_t offset = static_cast<std::uint32_t>(f.size());
    f.insert(f.end(), data.begin(), data.end());
    Put32(f, 2, static_cast<std::uint32_t>(f.size()));
    Put32(f, 10, offset);
    Put32(f, 14, 40);
    Put32(f, 18, static_cast<std::uint32_t>(width));
    Put32(f, 22, static_cast<std::uint32_t>(height));
    Put16(f, 26, 1);
    Put16(f, 28, static_cast<std::uint32_t>(bits));
    Put32(f, 30, compression);
    Put32(f, 34, static_cast<std::uint32_t>(data.size()));
    return f;
}

void BmpSeeds() {
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < 5 * 3; ++i) pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(i * 0x0B1D07));
    MemoryStream s24;
    WriteBmp24(s24, 5, 3, pixels.data());
    Save("bmp_image", "24-bit", Content(s24));
    std::vector<std::uint32_t> alpha = pixels;
    alpha[1] &= 0x00FFFFFFu;
    alpha[4] = (alpha[4] & 0x00FFFFFFu) | 0x80000000u;
    MemoryStream s32;
    WriteBmp32(s32, 5, 3, alpha.data());
    Save("bmp_image", "32-bit-blended", Content(s32));
    std::vector<std::uint32_t> tested = pixels;
    tested[2] &= 0x00FFFFFFu;
    MemoryStream s32t;
    WriteBmp32(s32t, 3, 5, tested.data());
    Save("bmp_image", "32-bit-alpha-tested", Content(s32t));

    const std::vector<std::uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080};
    Save("bmp_image", "1-bit", HandBmp(10, 2, 1, 0, {0x102030, 0xF0E0D0}, {0xA5, 0xFF, 0, 0, 0x00, 0x40, 0, 0}));
    Save("bmp_image", "4-bit", HandBmp(5, 2, 4, 0, palette, {0x01, 0x23, 0x40, 0, 0x54, 0x32, 0x10, 0}));
    Save("bmp_image", "8-bit", HandBmp(3, 2, 8, 0, palette, {0, 1, 2, 0, 3, 4, 9, 0}));
    Save("bmp_image", "8-bit-no-palette", HandBmp(2, 2, 8, 0, {}, {0, 1, 0, 0, 2, 3, 0, 0}));
    Save("bmp_image", "16-bit", HandBmp(3, 2, 16, 0, {}, {0x1F, 0, 0xE0, 0x03, 0x00, 0x7C, 0, 0, 0xFF, 0x7F, 0, 0, 0, 0x80, 0, 0}));
    // Run-length forms: runs, an absolute run, a delta, line ends and the end mark.
    Save("bmp_image", "rle8", HandBmp(6, 4, 8, 1, palette,
                                      {3, 1, 0, 3, 2, 3, 4, 0, 0, 0, 0, 2, 2, 1, 2, 5, 0, 0, 6, 4, 0, 1}));
    Save("bmp_image", "rle4", HandBmp(7, 3, 4, 2, palette,
                                      {7, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 2, 1, 0, 4, 0x21, 0, 1}));
    Save("bmp_image", "rle8-cut-short", HandBmp(6, 4, 8, 1, palette, {3, 1, 0, 5, 1, 2}));
    Bytes shortRows = HandBmp(4, 4, 24, 0, {}, Pattern(20, 5));
    Save("bmp_image", "24-bit-rows-missing", shortRows);
    Bytes wide = HandBmp(8192, 1, 1, 0, {0xFFFFFF}, Pattern(64, 2));
    Save("bmp_image", "widest-1-bit", wide);
}

// ---- socket messages: plans of sends and receives ----

void SocketSeeds() {
    auto message = [](Bytes& plan, std::uint8_t kind, const Bytes& payload) {
        plan.push_back(2);
        plan.push_back(kind);
        const std::uint32_t n = static_cast<std::uint32_t>(payload.size());
        for (int i = 0; i < 4; ++i) plan.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
        for (std::size_t at = 0; at < payload.size(); at += 256) {
            const std::size_t piece = std::min<std::size_t>(256, payload.size() - at);
            plan.push_back(0);
            plan.push_back(static_cast<std::uint8_t>(piece - 1));
            plan.insert(plan.end(), payload.begin() + static_cast<long>(at), payload.begin() + static_cast<long>(at + piece));
        }
    };
    Bytes small;
    message(small, 3, {});
    message(small, 7, Pattern(40, 1));
    message(small, 10, Pattern(700, 2));
    Save("socket_receive", "small-messages", small);

    Bytes pieces;
    message(pieces, 11, Pattern(90, 3));
    // The same kind of message split into pieces with tries between them.
    pieces.insert(pieces.end(), {2, 12, 100, 0, 0, 0, 3, 2, 0, 9});
    const Bytes body = Pattern(100, 4);
    pieces.insert(pieces.end(), body.begin(), body.begin() + 10);
    pieces.insert(pieces.end(), {3, 0, 0, 89});
    pieces.insert(pieces.end(), body.begin() + 10, body.end());
    Save("socket_receive", "message-in-pieces", pieces);

    // A large payload whose bytes fill the overflow before it is whole.
    Bytes large = {2, 37, 0x00, 0x00, 0x01, 0x00};  // 65536 bytes announced
    for (int i = 0; i < 4; ++i) large.insert(large.end(), {1, 63, 3, 1});
    Save("socket_receive", "large-through-overflow", large);

    Save("socket_receive", "too-large", Bytes{2, 1, 0x01, 0x00, 0x00, 0x04, 0, 3, 1, 2, 3, 4, 3, 7});
    Bytes closing;
    message(closing, 7, Pattern(30, 5));
    closing.insert(closing.end(), {2, 7, 50, 0, 0, 0, 0, 9});
    const Bytes part = Pattern(10, 6);
    closing.insert(closing.end(), part.begin(), part.end());
    closing.push_back(4);
    Save("socket_receive", "peer-closes-mid-message", closing);
}

// ---- password records ----

void PasswordSeeds() {
    const std::uint8_t salt[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    std::string record;
    MakePasswordRecordWithSalt("open sesame", salt, sizeof salt, 3, record);
    Save("password_record", "salted", "open sesame\n" + record);
    Save("password_record", "salted-wrong-password", "closed sesame\n" + record);
    std::string bad = record;
    bad[bad.size() - 3] = 'g';
    Save("password_record", "salted-bad-hex", "open sesame\n" + bad);
    Save("password_record", "salted-count-too-large",
         std::string("x\n") + kPasswordRecordPrefix + "99999999$0011$" + std::string(64, 'a'));
    Save("password_record", "older-form", "general\n" + HavalDigestText("general"));
    Save("password_record", "older-form-empty", "\n" + HavalDigestText(""));
    Save("password_record", "no-record", "just a password");
}


// ---- WAV sounds ----

void WavSeeds() {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < 64; ++i) samples.push_back(static_cast<std::int16_t>(i * 997 - 30000));
    const std::string mono = WavFileBytes(1, samples);
    Save("wav_data", "mono", mono);
    Save("wav_data", "stereo", WavFileBytes(2, samples));
    // A list chunk of odd length (padded) before the format and data chunks.
    std::string listed = mono.substr(0, 12) + std::string("LIST\x05\0\0\0abcde\0", 14) + mono.substr(12);
    const std::uint32_t riff = static_cast<std::uint32_t>(listed.size() - 8);
    for (int i = 0; i < 4; ++i) listed[4 + i] = static_cast<char>(riff >> (8 * i));
    Save("wav_data", "odd-chunk-before-data", listed);
    // The data chunk claims more than the file holds.
    Save("wav_data", "data-cut-short", mono.substr(0, mono.size() - 40));
    // The RIFF size claims more than the file holds.
    std::string longRiff = mono;
    longRiff[7] = 0x10;
    Save("wav_data", "riff-size-too-large", longRiff);
    Save("wav_data", "no-data-chunk", mono.substr(0, 36));
}

// ---- maths stream forms: operation codes followed by the written forms ----

void MathSeeds() {
    {
        MemoryStream s;
        s.WriteU8(0);
        Vector3{1.5f, -2.0f, 1e-7f}.Write(s);
        s.WriteU8(1);
        AffineMatrix m;
        for (int i = 0; i < 12; ++i) m.m[i] = static_cast<float>(i) * 0.5f - 2.0f;
        m.Write(s);
        s.WriteU8(2);
        AxisBox box;
        box.xmin = -1.0f;
        box.xmax = 2.0f;
        box.ymin = -3.0f;
        box.ymax = 4.0f;
        box.zmin = 0.0f;
        box.zmax = 0.5f;
        box.Write(s);
        s.WriteU8(3);
        OrientedBox oriented;
        for (int i = 0; i < 6; ++i) {
            oriented.faces[i].d = static_cast<float>(i);
            oriented.faces[i].normal = Vector3{i % 3 == 0 ? 1.0f : 0.0f, i % 3 == 1 ? 1.0f : 0.0f, i % 3 == 2 ? 1.0f : 0.0f};
        }
        oriented.WritePlanes(s);
        Save("math_stream_forms", "vectors-matrix-boxes", Content(s));
    }
    {
        MemoryStream s;
        for (float angle : {0.0f, 1.0f, 3.0f, 6.2f}) {
            Quaternion q;
            q.FromAxisAngle(Vector3{0.6f, -0.8f, 0.0f}, angle);
            s.WriteU8(4);
            q.WriteQuantized(s);
        }
        Save("math_stream_forms", "quantised-rotations", Content(s));
    }
    {
        // A bounding-volume record: kind, sphere, capsule, oriented box faces
        // and sides, axis box; then one cut short.
        MemoryStream s;
        s.WriteU8(5);
        s.WriteI8(3);
        for (int i = 0; i < 44; ++i) s.WriteFloat(static_cast<float>(i % 7) - 3.0f);
        s.WriteU8(5);
        s.WriteI8(-1);
        s.WriteFloat(2.0f);
        Save("math_stream_forms", "bounding-volume-records", Content(s));
    }
}

// A flat part of two triangles facing -y, made as the model tools make one.
void MakeRigidQuad(RigidMesh& mesh, const std::string& name, const std::string& parent) {
    mesh.name = name;
    mesh.parentName = parent;
    mesh.textureName = name;
    mesh.positions = {-1, 0, 0, 1, 0, 0, 1, 0, 2, -1, 0, 2};
    mesh.normals = {0, -32767, 0, 0, -32767, 0, 0, -32767, 0, 0, -32767, 0};
    mesh.texCoords = {0, 0, 1, 0, 1, 1, 0, 1};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    mesh.maxVertexIndex = 3;
    mesh.FitBoundsToPositions();
}

// An arm of two bones bent at the second, one vertex of each weight kind,
// a seam copy, a hot spot and two draw groups.
void SkinnedMeshSeeds() {
    SkinnedMesh arm;
    arm.name = "arm";
    MeshBone root;
    root.name = "bip01";
    root.inverseBindPose.SetIdentity();
    MeshBone tip;
    tip.name = "bip01 tip";
    tip.parentName = "bip01";
    tip.jointCentre = Vector3{0, 0, 1};
    tip.inverseBindPose.SetTranslation(0, 0, -1);
    AffineMatrix hand;
    hand.SetTranslation(0, 0, 2);
    tip.hotSpots.push_back(HotSpot{"hand", hand});
    arm.bones = {root, tip};
    for (int kind = 0; kind < 5; ++kind) {
        arm.bindPositions.push_back(Vector3{0.1f * static_cast<float>(kind), 0, 0.5f * static_cast<float>(kind)});
        MeshWeight weight;
        weight.kind = kind;
        weight.boneIndices = {0, 1, 1, 0};
        weight.weights = {0.5f, 0.3f, 0.2f};
        arm.vertexWeights.push_back(weight);
    }
    arm.duplicateSources = {4};
    arm.indices = {0, 1, 2, 2, 3, 4, 3, 4, 5};
    arm.texCoords.assign(12, 0.5f);
    arm.maxVertexIndex = 5;
    SkinDrawGroup sleeve;
    sleeve.triangleCount = 2;
    sleeve.lastVertex = 4;
    sleeve.textureName = "sleeve";
    SkinDrawGroup glove;
    glove.triangleCount = 1;
    glove.firstVertex = 3;
    glove.lastVertex = 5;
    glove.textureName = "glove";
    arm.drawGroups = {sleeve, glove};
    MemoryStream s;
    WriteSkinnedMeshFile(s, {&arm});
    Save("skinned_mesh", "bent-arm", Content(s));
    Bytes cut = Content(s);
    cut.resize(cut.size() - 60);
    Save("skinned_mesh", "cut-arm", cut);
}

void RigidMeshSeeds() {
    {
        RigidMesh box;
        MakeRigidQuad(box, "box", "");
        MemoryStream s;
        WriteRigidMeshFile(s, {&box});
        Save("rigid_mesh", "quad-part", Content(s));
    }
    {
        // A hull with a turret, a gun on the turret and a wheel naming no
        // part; a hot spot, joint limits, a property and a vertex group.
        RigidMesh hull, turret, gun, wheel;
        MakeRigidQuad(hull, "hull", "");
        MakeRigidQuad(turret, "turret", "");
        MakeRigidQuad(gun, "gun", "turret");
        MakeRigidQuad(wheel, "wheel", "axle");
        AffineMatrix muzzle;
        muzzle.SetTranslation(0, 0, 2);
        gun.AddHotSpot("muzzle", muzzle);
        gun.jointAxes[1] = JointLimit{false, true, -0.2f, 0.6f};
        hull.properties["leafsize"] = "0.5";
        turret.vertexGroups.push_back(VertexGroup{{1, 2, 3}, {0, 2}});
        MemoryStream s;
        WriteRigidMeshFile(s, {&hull, &turret, &gun, &wheel});
        Save("rigid_mesh", "part-tree", Content(s));
        // The same file cut inside its third record.
        Bytes cut = Content(s);
        cut.resize(cut.size() - 800);
        Save("rigid_mesh", "cut-tree", cut);
    }
}

}  // namespace

// Location lists: one byte of format (1 old, 0 current), then the list.
void MapLocationSeeds() {
    auto save = [](const std::string& what, std::uint8_t old, const std::vector<MapLocation>& list) {
        MemoryStream s;
        s.WriteU8(old);
        WriteLocations(s, list);
        Save("map_location", what, Content(s));
    };
    std::vector<MapLocation> graph(6);
    for (std::uint32_t i = 0; i < graph.size(); ++i) {
        MapLocation& l = graph[i];
        l.index = i;
        l.blockX = static_cast<std::uint16_t>(10 + i % 3);
        l.blockY = static_cast<std::uint16_t>(20 + i / 3);
        l.pointX = l.blockX * 8 + 3;
        l.pointY = l.blockY * 8 + 4;
        l.type = static_cast<std::uint8_t>(i == 5 ? kStoreyTerrainType : 1 + i);
        for (std::uint32_t k = 0; k < graph.size(); ++k) {
            if (k == i) continue;
            LocationLink& link = l.links[l.linkCount++];
            link.target = k;
            link.cost[0] = static_cast<std::uint8_t>(10 + k);
            link.cost[1] = static_cast<std::uint8_t>(k == 5 ? 255 : 20);
            link.cost[2] = 30;
        }
    }
    graph[1].partner = 4;
    graph[4].partner = 1;
    graph[5].storedBuilding = 3;
    save("six-locations", 0, graph);
    // The same bytes read in the old format, whose link counts have 4 bits.
    save("current-bytes-read-as-old", 1, graph);
    std::vector<MapLocation> busy(18);
    for (std::uint32_t i = 0; i < busy.size(); ++i) {
        busy[i].index = i;
        busy[i].type = 1;
        if (i == 0) {
            for (std::uint32_t k = 1; k < busy.size(); ++k) {
                LocationLink& link = busy[0].links[busy[0].linkCount++];
                link.target = k;
                link.cost[0] = link.cost[1] = link.cost[2] = 5;
            }
        }
    }
    save("seventeen-links", 0, busy);
}

// Elevation records: 7 bytes of window and version, then the records.
void ElevationSeeds() {
    auto save = [](const std::string& what, bool records, std::uint16_t x0, std::uint16_t y0, std::uint8_t w,
                   std::uint8_t h, MemoryStream& body) {
        MemoryStream s;
        s.WriteU8(records ? 1 : 0);
        s.WriteU16(x0);
        s.WriteU16(y0);
        s.WriteU8(static_cast<std::uint8_t>(w - 1));
        s.WriteU8(static_cast<std::uint8_t>(h - 1));
        const Bytes content = Content(body);
        s.Write(content.data(), static_cast<std::uint32_t>(content.size()));
        Save("elevation_records", what, Content(s));
    };
    {
        auto grid = std::make_unique<ElevationGrid>();
        grid->AddControlPoint(12, 14, 350);
        grid->AddControlPoint(17, 11, 900);
        grid->AddControlPoint(11, 19, static_cast<std::int16_t>(65000));
        const TileWindow window{10, 10, 8, 10};
        grid->RebuildAll(window);
        MemoryStream body;
        grid->Write(body, window);
        save("window-three-points", true, 10, 10, 8, 10, body);
    }
    {
        auto flat = std::make_unique<ElevationGrid>();
        MemoryStream body;
        flat->Write(body, {496, 497, 4, 3});
        save("flat-at-the-corner", true, 496, 497, 4, 3, body);
    }
    {
        MemoryStream body;
        body.WriteU16(2);
        for (const auto& [x, y, e] : {std::tuple{7u, 9u, 400}, {300u, 12u, 900}}) {
            body.WriteBits(x, 12);
            body.WriteBits(y, 12);
            body.FlushBits();
            body.WriteI16(static_cast<std::int16_t>(e));
        }
        save("old-list", false, 0, 0, 10, 10, body);
    }
}

// Map sections: a version byte, then the section.
void MapSectionSeeds() {
    auto save = [](const std::string& what, std::uint8_t versionChoice, MapSectionBuilder& builder) {
        MemoryStream s;
        s.WriteU8(versionChoice);
        builder.Write(s);
        Save("map_section", what, Content(s));
    };
    {
        MapSectionBuilder b(10, 20, 2, 2);
        b.Zone(0, 0, 1).Zone(1, 1, 4);
        save("smallest", 0, b);
    }
    {
        SeedRandom(5);
        MapSectionBuilder b(100, 200, 7, 5);
        b.Ground(0, 0, 1).Ground(1, 0, 6, 2).Feature(2, 1, 3, 1, true).Feature(3, 1, 5, 2).Label(4, 2, "Hill 112");
        b.Tile(5, 3).treeGroup = 36;
        b.Tile(5, 2).craterSet = 9;
        b.Structure(EditorStructure(2 * 100 + 1, 2 * 200 + 1, 1, 4, false, 2));
        b.Structure(EditorStructure(2 * 100 + 6, 2 * 200 + 2, 0, 10, true, 1));
        b.Flavor({1, 3, 27, 2, 19, 13});
        b.ControlPoint(1, 1, 400).ControlPoint(4, 2, 650).ControlPoint(6, 4, 65000);
        b.Viewpoint(0, {1, 2, 3}, {0, 1, 0}).Viewpoint(1, {40, 30, 20}, {-1, 0, 0});
        b.data.reservedCount = 2;
        save("everything-odd-window", 0, b);
        ResetRandom();
    }
    {
        MapSectionBuilder b(496, 497, 4, 3);
        b.Feature(0, 0, 4, 0);
        save("at-the-grid-corner", 1, b);
    }
}

// Terrain sections: a version byte (odd: version 30, whose decal records
// carry an extra byte and no times), then the section.
void TerrainSectionSeeds() {
    auto save = [](const std::string& what, std::uint8_t versionChoice, const Bytes& section) {
        Bytes seed{versionChoice};
        seed.insert(seed.end(), section.begin(), section.end());
        Save("terrain_section", what, seed);
    };
    auto written = [](const Terrain& t) {
        MemoryStream s;
        t.Write(s);
        return Content(s);
    };
    auto hills = [](Terrain& t) {
        for (std::int32_t j = 0; j < t.samplesY; ++j) {
            for (std::int32_t i = 0; i < t.samplesX; ++i) {
                t.grid.Set(i, j, static_cast<float>((i * i + 3 * j) % 11) * 0.3f);
            }
        }
        t.BuildPatches();
    };
    SeedRandom(11);
    const Vector3 north(0, 1, 0);
    {
        Terrain t(1, 1, 0, 1.0f, nullptr);
        hills(t);
        t.AddDecal(0, 0, 1, 1, Vector3(8, 8, 0), 8, 8, 0, &north, "road", 0);
        t.AddDecal(0, 0, 1, 1, Vector3(5, 9, 0), 3, 3, 1, nullptr, "crater", 1);
        save("one-block-road-and-crater", 0, written(t));
    }
    {
        Terrain t(2, 1, 0, 1.0f, nullptr);
        hills(t);
        t.SetLayers({"grass", "dirt", "sand"}, {8.0f, 16.0f, 32.0f}, "alpha clouds2", 1400.0f, 0.22f);
        for (std::size_t k = 0; k < t.blend.size(); ++k) t.blend[k] = static_cast<std::uint8_t>(k % 7 == 0 ? 120 : 0);
        t.PrepareLayers(false);
        t.AddDecal(1, 0, 0, 1, Vector3(16, 8, 0), 8, 8, 0, &north, "road", 0);
        t.AddDecal(0, 0, 1, 1, Vector3(20, 5, 0), 2, 2, 1, nullptr, "crater", 1);
        t.RebuildArea(17, 2, 23, 8, true, true, true);
        save("three-layers-superseded-crater", 0, written(t));
    }
    {
        Terrain t(1, 1, 1, 1.0f, nullptr);
        save("border-ring", 0, written(t));
    }
    {
        // The only patch's record is the section's last: its one decal record
        // rewritten in the old form.
        Terrain t(1, 1, 0, 1.0f, nullptr);
        hills(t);
        t.AddDecal(0, 0, 1, 1, Vector3(9, 7, 0), 4, 4, 1, nullptr, "crater", 1);
        Bytes section = written(t);
        const std::size_t record = 2 + 16 + 2 + 6 + 96 + 12 + 24 + 8;
        section.resize(section.size() - 8);
        section.insert(section.end() - static_cast<std::ptrdiff_t>(record - 8 - 2), 0);
        save("old-record", 1, section);
    }
    ResetRandom();
}

// A game file (kind byte, then the file image) written with the
// application's own header and filler: a player block of side, play mode
// and skill, then the battle-section kind (0 scenario state, 1 battle
// section) and its bytes.
Bytes GameFileImage(std::int32_t kind, bool compressed, std::uint32_t side, std::uint32_t playMode,
                    std::uint8_t sectionKind, MemoryStream& section) {
    Application app;
    MemoryStream image;
    image.WriteU8(static_cast<std::uint8_t>(kind));
    app.WriteGameFileHeader(image, kind, compressed);
    MemoryStream header;
    ScenarioHeader().Write(header);
    image.WriteBlock(header);
    image.WriteU32(0);  // no stored scenario
    MemoryStream state;
    Application::WriteFillerLeadIn(state);
    state.WriteU8(1);
    state.WriteBits(side, 2);
    state.WriteBits(playMode, 3);
    state.WriteBits(1, 2);  // skill 1
    state.FlushBits();
    state.WriteString("");
    state.WriteString("");
    state.WriteU8(sectionKind == 1 ? 3 : 0);
    state.WriteU8(sectionKind);
    section.CutAndRewind();
    state.AppendRest(section);
    state.WriteU8(0);  // no campaign
    Application::WriteFillerTrailer(state);
    if (compressed) {
        if (!image.WriteCompressed(state)) std::exit(1);
    } else {
        state.CutAndRewind();
        image.WriteU32(state.Size());
        image.AppendRest(state);
    }
    return Content(image);
}

// Game files that hold a scenario (kind byte, then the file image): the
// container written with the application's own header and filler, a
// scenario state whose map section comes from the map builder, one force
// node and one objective; once plain and once compressed.
void GameFileSeeds() {
    MapSectionBuilder map(3, 4, 4, 2);
    map.Zone(0, 0, 1).Zone(3, 1, 4).Feature(1, 0, 1, 0).ControlPoint(2, 1, 300);
    const Bytes blocks = ScenarioStateBlocks(map, {10, 20});
    for (const bool compressed : {false, true}) {
        MemoryStream section;
        section.WriteI16(static_cast<std::int16_t>(Application::kFileVersion));
        section.Write(blocks.data(), static_cast<std::uint32_t>(blocks.size()));
        Save("game_file", compressed ? "scenario-with-map-compressed" : "scenario-with-map",
             GameFileImage(kScenarioKind, compressed, 0, 0, 0, section));
    }
}

// The load screen's listing of a file's front (the listing byte, then the
// file): a scenario with a picture and a module bit, a turn file as the
// saved-game listing sees it, a campaign battle, and the refusals the
// screen leaves out (a kind it does not list, version 53, a header block
// that ends inside its record, a block length past the file).
void ScenarioListSeeds() {
    auto file = [](std::int32_t kind, std::int32_t version, std::uint32_t modules, bool campaign,
                   const ScenarioHeader& header) {
        MemoryStream image;
        WriteGameFileHeader(image, kind, version, true, modules, campaign);
        MemoryStream block;
        header.Write(block);
        image.WriteBlock(block);
        image.WriteU32(0);  // the stored scenario and the state are not read
        return Content(image);
    };
    auto save = [](const char* name, std::uint8_t listing, const Bytes& bytes) {
        Bytes seed{listing};
        seed.insert(seed.end(), bytes.begin(), bytes.end());
        Save("scenario_list", name, seed);
    };
    ScenarioHeader header;
    header.title = "Ridge";
    header.description = "Take the ridge.";
    header.nation = {1, 2};
    std::vector<std::uint32_t> pixels(6 * 4, 0xff406080u);
    MemoryStream bmp;
    WriteBmp24(bmp, 6, 4, pixels.data());
    header.picture = Image::FromBytes(bmp.Data(), bmp.Size(), Image::kNoRectangleTexture);
    const Bytes scenario = file(kScenarioKind, 52, 1, false, header);
    save("scenario", 0, scenario);
    save("scenario-module-bit-2", 0, file(kScenarioKind, 52, 4, false, header));
    save("turn-file", 1, file(kTurnFileKind, 45, 0, false, header));
    save("campaign-battle", 3, file(kBattleKind, 52, 0, true, header));
    save("other-kind", 1, scenario);
    save("version-53", 0, file(kScenarioKind, 53, 0, false, header));
    // The block says it ends ten bytes before the record does.
    Bytes cut = scenario;
    const std::uint32_t length = cut[33] | cut[34] << 8 | cut[35] << 16 | static_cast<std::uint32_t>(cut[36]) << 24;
    for (int i = 0; i < 4; ++i) cut[33 + i] = static_cast<std::uint8_t>((length - 10) >> (8 * i));
    save("cut-block", 0, cut);
    Bytes past = scenario;
    past[33] = 0xff;
    past[34] = 0xff;
    save("block-past-file", 0, past);
}

// A battle on a map of 2 x 2 blocks, as the section seeds and the saved
// battle seed write it.
std::unique_ptr<Battle> SmallBattle(std::int32_t phase) {
    auto battle = std::make_unique<Battle>(phase);
    auto* map = new BattleMap(2, 2, nullptr);
    map->AttachToBattle(false);
    map->BuildTileLocations({});
    map->FinishLocations({}, false);
    return battle;
}

Bytes SectionOf(Battle& battle) {
    MemoryStream s;
    battle.WriteSection(s);
    return Content(s);
}

// Two soldiers of the battle, one of them out of play; the first follows,
// tends and targets the second.
std::vector<Soldier*> SeedSoldiers() {
    auto* rifleman = new Soldier;
    rifleman->position = Vector3{4.0f, 6.0f, 0.0f};
    rifleman->SetActive(true);
    auto* casualty = new Soldier;
    casualty->side = 1;
    casualty->position = Vector3{8.0f, 6.0f, 0.0f};
    casualty->casualtyTime = 30000;
    casualty->woundLevel = 3;
    casualty->SetActive(false);
    rifleman->kind = 2;
    rifleman->bodyKit = 1;
    rifleman->name = "Cpl. Hart";
    rifleman->experience = 3;
    rifleman->leadership = 1;
    rifleman->chosenCasualty = casualty;
    rifleman->followedSoldier = casualty;
    rifleman->fireTarget.target = TargetRef::ForCombatant(casualty, TargetRef::kSoldier);
    rifleman->fireTarget.ammoType = 9;
    rifleman->pathPoints = {MapPoint{{5.0f, 6.0f, 0.0f}}};
    rifleman->burstQueue = {3, 3};
    rifleman->aimMemory = {ShotMemory{{4.0f, 6.0f, 1.5f}, {8.0f, 6.0f, 0.5f}, 1.0f}};
    rifleman->ammoStock = std::make_shared<AmmoStock>();
    rifleman->ammoStock->Add(9, 120);
    rifleman->gear.genericGrenades = 2;
    return {rifleman, casualty};
}

// Soldier records: a saved record and one cut short; state snapshot
// messages outside network play (current and version 30) and in it.
void SoldierRecordSeeds() {
    ClearIdRegistries();
    FakeBattleHost host;
    host.playMode = PhasePlayMode::kTurns;
    SetBattleHost(&host);
    {
        Battle battle(Battle::kLoadedPhase);
        const std::vector<Soldier*> soldiers = SeedSoldiers();
        MemoryStream s;
        s.WriteU8(0);
        s.WriteU8(static_cast<std::uint8_t>(Soldier::kRecordVersion));
        soldiers[0]->Write(s);
        soldiers[1]->Write(s);
        Bytes bytes = Content(s);
        Save("soldier_records", "saved", bytes);
        bytes.resize(bytes.size() / 3);
        Save("soldier_records", "saved-cut", bytes);
        for (const std::int32_t version : {Soldier::kRecordVersion, 30}) {
            MemoryStream snapshots;
            snapshots.WriteU8(1);
            snapshots.WriteU8(static_cast<std::uint8_t>(version));
            soldiers[0]->WriteSnapshot(snapshots);
            Save("soldier_records", version == 30 ? "snapshots-30" : "snapshots", Content(snapshots));
        }
        host.playMode = PhasePlayMode::kNetwork;
        MemoryStream network;
        network.WriteU8(2);
        network.WriteU8(static_cast<std::uint8_t>(Soldier::kRecordVersion));
        soldiers[0]->WriteSnapshot(network);
        soldiers[1]->WriteSnapshot(network);
        Save("soldier_records", "snapshots-network", Content(network));
    }
    gBattle = nullptr;
    SetBattleHost(nullptr);
    ClearIdRegistries();
}

// Battle sections: a battle under way, one in set-up with the overview
// camera, one with a turn, a snapshot, a computer group, a timed launch and a
// mission; and a
// saved battle file ("bts") holding one.
void BattleSectionSeeds() {
    ClearIdRegistries();
    {
        std::unique_ptr<Battle> battle = SmallBattle(6);
        Save("battle_section", "under-way", SectionOf(*battle));
    }
    {
        std::unique_ptr<Battle> battle = SmallBattle(2);
        battle->camera = &battle->overviewCamera1;
        battle->endRequests[1] = 1;
        Save("battle_section", "set-up-overview", SectionOf(*battle));
    }
    {
        std::unique_ptr<Battle> battle = SmallBattle(6);
        battle->turnStart = 60001;
        battle->turnEnd = 120001;
        battle->replayCursor = 90000;
        battle->WriteSnapshot();
        auto group = std::make_unique<AiGroup>(1, 2);
        group->ordersStamp = 10000;
        group->currentOrder.area = {{3, 3}};
        group->units.push_back(AiGroup::UnitEntry{nullptr, &battle->map->locationGrid.locations.front()});
        battle->aiGroups.emplace(AiGroupKey{1, 2}, AiGroupPtr(group.release(), &DestroyListed<AiGroup>));
        LaunchRecord launch;
        launch.dueTime = 70000;
        launch.origin = Vector3{10.0f, 12.0f, 0.0f};
        battle->launchQueue.push_back(launch);
        gMissionParameters.weather = 5;
        gMissionParameters.terrainObjectives[0][0].kind = 3;
        gMissionParameters.terrainObjectives[0][0].area = {{1, 1}, {2, 1}};
        Save("battle_section", "turn-snapshot-launch", SectionOf(*battle));
        gMissionParameters = MissionParameters();
    }
    {
        std::unique_ptr<Battle> battle = SmallBattle(6);
        FlavorPlacement rock;
        rock.kind = 15;
        rock.x = 3;
        rock.y = 4;
        battle->lists.props.Append(new FlavorObject(rock, -1.0f, -1.0f, nullptr), &DestroyListed<FlavorObject>);
        const float heading = 1.0f;
        battle->AddRubble(Vector3{2.0f, 2.0f, 0.0f}, false, nullptr, &heading);
        Save("battle_section", "props-rubble", SectionOf(*battle));
        auto* field = new Minefield();
        field->kind = 3;
        field->state = 1;
        field->clearingEffort = 9000;
        field->mines[0] = 9;
        field->position = Vector3{3.0f, 3.0f, 0.0f};
        auto* ied = new Ied(true);
        ied->identity.side = 1;
        ied->kind = 6;
        ied->target.kind = TargetRef::kLocation;
        ied->target.locationIndex = 1;
        (new Ied(false))->state = Ied::kExploded;
        Save("battle_section", "mines-ieds", SectionOf(*battle));
        battle.reset();
    }
    {
        // A round and a missile in flight (the missile from a shooter's
        // location, fired at one), a grenade with its fuse running, a smoke
        // grenade, a smoke column and a smoke effect, the puffs also in the
        // turn's snapshot.
        std::unique_ptr<Battle> battle = SmallBattle(6);
        auto* round = new (battle->projectilePool->TakeSlot()) Projectile();
        battle->projectiles.Append(round);
        round->ammunition = 3;
        round->position = Vector3{5.0f, 6.0f, 2.0f};
        round->velocity = Vector3{850.0f, 10.0f, -1.0f};
        round->origin = Vector3{1.0f, 6.0f, 1.5f};
        round->fuseTime = 70500;
        auto* missile = new (battle->projectilePool->TakeSlot()) Projectile();
        battle->projectiles.Append(missile);
        missile->ammunition = 40;
        missile->velocity = Vector3{150.0f, 0.0f, 5.0f};
        missile->shooterLocation = &battle->map->locationGrid.locations[2];
        missile->targetLocation = &battle->map->locationGrid.locations[1];
        missile->target.kind = TargetRef::kLocation;
        missile->target.locationIndex = 1;
        missile->burstHeight = 3.0f;
        missile->mortarRound = true;
        auto* grenade = new (battle->chargePool->TakeSlot()) ExplosiveCharge();
        battle->charges.Append(grenade);
        grenade->Place(nullptr, Vector3{4.0f, 4.0f, 1.0f}, Vector3{2.0f, 0.0f, 3.0f}, 1);
        grenade->fuseDue = 71000;
        auto* smoke = new (battle->chargePool->TakeSlot()) ExplosiveCharge();
        battle->charges.Append(smoke);
        smoke->Place(nullptr, Vector3{3.0f, 5.0f, 0.5f}, Vector3{0.0f, 0.0f, 0.0f}, 7);
        new SmokeColumn(Vector3{6.0f, 6.0f, 1.0f}, nullptr, 0.9f);
        const Vector3 drift{0.5f, 0.0f, 0.2f};
        new SmokeEffect(Vector3{7.0f, 5.0f, 1.0f}, Battle::kDustTexture, 8000, 5.0f, 3, &drift, 0.6f, true, 0, 500);
        battle->WriteSnapshot();
        Save("battle_section", "rounds-charges-smoke", SectionOf(*battle));
        battle.reset();
    }
    {
        std::unique_ptr<Battle> battle = SmallBattle(6);
        auto* battery = new ArtilleryBattery(4);
        battery->identity.side = 1;
        battery->ammo.Add(88, 50);
        battery->ammo.Add(91, 6);
        battery->phase = SupportAsset::kFireForEffect;
        battery->roundsLeft = 24;
        battery->heat = 0.25f;
        battery->hasPendingRequest = true;
        battery->pendingRequest.kind = 1;
        battery->pendingRequest.length = 300;
        battery->pendingRequest.target.ref.kind = TargetRef::kLocation;
        battery->pendingRequest.target.ref.locationIndex = 2;
        battery->pendingRequest.target.shape = SupportTarget::kArea;
        battery->pendingRequest.target.extent = 50;
        battery->missionTarget.shape = SupportTarget::kLine;
        battery->missionTarget.extent = 3;
        auto* plane = new Aircraft(49, 1);
        plane->customName = "Hog";
        plane->weaponSlot = 2;
        auto* waiting = new Aircraft(7);
        waiting->identity.reinforcementGroup = 2;
        battle->lists.aircraft.Remove(waiting);
        battle->lists.waitingAircraft.Append(waiting);
        Save("battle_section", "support-assets", SectionOf(*battle));
        battle.reset();
    }
    {
        std::unique_ptr<Battle> battle = SmallBattle(6);
        auto* battalion = new FormationNode();
        battalion->identity = UnitIdentity{1, 2, 4, 0, 3};
        battalion->customName = "Task Force";
        auto* company = new FormationNode();
        company->formationType = 5;
        company->number = 3;
        company->headcount = 12;
        company->parent = battalion;
        battalion->children = {company};
        Save("battle_section", "formation-nodes", SectionOf(*battle));
        battle.reset();
    }
    {
        std::unique_ptr<Battle> battle = SmallBattle(6);
        auto* tripod = new EquipmentItem(1);
        new ExplosiveItem(3);
        auto* rifle = new Gun(72, nullptr, 2);
        rifle->ammoRow = 3;
        rifle->rounds = 30;
        rifle->Attach(tripod);
        CreateGun(15, MountIdentity{0, 1, 2, 0, 0}, 2, nullptr);
        new Launcher(16, nullptr);
        CreateLauncher(9, MountIdentity{1, 3, 4, 2, 0}, nullptr)->GetMount()->deployed = true;
        CreateMortar(1, MountIdentity{1, 3, 4, 0, 0})->fireTarget = Vector3{30.0f, 40.0f, 0.0f};
        Save("battle_section", "weapon-objects", SectionOf(*battle));
        battle.reset();
    }
    {
        // A tank with its parts, route, threats, stocks and charges, and a
        // car still to arrive.
        std::unique_ptr<Battle> battle = SmallBattle(6);
        auto* tank = new Vehicle;
        battle->AddVehicle(tank);
        tank->BuildParts(1);
        tank->position = Vector3{5.0f, 5.0f, 0.5f};
        tank->status = 1;
        tank->statusTimer.Start(3000);
        tank->loadState = 2;
        tank->mountStates[1].controllingPosition = 2;
        tank->mountStates[1].remainingYaw = 0.3f;
        tank->positions[2].occupantId = 4;
        tank->positions[2].hasTask = true;
        tank->positions[2].task.kind = 3;
        tank->positions[2].task.weaponComponent = 0;
        tank->positions[2].task.ammoRow = 100;
        tank->positions[2].task.target.kind = TargetRef::kLocation;
        tank->positions[2].task.target.locationIndex = 1;
        tank->components[0].damage = 0.5f;
        tank->components[0].itemId = 3;
        tank->hatches[0] = VehicleHatch{VehicleHatch::kOpening, 60500, 0.4f, 5};
        tank->locationRoute = {1, 2};
        tank->routePoints = {Vector3{6.0f, 6.0f, 0.0f}};
        tank->lostEraBlocks = {"2"};
        ThreatEntry threat;
        threat.known = true;
        threat.position = Vector3{9.0f, 9.0f, 0.0f};
        threat.time = 61000;
        tank->threatMemory = {threat};
        tank->readyAmmo.Add(100, 18);
        tank->stowedAmmo.Add(52, 3);
        tank->cargoAmmo.Add(19, 100);
        tank->carriedCharges = {{9, 12}};
        auto* car = new Vehicle;
        car->BuildParts(25);
        car->identity.reinforcementGroup = 1;
        battle->lists.waitingVehicles.Append(car, &DestroyListed<Vehicle>);
        Save("battle_section", "vehicles", SectionOf(*battle));
        battle.reset();
    }
    {
        // A squad of two teams under a formation node, with orders, a route,
        // a fire order and contacts' ids, a team waiting to arrive and a
        // removed one.
        std::unique_ptr<Battle> battle = SmallBattle(6);
        auto* node = new FormationNode();
        auto* squad = new Squad();
        squad->SetActive(true);
        squad->squadType = 3;
        squad->identity = UnitIdentity{1, 2, 3, 0, 2};
        squad->customName = "Able";
        squad->formationNode = node;
        squad->currentOrder = Order(5, 1, 1.0f);
        squad->morale = 2;
        squad->fireOrder.type = FireOrder::kCoverArc;
        squad->fireOrder.arc = {1.0f, 0.5f, 100.0f, 200.0f};
        Waypoint step;
        step.kind = 3;
        step.SetLocationDestination(2);
        step.pause = 5000;
        squad->waypoints = {step};
        auto* lead = new Team();
        lead->SetActive(true);
        lead->identity.side = 1;
        lead->teamType = 3;
        lead->squad = squad;
        lead->route = {1, 2};
        lead->memberSpots = {TeamSpot{3, 4, 5, -1, 0}, TeamSpot{3, 5, 2, 0, 1}};
        lead->suppressionWindow.Add(4.0f, 61000);
        auto* cover = new Team();
        cover->SetActive(true);
        cover->identity.side = 1;
        cover->squad = squad;
        lead->target.kind = TargetRef::kUnit;
        lead->target.unit = cover;
        squad->teams = {lead, cover};
        squad->boundList = {cover};
        auto* late = new Team();
        late->identity.reinforcementGroup = 1;
        late->active = true;
        battle->lists.waitingTeams.Append(late);
        (new Team())->SetActive(false);
        battle->WriteSnapshot();
        Save("battle_section", "squads-teams", SectionOf(*battle));
        battle.reset();
    }
    {
        std::unique_ptr<Battle> battle = SmallBattle(6);
        MemoryStream section;
        battle->WriteSection(section);
        battle.reset();
        Save("game_file", "saved-battle", GameFileImage(kBattleKind, true, 1, 2, 1, section));
    }
    {
        std::unique_ptr<Battle> battle = SmallBattle(6);
        SeedSoldiers();
        Save("battle_section", "soldiers", SectionOf(*battle));
        battle.reset();
    }
    ClearIdRegistries();
    ResetRandom();
}

// World object state records: one at rest, one moving and turning with every
// optional block, and one cut inside its spin block.
void WorldObjectStateSeeds() {
    struct SeedObject : WorldObject {};
    MemoryStream s;
    SeedObject rest;
    rest.createdTime = 1200;
    rest.bounds.radius = 2.5f;
    rest.position = Vector3{10.0f, 20.0f, 1.5f};
    rest.previousPosition = rest.position;
    rest.refreshBoundsEveryStep = true;
    rest.WriteState(s);
    SeedObject moving;
    moving.createdTime = 60000;
    moving.bounds.radius = 4.0f;
    moving.position = Vector3{5.0f, 6.0f, 0.0f};
    moving.previousPosition = Vector3{4.5f, 6.0f, 0.0f};
    moving.velocity = Vector3{10.0f, 0.0f, 0.0f};
    moving.boundsOffset = Vector3{0.0f, 0.0f, 1.0f};
    moving.spin.FromAxisAngle(Vector3{0.0f, 0.0f, 1.0f}, 0.1f);
    moving.finished = true;
    moving.WriteState(s);
    Save("world_object_state", "rest-and-moving", Content(s));
    MemoryStream cut;
    moving.WriteState(cut);
    Bytes bytes = Content(cut);
    bytes.resize(45);
    Save("world_object_state", "cut-in-spin", bytes);
}

// The order-taking part with a moving and a bare order, combatant parts of
// a concealed soldier and an old file's mount, and path points; each with a
// record cut short.
void OrderRecordSeeds() {
    struct SeedTaker : OrderTaker {};
    SeedTaker taker;
    taker.active = true;
    taker.number = 5;
    taker.state = 12;
    taker.stateTime = 60000;
    taker.currentOrder = Order(5, 321, 1.25f);
    taker.currentOrder.issuer = 17;
    taker.currentOrder.parameters.pause = 4000;
    taker.currentOrder.parameters.fireOrder.type = FireOrder::kCoverArc;
    taker.currentOrder.parameters.fireOrder.arc = {1.0f, 0.5f, 100.0f, 200.0f};
    taker.pendingOrder.kind = 20;
    taker.pendingOrder.argument = 3;
    MemoryStream takers;
    takers.WriteU8(0);
    takers.WriteU8(52);
    taker.Write(takers);
    SeedTaker idle;
    idle.Write(takers);
    Bytes bytes = Content(takers);
    Save("order_records", "order-takers", bytes);
    bytes.resize(bytes.size() - 3);
    Save("order_records", "order-taker-cut", bytes);

    RecordCombatant hidden;
    hidden.hideMark = 2;
    hidden.spottedLevel = 1;
    hidden.levelA = 3;
    hidden.value = 210;
    hidden.nearestThreat = 80.0f;
    MemoryStream parts;
    parts.WriteU8(1);
    parts.WriteU8(52);
    hidden.Write(parts);
    RecordCombatant open;
    open.Write(parts);
    Save("order_records", "combatants", Content(parts));
    MemoryStream old;
    old.WriteU8(1);
    old.WriteU8(37);
    hidden.Write(old);
    Save("order_records", "combatants-before-mount-records", Content(old));

    MemoryStream points;
    points.WriteU8(2);
    points.WriteU8(52);
    MapPoint outdoors;
    outdoors.point = Vector3{10.0f, 20.0f, 0.0f};
    outdoors.Write(points);
    MapPoint inside;
    inside.point = Vector3{12.0f, 22.0f, 3.5f};
    inside.buildingIndex = 4;
    inside.Write(points);
    bytes = Content(points);
    Save("order_records", "map-points", bytes);
    bytes.resize(bytes.size() - 1);
    Save("order_records", "map-point-cut", bytes);
}

// Tree records of the map layers: a standing tree and a half-fallen bush,
// and a record cut inside its fall progress; a wood of every species,
// standing, falling and fallen, in each distance class; and a record whose
// species lies past the table.
void TreeRecordSeeds() {
    MemoryStream s;
    Tree tree(12.0f, 40.5f, 2, nullptr, kTreeSpecies[3]);
    tree.WriteState(s);
    Tree bush(3.25f, 7.0f, 0, nullptr, kTreeSpecies[7]);
    bush.fallProgress = 0.5f;
    bush.WriteState(s);
    Bytes bytes = Content(s);
    Save("tree_records", "tree-and-bush", bytes);
    bytes.resize(Tree::kRecordBytes + 12);
    Save("tree_records", "cut-in-fall", bytes);

    MemoryStream wood;
    const float falls[] = {0.0f, 0.25f, 0.5f, 1.0f};
    for (std::int32_t i = 0; i < kTreeSpeciesCount; ++i) {
        Tree standing(100.0f + 7.0f * static_cast<float>(i), 1900.5f - 3.0f * static_cast<float>(i), i % 3, nullptr,
                      kTreeSpecies[i]);
        standing.fallProgress = falls[i % 4];
        standing.WriteState(wood);
    }
    Save("tree_records", "every-species", Content(wood));
    MemoryStream past;
    Tree last(8.0f, 8.0f, 1, nullptr, kTreeSpecies[kTreeSpeciesCount - 1]);
    last.WriteState(past);
    last.speciesIndex = kTreeSpeciesCount;
    last.WriteState(past);
    Save("tree_records", "species-past-table", Content(past));
}

// Wall lists of the map layers: a straight stone wall, a destroyed bocage
// bend and a mirrored tall brick corner on the four-tile map the target
// reads against, and the list cut inside its last piece.
void WallRecordSeeds() {
    WallSegment stone(1, 0, 1, 1, false, 1, Vector3{11.5f, 0.8333f, 0.0f}, nullptr);
    WallSegment bend(2, 2, 6, 5, true, 3, Vector3{6.1667f, 14.1667f, 0.5f}, nullptr);
    bend.destroyed = true;
    bend.damage = 420.0f;
    bend.location = 2;
    WallSegment corner(0, 1, 4, 3, true, 2, Vector3{8.8333f, 11.5f, 0.0f}, nullptr);
    corner.location = 3;
    MemoryStream s;
    WriteWalls(s, {&stone, &bend, &corner});
    Bytes bytes = Content(s);
    Save("wall_records", "three-pieces", bytes);
    bytes.resize(bytes.size() - 3);
    Save("wall_records", "cut-in-damage", bytes);
}

// Map labels of the map layers: two labels, and one cut inside its text.
void MapLabelSeeds() {
    MemoryStream s;
    MapLabel({100.0f, 36.0f, 24.5f}, "Hill 112").Write(s);
    MapLabel({4.0f, 4.0f, 4.0f}, "").Write(s);
    Bytes bytes = Content(s);
    Save("map_labels", "two-labels", bytes);
    bytes.resize(18);
    Save("map_labels", "cut-in-text", bytes);
}

// Standing positions: a free cell, an occupied one with its slot and an
// unusable one, then the same list cut inside the occupied record.
void StandingPositionSeeds() {
    MemoryStream s;
    StandingPosition free;
    free.x = 120;
    free.y = 3999;
    free.score = 213;
    free.Write(s);
    StandingPosition held = free;
    held.occupant = 4100;
    held.slot = 2;
    held.Write(s);
    StandingPosition unusable;
    unusable.score = StandingPosition::kUnusable;
    unusable.Write(s);
    Bytes bytes = Content(s);
    Save("standing_positions", "three", bytes);
    bytes.resize(20);
    Save("standing_positions", "cut-before-slot", bytes);
}

// ".ani" files: a walk of three linked bones with keys 34 ms apart, a track
// whose parent is missing, and the empty file of no tracks.
void AnimationSeeds() {
    AnimationFile walk;
    walk.lengthMs = 800;
    const char* bones[3][2] = {{"bip01", ""}, {"bip01 pelvis", "bip01"}, {"bip01 l thigh", "bip01 pelvis"}};
    for (const auto& bone : bones) {
        AnimationFileTrack track;
        track.name = bone[0];
        track.parentName = bone[1];
        for (std::uint32_t t = 0; t <= 816; t += 34) {
            track.positionKeys.push_back({t, {static_cast<float>(t) / 400.0f, 0.0f, 1.0f}});
            Quaternion turn;
            turn.FromAxisAngle({0.0f, 0.0f, 1.0f}, static_cast<float>(t) / 1000.0f);
            track.rotationKeys.push_back({t, turn});
        }
        walk.tracks.push_back(track);
    }
    MemoryStream out;
    Animation::Write(out, walk);
    Save("animation", "walk", Content(out));

    AnimationFile orphan;
    orphan.tracks.resize(2);
    orphan.tracks[0].name = "bip01 r calf";
    orphan.tracks[0].parentName = "bip01 r thigh";
    orphan.tracks[0].positionKeys = {{0, {0.0f, 0.0f, 0.0f}}, {10, {1.0f, 0.0f, 0.0f}}, {12, {2.0f, 0.0f, 0.0f}}};
    orphan.tracks[1].name = "bip01";
    orphan.tracks[1].rotationKeys = {{50, Quaternion::Identity()}};
    MemoryStream orphanOut;
    Animation::Write(orphanOut, orphan);
    Save("animation", "orphan", Content(orphanOut));

    MemoryStream emptyOut;
    Animation::Write(emptyOut, AnimationFile{});
    Save("animation", "empty", Content(emptyOut));
}

// Figure motion records: an idle figure, a tilted turn, and a walking
// figure in the middle of a step; and one cut inside its step section.
void FigureMotionSeeds() {
    MemoryStream s;
    FigureMotion idle;
    idle.Write(s);
    FigureMotion turn;
    turn.mode = FigureMotion::kTurn;
    turn.tiltTo = -1e-5f;
    turn.bodyLength = 0.8f;
    turn.startHeading = 1.0f;
    turn.turnAngle = 1.5707964f;
    turn.turnRate = 0.0015707964f;
    turn.Write(s);
    FigureMotion walk;
    walk.mode = FigureMotion::kMoveTo;
    walk.turningInStep = true;
    walk.segmentStart = Vector3{10.0f, 20.0f, 1.0f};
    walk.segmentEnd = Vector3{10.7f, 20.0f, 1.0f};
    walk.finalStride = true;
    walk.halfStepsPerStep = 2;
    walk.halfStepsLeft = 1;
    walk.halfStepDuration = 500;
    walk.halfStepRemaining = 120;
    walk.requestedSpeed = 1.0f;
    walk.strideSpeed = 0.8f;
    walk.moveTarget = Vector3{14.0f, 20.0f, 1.0f};
    walk.finalTarget = walk.moveTarget;
    walk.Write(s);
    Save("figure_motion", "idle-turn-walk", Content(s));
    MemoryStream cut;
    walk.Write(cut);
    Bytes bytes = Content(cut);
    bytes.resize(60);
    Save("figure_motion", "cut-in-step", bytes);
}

// Building records and snapshot lists: one byte of kind (0 a record, 1 a
// snapshot list of the fuzz target's three-building battle), then the bytes.
void BuildingRecordSeeds() {
    auto structure = [](std::int32_t type, std::int32_t x, std::int32_t storeys, bool rubble) {
        MapStructure s;
        s.buildingType = type;
        s.x = x;
        s.storeyCount = storeys;
        s.facadeStyle = 1;
        s.variant = 1;
        s.startsAsRubble = rubble ? 1 : 0;
        s.storeys.resize(static_cast<std::size_t>(storeys));
        for (StructureStorey& storey : s.storeys) {
            for (BuildingSideSpec& side : storey.sides) side.layout = 2;
        }
        return s;
    };
    auto save = [](const std::string& what, std::uint8_t kind, MemoryStream& body) {
        Bytes bytes{kind};
        const Bytes rest = Content(body);
        bytes.insert(bytes.end(), rest.begin(), rest.end());
        Save("building_record", what, bytes);
    };
    MapStructure house = structure(1, 0, 2, false);
    house.storeys[1].sides[1].balcony = 2;
    house.storeys[0].sides[3].layout = 18;
    std::unique_ptr<Building> a = Building::FromPlacement(0, house);
    a->storeys[0].sides[2].sideExtra = 40.0f;
    a->storeys[1].rubbleIds = {3};
    MemoryStream one;
    a->Write(one);
    save("two-storey-house", 0, one);
    std::unique_ptr<Building> d = Building::FromPlacement(1, structure(11, 8, 1, false));
    MemoryStream diagonal;
    d->Write(diagonal);
    save("diagonal", 0, diagonal);

    std::unique_ptr<Building> b0 = Building::FromPlacement(0, structure(1, 0, 1, false));
    std::unique_ptr<Building> b1 = Building::FromPlacement(1, structure(2, 6, 2, false));
    b1->damageState = 2;
    b1->storeys[1].sides[0].layout = 30;
    MemoryStream list;
    WriteBuildingSnapshots(list, {b0.get(), b1.get()});
    save("snapshot-list", 1, list);
}

// The event list target's first byte: 1 common time, 2 version 8, 4 clear.
void EventListSeeds() {
    PrepareGameEvents();
    RegisterTestEventKinds();
    EventList list;
    list.Append(new NoteEvent(70000, 11));
    list.Append(NewPooledEvent<PooledNoteEvent>(70050, 22u));
    list.Append(new LevelEvent(70100, 3));
    list.Append(NewPooledEvent<PooledPayloadEvent>(70150, std::vector<std::uint8_t>{1, 2, 3, 4}));
    for (std::uint8_t flags : {0, 1, 4}) {
        MemoryStream s;
        s.WriteU8(flags);
        CommonEventTimeScope batch((flags & 1) != 0 ? 5000 : -1);
        WriteEventList(s, list);
        Save("event_list", flags == 1 ? "batch" : flags == 4 ? "cleared" : "four-kinds", Content(s));
    }
    // The map's ground events, one of each.
    EventList ground;
    ground.Append(new CraterEvent(70000, Vector3{10.0f, 12.0f, 0.5f}, 2.5f));
    ground.Append(new MapCellRestoreEvent(60000, MapCellBefore{10, 12, 0.5f, 0.0f, 20}));
    ground.Append(new TreeFallEvent(70100, 4.0f, 4.0f, 0.35f));
    ground.Append(new GroundTypeEvent(70200, 11, 13, 15));
    MemoryStream groundStream;
    groundStream.WriteU8(0);
    WriteEventList(groundStream, ground);
    Save("event_list", "map-ground", Content(groundStream));
    ground.Clear();
    MemoryStream old;
    old.WriteU8(2);
    WriteVersion8NoteList(old, 5, 6);
    Save("event_list", "version-8", Content(old));
    MemoryStream empty;
    empty.WriteU8(0);
    empty.WriteU32(0);
    Save("event_list", "empty", Content(empty));
    {
        EventList buildings;
        buildings.Append(new BuildingDamageEvent(70000, 3, 4, 2));
        buildings.Append(new BuildingWallPartEvent(70050, 3, 1, 2));
        MemoryStream s;
        s.WriteU8(0);
        WriteEventList(s, buildings);
        Save("event_list", "buildings", Content(s));
    }
    {
        // A wall's fall with its standing state, and a rubble pile made and
        // taken away.
        EventList rubble;
        rubble.Append(new WallStateEvent(60000, 5, false));
        rubble.Append(new WallStateEvent(70000, 5, true));
        rubble.Append(new RubbleAddEvent(70050, true, 4, 1.25f, Vector3{20.0f, 30.0f, 1.5f}));
        rubble.Append(new RubbleRemoveEvent(70100, 4));
        MemoryStream s;
        s.WriteU8(0);
        WriteEventList(s, rubble);
        Save("event_list", "walls-and-rubble", Content(s));
    }
    {
        // A round's launch, packed and guided flights and end; a charge's
        // appearance, flight and end.
        const Quaternion turn(0.5f, 0.5f, 0.5f, 0.5f);
        EventList flights;
        flights.Append(NewPooledEvent<ProjectileLaunchEvent>(70000, 0x10203, 12, 5, 6, 0, Vector3{10.0f, 20.0f, 2.0f},
                                                             Vector3{400.0f, -20.0f, 3.0f}));
        flights.Append(NewPooledEvent<ProjectileFlightEvent>(70090, 0x10203, Vector3{46.0f, 18.2f, 2.2f},
                                                             Vector3{390.0f, -20.0f, 2.0f}));
        flights.Append(new GuidedProjectileFlightEvent(70180, 0x10204, Vector3{5.0f, 6.0f, 7.0f},
                                                       Vector3{100.0f, 0.0f, 0.0f}, turn));
        flights.Append(NewPooledEvent<ProjectileRemoveEvent>(70200, 0x10203));
        flights.Append(new ChargeAppearEvent(70250, 9, 1, 5, Vector3{1.0f, 2.0f, 3.0f}, Vector3{4.0f, 5.0f, 6.0f}, turn));
        flights.Append(new ChargeFlightEvent(70300, 9, Vector3{1.2f, 2.2f, 3.2f}, Vector3{4.0f, 5.0f, 5.5f}, turn));
        flights.Append(new ChargeRemoveEvent(70350, 9));
        MemoryStream s;
        s.WriteU8(0);
        WriteEventList(s, flights);
        Save("event_list", "projectiles-and-charges", Content(s));
        flights.Clear();
    }
    {
        // The unit and weapon kinds, one of each (the objects they name
        // do not exist where the target reads them: those entries drop).
        FireOrder arc;
        arc.type = FireOrder::kCoverArc;
        arc.arc = CoverArc{0.5f, 0.25f, 100.0f, 200.0f};
        SuppressionWindow window;
        window.entries.push_back({2.5f, 64000});
        window.lastTime = 64000;
        auto state = [](std::initializer_list<std::uint8_t> bytes) {
            auto stream = std::make_unique<MemoryStream>();
            for (std::uint8_t b : bytes) stream->WriteU8(b);
            stream->CutAndRewind();
            return stream;
        };
        EventList units;
        units.Append(new UnitActiveEvent(70000, 3, true));
        units.Append(new UnitMoraleEvent(70000, 3, 4));
        units.Append(new UnitFireOrderEvent(70000, 3, arc));
        units.Append(new UnitCommandLinkEvent(70000, 3, CommandLinkState{2, 1, 0, true}));
        units.Append(new UnitFormationEvent(70000, 3, 2));
        units.Append(new UnitPauseEvent(70000, 3, 5000));
        units.Append(new SquadTeamsEvent(70000, nullptr, {}));
        units.Append(new SquadStateEvent(70000, nullptr, state({1, 0, 'Q', 7, 0, 0, 0, 1})));
        units.Append(new TeamSquadEvent(70000, 3, nullptr));
        units.Append(new TeamMembersEvent(70000, 3, {}));
        units.Append(new TeamSightedEvent(70000, 3, {}));
        units.Append(new TeamContactsEvent(70000, 3, {}));
        units.Append(new UnitStateEvent(70000, 3, state({3, 0, 'T', 9, 0, 0, 0, 1})));
        units.Append(new TeamSuppressionEvent(70000, 3, window));
        units.Append(new MountDeployEvent(70050, 4, 64, true));
        units.Append(new MountAzimuthEvent(70050, 4, 1.5f));
        units.Append(new MountElevationEvent(70050, 4, 0.25f));
        units.Append(new MountPositionEvent(70050, 4, Vector3{10.0f, 20.0f, 1.0f}));
        units.Append(new MountOrientationEvent(70050, 4, Quaternion::Identity()));
        units.Append(new MountOperatorEvent(70050, 4, 5));
        units.Append(new MountDamageEvent(70050, 4, 2, -3.0f));
        units.Append(new WeaponAmmoEvent(70050, 4, 12, 30));
        MemoryStream s;
        s.WriteU8(0);
        WriteEventList(s, units);
        Save("event_list", "units-and-weapons", Content(s));
        // A contact record with ids in all three lists.
        MemoryStream c;
        c.WriteU8(0);
        c.WriteU32(2);
        c.WriteU8(TeamSightedEvent::kType);
        WriteEventTime(c, 70000);
        for (std::uint16_t v : {3, 1, 7, 2, 8, 9, 1, 4}) c.WriteU16(v);
        c.WriteU8(TeamContactsEvent::kType);
        WriteEventTime(c, 70000);
        c.WriteU16(3);
        for (std::uint16_t list = 0; list < 3; ++list) {
            c.WriteU16(1);
            c.WriteU16(static_cast<std::uint16_t>(7 + list));
            for (float f : {1.0f, 2.0f, 3.0f}) c.WriteFloat(f);
            c.WriteU32(65000);
        }
        Save("event_list", "team-contacts", Content(c));
    }
    {
        // The soldiers' own kinds, one of each.
        EventList soldiers;
        soldiers.Append(NewPooledEvent<SoldierMoveEvent>(70000, 7, Vector3{120.0f, 80.0f, 1.5f}));
        soldiers.Append(NewPooledEvent<SoldierHeadingEvent>(70000, 7, 2.0f));
        soldiers.Append(NewPooledEvent<SoldierPostureEvent>(70050, 7, 2));
        soldiers.Append(new SoldierWoundEvent(70100, 7, 3, 70100));
        soldiers.Append(new SoldierExertionEvent(70150, 7, 4));
        soldiers.Append(new SoldierDeactivateEvent(70200, 7));
        auto record = std::make_unique<MemoryStream>();
        const std::uint8_t stateRecord[] = {7, 0, 'S', 1, 0, 0, 0, 1};
        for (std::uint8_t b : stateRecord) record->WriteU8(b);
        record->CutAndRewind();
        soldiers.Append(new SoldierSnapshotEvent(70250, 7, std::move(record)));
        soldiers.Append(new SoldierPickUpEvent(70300, 7, 12));
        soldiers.Append(new SoldierCarrierEvent(70300, 7, nullptr));
        soldiers.Append(new SoldierTeamEvent(70350, 7, nullptr));
        soldiers.Append(new SoldierObjectiveEvent(70350, 7, 5));
        const std::int32_t weaponIds[3] = {12, 0, 13};
        soldiers.Append(new SoldierWeaponsEvent(70399, 7, weaponIds));
        soldiers.Append(new SoldierHeldItemEvent(70400, 7, 3));
        soldiers.Append(NewPooledEvent<SoldierActionEvent>(70400, 7, 13));
        soldiers.Append(new SoldierStatusIconEvent(70450, nullptr, 1));
        AmmoStock pouches;
        pouches.Add(18, 120);
        pouches.Add(40, 2);
        soldiers.Append(new SoldierAmmoEvent(70450, 7, pouches));
        SoldierMotionCommand stride;
        stride.type = 0;
        stride.flagB = true;
        stride.second = 3;
        stride.third = 4;
        stride.point = Vector3{122.0f, 81.0f, 0.0f};
        soldiers.Append(NewPooledEvent<SoldierMotionEvent>(70500, 7, 0, stride));
        FigureMotion walking;
        walking.mode = FigureMotion::kTurn;
        walking.turnAngle = 0.5f;
        walking.tiltTo = 0.1f;
        walking.bodyLength = 0.5f;
        soldiers.Append(new SoldierFigureEvent(70500, 7, 1.0f, Vector3{121.0f, 80.5f, 1.5f}, walking));
        soldiers.Append(new SoldierSlopeEvent(70550, 7, true, 600));
        MemoryStream s;
        s.WriteU8(0);
        WriteEventList(s, soldiers);
        Save("event_list", "soldiers", Content(s));
    }
    {
        // The effect, sound, sprite and support-state kinds, one of each.
        const Vector3 p{120.0f, 80.0f, 1.5f};
        const Vector3 d{0.0f, 1.0f, 0.0f};
        const CasingFlight flight{2, p, Vector3{1.0f, 0.0f, 0.5f}, d};
        SmokeEffectValues puff;
        puff.position = p;
        puff.velocity = Vector3{0.5f, 0.0f, 0.2f};
        puff.opacityScale = 0.6f;
        puff.visibleSide = 1;
        puff.textureKind = 4;
        puff.lifeMs = 9000;
        puff.growth = 6.0f;
        puff.driftKind = 3;
        puff.delayMs = 200;
        puff.obscuresSight = true;
        auto state = [](std::initializer_list<std::uint8_t> bytes) {
            auto stream = std::make_unique<MemoryStream>();
            for (std::uint8_t b : bytes) stream->WriteU8(b);
            stream->CutAndRewind();
            return stream;
        };
        EventList effects;
        effects.Append(NewPooledEvent<MuzzleStarEvent>(70000, 0.45f, p, d, 3, 1));
        effects.Append(NewPooledEvent<MuzzleBlastEvent>(70000, 0.55f, p, d, 2, 2));
        effects.Append(new LightFlashEvent(70000, 4, 2.0f, p, 300, 50));
        effects.Append(new SmokeColumnEvent(70000, p, Vector3{0.0f, 0.0f, 1.0f}, 0.9f));
        effects.Append(new SmokeEffectEvent(70000, puff));
        effects.Append(new IedSpentEvent(70050, 3));
        effects.Append(new IedTriggeredEvent(70050, 3));
        effects.Append(new ExplosionEvent(70050, p, 5.0f, 1.0f, 2.0f, 1));
        effects.Append(new BlastShakeEvent(70050, p, 2.0f, true, false));
        effects.Append(new LegacyCasingEvent(70100, flight));
        effects.Append(new MinefieldStateEvent(70100, 4, true, 1));
        effects.Append(NewPooledEvent<SoundCueEvent>(70100, 120, p, 2500, false, 1));
        effects.Append(new BatteryStateEvent(70150, 5, state({5, 0, 1, 2, 3, 4})));
        effects.Append(new AircraftStateEvent(70150, 6, state({6, 0, 9, 0})));
        effects.Append(new FormationStateEvent(70150, 2, state({2, 0, 3, 0, 1, 0, 7, 0})));
        effects.Append(new MuzzleDustEvent(70200, 900.0f, p, d, 0));
        effects.Append(new CasingEvent(70200, 2, flight));
        MemoryStream s;
        s.WriteU8(0);
        WriteEventList(s, effects);
        Save("event_list", "effects", Content(s));
        // The older layouts of 76, 80 and 68 as a version-16 file holds them.
        MemoryStream o;
        o.WriteU8(3 << 3);
        o.WriteU32(3);
        o.WriteU8(BlastShakeEvent::kType);
        WriteEventTime(o, 70000);
        for (float f : {2.0f, 100.0f, 50.0f, 3.0f}) o.WriteFloat(f);
        o.WriteU8(SoundCueEvent::kType);
        WriteEventTime(o, 70000);
        o.WriteI16(44);
        for (float f : {100.0f, 50.0f, 3.0f}) o.WriteFloat(f);
        o.WriteU16(250);
        o.WriteU8(SmokeEffectEvent::kType);
        WriteEventTime(o, 70000);
        for (std::uint8_t b : {4, 2, 1}) o.WriteU8(b);
        o.WriteI32(9000);
        o.WriteI32(0);
        for (float f : {0.5f, 4.0f, 100.0f, 50.0f, 3.0f, 0.0f, 0.0f, 1.0f}) o.WriteFloat(f);
        Save("event_list", "effects-version-16", Content(o));
    }
    {
        // The vehicles' kinds, one of each, under a one-byte and a two-byte
        // id.
        Quaternion turn;
        turn.FromAxisAngle(Vector3{0.0f, 0.0f, 1.0f}, 0.8f);
        AmmoStock racks;
        racks.Add(30, 40);
        racks.Add(31, 12);
        auto record = std::make_unique<MemoryStream>();
        for (std::uint8_t b : {9, 0, 86, 1, 0, 0, 0, 1}) record->WriteU8(b);
        record->CutAndRewind();
        EventList vehicles;
        vehicles.Append(new VehicleThrottleEvent(70000, 9, 0.6f));
        vehicles.Append(new VehicleRunningGearEvent(70000, 9, 0.3f, -0.2f));
        vehicles.Append(new VehicleJoltEvent(70000, 9, 1.0f, 0.4f));
        vehicles.Append(new VehicleDriveEvent(70000, 300, 0.8f, Vector3{5.0f, -2.0f, 0.5f}));
        vehicles.Append(new VehicleTiltEvent(70000, 9, 0.05f, 6.2f));
        vehicles.Append(new VehicleMoveEvent(70050, 9, Vector3{150.0f, 90.0f, 2.0f}, Vector3{4.0f, 1.0f, 0.2f}));
        vehicles.Append(new VehicleOrientationEvent(70050, 9, turn));
        vehicles.Append(new VehicleMotionStateEvent(70050, 9, 2));
        vehicles.Append(new VehicleMountAzimuthEvent(70100, 9, 1, 1.2f));
        vehicles.Append(new VehicleMountElevationEvent(70100, 9, 1, 0.1f));
        vehicles.Append(new VehicleMountRecoilEvent(70100, 9, 0, 2.5f));
        vehicles.Append(new VehicleSwayEvent(70100, 9, turn, Quaternion::Identity()));
        vehicles.Append(new VehicleCommandEvent(70150, 9, 3));
        vehicles.Append(new VehicleStatusEvent(70150, 9, 1, false));
        vehicles.Append(new VehicleIgniteEvent(70150, 9, 4321));
        vehicles.Append(new VehicleDischargerEvent(70150, 9, 4));
        vehicles.Append(new VehicleHatchEvent(70200, 9, 0, VehicleHatch{1, 69000, 0.4f}));
        vehicles.Append(new VehicleComponentEvent(70200, 9, 3, 0.5f));
        vehicles.Append(new VehicleSpeedFactorEvent(70200, 9, 0.7f));
        vehicles.Append(new VehicleInertEvent(70200, 9, 17));
        vehicles.Append(new VehicleAmmoEvent(70250, 9, racks));
        vehicles.Append(new VehicleExposureEvent(70250, 9, 1, true));
        vehicles.Append(new VehicleSnapshotEvent(70250, 9, std::move(record)));
        vehicles.Append(new VehicleOccupantEvent(70300, 9, 2, 7));
        vehicles.Append(new VehicleEraEvent(70300, 9, "12"));
        MemoryStream s;
        s.WriteU8(0);
        WriteEventList(s, vehicles);
        Save("event_list", "vehicles", Content(s));
        // The layouts of format version 8: plain floats and u16 ids.
        MemoryStream old;
        old.WriteU8(2);
        old.WriteU32(3);
        old.WriteU8(VehicleThrottleEvent::kType);
        old.WriteI32(70000);
        old.WriteU16(9);
        old.WriteFloat(0.25f);
        old.WriteU8(VehicleMoveEvent::kType);
        old.WriteI32(70000);
        old.WriteU16(9);
        for (float f : {5.0f, 6.0f, 7.0f, 40.0f, -1.0f, 0.5f}) old.WriteFloat(f);
        old.WriteU8(VehicleOrientationEvent::kType);
        old.WriteI32(70050);
        old.WriteU16(9);
        for (float f : {1.0f, 0.0f, 0.0f, 0.0f}) old.WriteFloat(f);
        Save("event_list", "vehicles-version-8", Content(old));
        // Version 16: the packed throttle, but u16 ids and the running gear
        // as two f32.
        MemoryStream v16;
        v16.WriteU8(3 << 3);
        v16.WriteU32(2);
        v16.WriteU8(VehicleThrottleEvent::kType);
        WriteEventTime(v16, 70000);
        v16.WriteU16(300);
        v16.WriteU8(200);
        v16.WriteU8(VehicleRunningGearEvent::kType);
        WriteEventTime(v16, 70000);
        v16.WriteU16(9);
        v16.WriteFloat(0.3f);
        v16.WriteFloat(-0.4f);
        Save("event_list", "vehicles-version-16", Content(v16));
    }
    list.Clear();
    ResetEventPools();
    ForgetEventReaders();
}

// Scenario records: the first byte chooses the header (0 as version 52, 2 as
// version 45) or the briefing (1); a header with and without its picture, an
// old header with its month offset, briefings with and without pictures, and
// a header cut inside its picture.
void ScenarioRecordSeeds() {
    auto picture = [](std::int32_t w, std::int32_t h, bool alpha) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = ((alpha ? static_cast<std::uint32_t>(i * 40) : 255u) << 24) | static_cast<std::uint32_t>(i * 7919);
        }
        MemoryStream bmp;
        if (alpha) {
            WriteBmp32(bmp, w, h, pixels.data());
        } else {
            WriteBmp24(bmp, w, h, pixels.data());
        }
        return Image::FromBytes(bmp.Data(), bmp.Size(), Image::kNoRectangleTexture);
    };
    auto save = [](const char* name, std::uint8_t choice, MemoryStream& record) {
        Bytes bytes{choice};
        const Bytes content = Content(record);
        bytes.insert(bytes.end(), content.begin(), content.end());
        Save("scenario_records", name, bytes);
        return bytes;
    };
    {
        ScenarioHeader header;
        header.title = "Hill 203";
        header.description = "Hold the crossing.";
        header.month = 6;
        header.year = 2009;
        header.startTime = 330;
        header.nation = {1, 3};
        MemoryStream plain;
        header.Write(plain);
        save("header-plain", 0, plain);
        header.picture = picture(5, 3, false);
        MemoryStream withPicture;
        header.Write(withPicture);
        Bytes bytes = save("header-picture", 0, withPicture);
        bytes.resize(bytes.size() - 40);
        Save("scenario_records", "header-cut-in-picture", bytes);
        header.picture = picture(3, 2, true);
        MemoryStream withAlpha;
        header.Write(withAlpha);
        save("header-picture-alpha", 0, withAlpha);
    }
    {
        MemoryStream old;
        for (std::int8_t v : {3, 5, 1, 2}) old.WriteI8(v);
        old.WriteString("old");
        old.WriteString("");
        old.WriteU32(0);
        old.WriteString("");
        old.WriteI16(2);
        old.WriteI8(14);
        old.WriteI16(600);
        old.WriteI16(0);
        for (int i = 0; i < 4; ++i) old.WriteI8(0);
        old.WriteI16(0);
        old.WriteI16(0);
        old.WriteI8(0);
        old.WriteI8(1);
        save("header-version-45", 2, old);
    }
    {
        Briefing briefing;
        for (auto& side : briefing.texts) {
            for (std::string& text : side) text = "briefing text";
        }
        MemoryStream plain;
        briefing.Write(plain);
        save("briefing-texts", 1, plain);
        briefing.pictures[0][2] = picture(4, 4, false);
        briefing.pictures[1][0] = picture(2, 3, true);
        MemoryStream withPictures;
        briefing.Write(withPictures);
        save("briefing-pictures", 1, withPictures);
        // The briefing as a game file's stored scenario block holds it: coded,
        // with the scenario's other records after it.
        MemoryStream following;
        following.WriteString("mission records");
        MemoryStream stored;
        briefing.WriteStoredScenario(stored, &following);
        Bytes bytes = Content(stored);
        Save("stored_briefing", "pictures", bytes);
        bytes.resize(bytes.size() / 2);
        Save("stored_briefing", "cut-code", bytes);
        Briefing plainBriefing;
        MemoryStream plainStored;
        plainBriefing.WriteStoredScenario(plainStored, nullptr);
        Save("stored_briefing", "defaults", Content(plainStored));
    }
    {
        MissionParameters mission;
        mission.extraTime = 5;
        mission.weather = 9;
        TerrainObjective& reach = mission.terrainObjectives[0][1];
        reach.kind = 3;
        reach.value = 3;
        reach.name = "crossroads";
        reach.area = {{10, 10}, {11, 10}, {30, 2}};
        mission.terrainObjectives[1][0].kind = 3;  // empty: no reached byte
        mission.unitObjectives[1][2].name = "tanks";
        MemoryStream current;
        mission.Write(current);
        save("mission", 4, current);
        save("mission-as-scenario", 4 | 32, current);
    }
    {
        ScenarioAiPlans plans;
        AiPlanSet set;
        set.weightClass = 3;
        AiOrder order;
        order.area = {{2, 3}, {4, 5}};
        order.dismount = true;
        set.plans.push_back(AiPlan{{order, order}});
        set.plans.push_back(AiPlan{});
        plans.sides[1] = {set, set};
        AiSupportTarget target;
        target.kind = 2;
        target.area = {{7, 7}};
        plans.support[0].targets = {target};
        MemoryStream block;
        WriteAiPlans(block, plans);
        save("computer-plans", 64, block);
        // One value outside its table each, the last one in the block read.
        const struct {
            const char* what;
            void (*spoil)(ScenarioAiPlans&);
        } spoilt[] = {
            {"computer-plans-speed-past-table", [](ScenarioAiPlans& p) { p.sides[1][1].plans[0].orders[1].speed = 5; }},
            {"computer-plans-posture-below-table",
             [](ScenarioAiPlans& p) { p.sides[1][1].plans[0].orders[1].posture = -1; }},
            {"computer-plans-negative-occupation",
             [](ScenarioAiPlans& p) { p.sides[1][0].plans[0].orders[0].buildingOccupation = -3; }},
            {"computer-plans-target-kind-past-table", [](ScenarioAiPlans& p) { p.support[0].targets[0].kind = 4; }},
        };
        for (const auto& one : spoilt) {
            ScenarioAiPlans bad = plans;
            one.spoil(bad);
            MemoryStream badBlock;
            WriteAiPlans(badBlock, bad);
            save(one.what, 64, badBlock);
        }
    }
    {
        std::vector<ReinforcementEntry> groups(2);
        groups[0].side = 1;
        groups[0].group = 2;
        groups[0].arrivalChoice = 5;
        groups[0].name = "Tanks";
        groups[1].group = 1;
        groups[1].arrivalSeconds = 600;
        MemoryStream list;
        WriteReinforcementGroups(list, groups);
        save("reinforcement-groups", 128, list);
    }
}

// Saved map layers (version 52): a map of 2 x 2 blocks built from a section
// with a road, a wall tile, trees, zones, a label and a crater; the bare
// one-block map; and the first cut inside the trees.
void MapLayersSeeds() {
    InstallMapObjectMaker();
    SeedRandom(5);
    {
        MapSectionBuilder b(10, 10, 4, 4);
        for (std::int32_t y = 0; y < 4; ++y) b.Feature(1, y, 3, 0);
        b.Feature(3, 0, 4, 0);
        b.Tile(2, 3).treeGroup = 2;
        b.Zone(0, 0, 1).Zone(3, 3, 4).Zone(2, 2, 7);
        b.Label(2, 2, "Hill 112");
        b.ControlPoint(0, 0, 200).ControlPoint(3, 3, 260);
        MapBuildOptions options;
        options.startingBattle = true;
        std::unique_ptr<BattleMap> map = BattleMap::FromMapData(b.data, options);
        map->craters[{5, 6}] = 0.25f;
        MemoryStream s;
        map->Write(s);
        Bytes bytes = Content(s);
        Save("map_layers", "built-map", bytes);
        bytes.resize(bytes.size() - 40);
        Save("map_layers", "cut-in-zones", bytes);
    }
    {
        BattleMap map(1, 1, nullptr);
        map.AllocateCells(true);
        map.AllocateLocations();
        map.BuildTileLocations({});
        map.zones[1].code = 1;
        map.zones[1].tiles.insert({1, 1});
        MemoryStream s;
        map.Write(s);
        Save("map_layers", "bare-block", Content(s));
    }
    ResetRandom();
}

// Launch queues: the first byte chooses version 52 (0), 23 (1) or 22 (2);
// two records in each version's length, an empty queue, and a queue whose
// second record is cut short.
void LaunchQueueSeeds() {
    std::vector<LaunchRecord> queue(2);
    queue[0].kind = 12;
    queue[0].dueTime = 61000;
    queue[0].origin = Vector3(100.0f, 2000.0f, 10.0f);
    queue[0].velocity = Vector3(50.0f, -20.0f, 300.0f);
    queue[0].parameter = 12.5f;
    queue[0].spotterId = 4;
    queue[0].firstCue = 7;
    queue[0].secondCue = 8;
    queue[1].kind = 200;
    queue[1].dueTime = 61500;
    struct Form {
        const char* name;
        std::uint8_t choice;
        std::int32_t version;
    };
    for (const Form& form : {Form{"v52", 0, 52}, Form{"v23", 1, 23}, Form{"v22", 2, 22}}) {
        Bytes bytes{form.choice};
        MemoryStream list;
        list.WriteI32(2);
        for (const LaunchRecord& record : queue) {
            MemoryStream one;
            record.Write(one);
            const Bytes content = Content(one);
            list.Write(content.data(), LaunchRecord::BytesInVersion(form.version));
        }
        const Bytes content = Content(list);
        bytes.insert(bytes.end(), content.begin(), content.end());
        Save("launch_queue", (std::string("two-") + form.name).c_str(), bytes);
        if (form.version == 52) {
            bytes.resize(bytes.size() - 5);
            Save("launch_queue", "second-cut", bytes);
        }
    }
    Save("launch_queue", "empty", Bytes{0, 0, 0, 0, 0});
}

// Start-of-turn snapshots of the fuzz target's world: whole, with its last
// record cut short, with a soldier's record naming nobody, and with every
// group empty.
void BattleSnapshotSeeds() {
    ClearIdRegistries();
    UseEmptyRecordDoubles();
    turn_test::InstallStateHooks();
    {
        Battle battle(Battle::kLoadedPhase);
        turn_test::SnapshotWorld world(battle);
        battle.WriteSnapshot();
        Bytes whole = Content(battle.snapshotStream);
        Save("battle_snapshot", "world", whole);
        Save("battle_snapshot", "last-cut", Bytes(whole.begin(), whole.end() - 1));
        Bytes nobody = whole;
        nobody[8] = 0x77;  // the first soldier's id (after the effect, building and soldier counts)
        Save("battle_snapshot", "soldier-of-nobody", nobody);
    }
    Save("battle_snapshot", "empty-groups", Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    UseProgramRecords();
    ClearIdRegistries();
    gBattle = nullptr;
}

// End-of-battle messages: the first byte chooses the compressed payload (0)
// or the bare record (1); a scored result in both, a fresh one, and a
// record cut inside its second side.
void BattleResultSeeds() {
    BattleResultMessage message;
    message.level = 6;
    message.endRequests[1] = 2;
    for (std::int32_t s = 0; s < 2; ++s) {
        BattleResult& result = message.results[s];
        result.categories[0] = {1, 12, 25};
        result.categories[2] = {2, 10, 10};
        result.totalPoints = 22;
        for (std::int32_t i = 0; i < CasualtyTally::kCounters; ++i) result.tally.counts[i] = i + s;
        result.terrainEntries[0] = {1, "the bridge", 12};
        result.unitEntries[2] = {2, "Objective 3", 7};
        result.parameterEntries[3] = {2, "casualties", 10};
    }
    MemoryStream record;
    WriteBattleResultRecord(record, message);
    Bytes bare{1};
    const Bytes content = Content(record);
    bare.insert(bare.end(), content.begin(), content.end());
    Save("battle_result", "record", bare);
    MemoryStream payload;
    payload.WriteCompressed(record);
    Bytes compressed{0};
    const Bytes packed = Content(payload);
    compressed.insert(compressed.end(), packed.begin(), packed.end());
    Save("battle_result", "message", compressed);
    bare.resize(bare.size() - 40);
    Save("battle_result", "second-cut", bare);
    MemoryStream fresh;
    WriteBattleResultRecord(fresh, BattleResultMessage{});
    Bytes empty{1};
    const Bytes freshContent = Content(fresh);
    empty.insert(empty.end(), freshContent.begin(), freshContent.end());
    Save("battle_result", "fresh", empty);
}

// Force lists: the first byte chooses the version (0 as 52, 1 as 49, 2 as
// 20); an empty list, a platoon of every kind with names, locations, extra
// locations and a campaign record, and one team alone.
// Item records after a version byte (22 gives version 52, 7 version 37, whose
// mounts store no combatant part): one of each class, and all of them in a row.
void ItemRecordSeeds() {
    ClearIdRegistries();
    auto battle = std::make_unique<Battle>(6);
    auto* tripod = new EquipmentItem(1);
    auto* rifle = new Gun(72, nullptr, 2);
    rifle->ammoRow = 3;
    rifle->rounds = 30;
    rifle->groundKind = 9;
    rifle->projectileShown = true;
    rifle->Attach(tripod);
    Item* const items[] = {
        tripod,
        new ExplosiveItem(3),
        rifle,
        CreateGun(1, MountIdentity{0, 1, 2, 0, 0}, 2, nullptr),
        new Launcher(16, nullptr),
        CreateLauncher(9, MountIdentity{1, 3, 4, 2, 0}, nullptr),
        CreateMortar(1, MountIdentity{1, 3, 4, 0, 0}),
    };
    const char* const names[] = {"equipment", "grenade", "rifle", "crew-gun", "launcher", "crew-launcher", "mortar"};
    MemoryStream all;
    all.WriteU8(22);
    for (int i = 0; i < 7; ++i) {
        MemoryStream one;
        one.WriteU8(22);
        items[i]->Write(one, true);
        items[i]->Write(all, true);
        Save("item_records", names[i], Content(one));
    }
    Save("item_records", "all-classes", Content(all));
    // The crew-served gun as a version-37 file stores it: its mount's record
    // without the combatant part (5 bytes after the 19 of the gun and the 3
    // of the identity).
    MemoryStream current;
    items[3]->Write(current, true);
    Bytes old = Content(current);
    old.erase(old.begin() + 22, old.begin() + 27);
    old.insert(old.begin(), std::uint8_t{7});
    Save("item_records", "crew-gun-version-37", old);
    battle.reset();
    ClearIdRegistries();
}

void ForceNodeSeeds() {
    auto node = [](std::int32_t kind, std::int32_t type, std::int32_t id) {
        auto made = std::make_unique<ForceNode>();
        made->kind = kind;
        made->type = type;
        made->id = id;
        made->location.kind = 1;
        made->location.x = 420.0f;
        made->location.y = 96.5f;
        made->location.storey = 1;
        made->seedA = 77 * id;
        made->seedB = 91 * id;
        return made;
    };
    ForceNodeList platoon;
    platoon.push_back(node(ForceNodeKind::kFormation, 1, 1));
    ForceNode& top = *platoon[0];
    top.name = "2nd Platoon";
    top.serviceBranch = 4;
    top.number = 2;
    top.campaign.id = 12;
    top.campaign.name = "kept";
    const std::int32_t kinds[][2] = {{ForceNodeKind::kVehicle, 2}, {ForceNodeKind::kSquad, 1},
                                     {ForceNodeKind::kTeam, 3},    {ForceNodeKind::kMinefield, 2},
                                     {ForceNodeKind::kIed, 5},     {ForceNodeKind::kBattery, 3},
                                     {ForceNodeKind::kAircraft, 7}};
    std::int32_t id = 2;
    for (const auto& kind : kinds) {
        top.children.push_back(node(kind[0], kind[1], id++));
        top.children.back()->parent = &top;
        top.children.back()->serviceBranch = 4;
    }
    top.children[0]->crewTeamType = 1;
    top.children[1]->extraLocationCount = 2;
    top.children[1]->extraLocations[0].slot = 2;
    top.children[1]->extraLocations[1].slot = 3;
    top.children[2]->attributes = UnitAttributes{4, 3, 2, 1, -1, 5, 2, 0};
    ForceNodeList alone;
    alone.push_back(node(ForceNodeKind::kTeam, 456, 0));
    const struct {
        const char* name;
        std::uint8_t choice;
        const ForceNodeList* list;
    } forms[] = {{"empty", 0, nullptr}, {"platoon", 0, &platoon}, {"platoon-v49", 1, &platoon},
                 {"team-v20", 2, &alone}};
    const ForceNodeList none;
    for (const auto& form : forms) {
        MemoryStream stream;
        WriteForceNodeList(stream, form.list != nullptr ? *form.list : none);
        Bytes bytes{form.choice};
        const Bytes content = Content(stream);
        bytes.insert(bytes.end(), content.begin(), content.end());
        Save("force_node", form.name, bytes);
    }
}

// The editor panels' sections as the panels write them: the mission panel's
// defaults and a mission edited in its controls (a date late in the region,
// side parameters, a painted and named objective).
void EditorSectionSeeds() {
    auto root = std::make_unique<Widget>(nullptr, 0, 0, 1024, 768, false, true, false);
    Widget* column = new Widget(root.get(), 0, 0, 225, 673, false, true, false);
    Widget* viewArea = new Widget(root.get(), 225, 0, 799, 768, false, true, false);
    auto panel = std::make_unique<EditorMissionPanel>(column, viewArea);
    MemoryStream defaults;
    panel->WriteSection(defaults);
    Save("editor_sections", "mission-defaults", Content(defaults));

    panel->rows[EditorMissionPanel::kDayRow]->Select(30, false);
    panel->sides[0].percentages[2]->SetText("45");
    panel->sides[1].counts[6]->SetText("250");
    panel->sides[1].terrain[3].name->SetText("ridge");
    panel->sides[1].terrain[3].points->SetText("100");
    panel->sides[1].areas[3] = {{4, 4}, {5, 4}, {40, 2}};
    panel->sides[1].areaValues[3] = 9;
    panel->sides[0].units[1].name->SetText("armour");
    panel->CommitSettings(false, false);
    panel->Mission().terrainObjectives[1][3].kind = TerrainObjective::kReachKind;
    MemoryStream edited;
    panel->WriteSection(edited);
    Bytes bytes = Content(edited);
    Save("editor_sections", "mission-edited", bytes);
    bytes.resize(bytes.size() - 3);
    Save("editor_sections", "mission-cut", bytes);
    panel.reset();
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    gRoot = argv[1];
    StreamSeeds();
    CompressedSeeds();
    ArchiveSeeds();
    StringTableSeeds();
    BmpSeeds();
    SocketSeeds();
    PasswordSeeds();
    WavSeeds();
    MathSeeds();
    ElevationSeeds();
    MapLocationSeeds();
    MapSectionSeeds();
    TerrainSectionSeeds();
    GameFileSeeds();
    BattleSectionSeeds();
    RigidMeshSeeds();
    WorldObjectStateSeeds();
    AnimationSeeds();
    SkinnedMeshSeeds();
    FigureMotionSeeds();
    TreeRecordSeeds();
    MapLabelSeeds();
    StandingPositionSeeds();
    WallRecordSeeds();
    BuildingRecordSeeds();
    EventListSeeds();
    ScenarioRecordSeeds();
    MapLayersSeeds();
    LaunchQueueSeeds();
    BattleSnapshotSeeds();
    BattleResultSeeds();
    ForceNodeSeeds();
    ItemRecordSeeds();
    NetworkSideStateSeeds();
    OrderRecordSeeds();
    NetworkSupportSeeds();
    NetworkTransportSeeds();
    SoldierRecordSeeds();
    ScenarioListSeeds();
    EditorSectionSeeds();
    std::printf("%d seed files written under %s\n", gWritten, gRoot.string().c_str());
    return 0;
}
