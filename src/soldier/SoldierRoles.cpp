/*
 * Fills the constant table of what each role can do, and answers which role and rank a soldier has
 * from his kind. A helper unpacks a row's flag bits into the separate fields of the record, so
 * that the table stays one line a role. Lookups go from kind to role number to table row, and at
 * both steps an index outside its table falls back to row 0. The rows are constant, so a reference
 * handed out stays good.
 */
#include "soldier/SoldierRoles.h"

#include "soldier/Soldier.h"
#include "soldier/SoldierKinds.h"

namespace {

// Flags of the rows, in the order of the record's bytes.
constexpr std::uint32_t kControl = 1, kAir = 2, kObservation = 4, kBreach = 8, kMarksman = 16, kAntitank = 32,
                        kDriver = 64, kLoader = 128, kGunner = 256;

// Each bit of flags becomes one bool of the record: row 28 passes 1 | 2 | 4 = 7, which sets
// artillery control, air support and observation and leaves the other six false. Most of the other
// arguments are plain integers side by side, so two swapped ones still compile.
constexpr SoldierRole Row(std::int32_t id, std::int32_t text, std::int32_t command, float care, std::int32_t art,
                          std::int32_t air, std::uint32_t flags, std::int32_t crew, const char* name,
                          const char* insignia = "") {
    SoldierRole r;
    r.id = id;
    r.textIndex = text;
    r.commandLevel = command;
    r.careWeight = care;
    r.artillerySpotting = art;
    r.artilleryControl = (flags & kControl) != 0;
    r.airSpotting = air;
    r.airSupport = (flags & kAir) != 0;
    r.artilleryObservation = (flags & kObservation) != 0;
    r.breaching = (flags & kBreach) != 0;
    r.marksman = (flags & kMarksman) != 0;
    r.antitank = (flags & kAntitank) != 0;
    r.crewClass = crew;
    r.driver = (flags & kDriver) != 0;
    r.loader = (flags & kLoader) != 0;
    r.gunner = (flags & kGunner) != 0;
    r.name = name;
    r.insignia = insignia;
    return r;
}

}  // namespace

// A row's place in the array must equal its id, since GetSoldierRole indexes by place. A list
// shorter than kSoldierRoleCount still compiles and leaves nameless default rows at its end, so
// the count and the rows have to change together.
const std::array<SoldierRole, kSoldierRoleCount> kSoldierRoles = {
    SoldierRole{},
    Row(1, 654, 0, 1.0f, 4, 2, 0, 0, "soldier"),
    Row(2, 176, 4, 0.2f, 6, 5, 0, 0, "leader", "co"),
    Row(3, 204, 3, 0.3f, 5, 4, 0, 0, "assistant leader", "xo"),
    Row(4, 9, 3, 0.3f, 5, 4, 0, 0, "assistant leader", "xo"),
    Row(5, 341, 2, 0.3f, 6, 5, 0, 0, "leader"),
    Row(6, 726, 1, 0.4f, 5, 4, 0, 0, "assistant leader"),
    Row(7, 243, 0, 0.2f, 4, 2, 0, 0, "machinegunner"),
    Row(8, 499, 0, 0.2f, 4, 2, 0, 0, "mortar gunner"),
    Row(9, 61, 0, 0.2f, 4, 2, kAntitank, 0, "antitank"),
    Row(10, 460, 0, 0.1f, 4, 2, kMarksman, 0, "marksman"),
    Row(11, 196, 0, 0.6f, 4, 2, kBreach, 0, "engineer"),
    Row(12, 552, 0, 0.6f, 4, 2, kBreach, 0, "engineer"),
    Row(13, 572, 0, 0.6f, 4, 2, 0, 0, "radioman"),
    Row(14, 224, 0, 0.2f, 8, 4, kObservation, 0, "forward observer"),
    Row(15, 86, 0, 0.2f, 8, 5, kControl, 0, "artillery controller"),
    Row(16, 43, 0, 0.2f, 3, 8, kAir, 0, "air controller"),
    Row(17, 176, 4, 1.0f, 5, 4, 0, 2, "commander", "co"),
    Row(18, 176, 2, 1.0f, 5, 4, 0, 2, "commander"),
    Row(19, 243, 0, 1.0f, 4, 2, kGunner, 3, "gunner"),
    Row(20, 243, 0, 1.0f, 4, 2, kGunner, 2, "gunner"),
    Row(21, 243, 0, 1.0f, 4, 2, kGunner, 2, "machinegunner"),
    Row(22, 358, 0, 1.0f, 4, 2, kLoader, 3, "loader"),
    Row(23, 358, 0, 1.0f, 4, 2, kLoader, 2, "loader"),
    Row(24, 188, 0, 1.0f, 4, 2, kDriver, 4, "driver"),
    Row(25, 94, 0, 1.0f, 4, 2, 0, 1, "assistant driver"),
    Row(26, 572, 0, 1.0f, 4, 2, 0, 1, "radioman"),
    Row(27, 654, 0, 1.0f, 4, 2, 0, 0, "extra"),
    Row(28, 341, 2, 1.0f, 8, 8, kControl | kAir | kObservation, 2, "leader"),
    Row(29, 243, 0, 1.0f, 8, 8, kControl | kAir | kObservation | kGunner, 3, "gunner"),
};

const SoldierRole& GetSoldierRole(std::int32_t row) {
    if (row < 0 || row >= kSoldierRoleCount) return kSoldierRoles[0];
    return kSoldierRoles[static_cast<std::size_t>(row)];
}

namespace {
// Role and Rank both read through this checked index, so neither needs a range check of its own.
const SoldierKindInfo& KindRow(std::int32_t kind) {
    return kSoldierKinds[static_cast<std::size_t>(kind >= 0 && kind < kSoldierKindCount ? kind : 0)];
}
}  // namespace

std::int32_t Soldier::Role() const { return KindRow(kind).role; }
std::int32_t Soldier::Rank() const { return KindRow(kind).rank; }
