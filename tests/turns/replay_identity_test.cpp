// Replay identity: a minute computed on the fakes, whose objects log every
// change they make (a soldier's value, a soldier put out of play, an IED
// spent, an IED going off, a minefield cleared, a smoke puff, a team's
// value, the house's collapse dust and rubble, a round in flight across the
// turn's start, a tree felled, a wall piece knocked down), replays to
// exactly the states the computation had.
// States are compared as bytes: every object's state record, in the lists
// it stands in, the ground, buildings, trees, walls, rubble and the rounds
// in flight. Checked at the turn start, after every step while playing at
// the clock's pace (twice over), at every 5 s and at every step that changed something by
// one forward seek from the turn start and by one seek back from the end,
// and at the end of random seeks back and forth.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "application/Application.h"
#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "battle/IdRegistry.h"
#include "combat/BattleEffectEvents.h"
#include "combat/EffectSpriteEvents.h"
#include "combat/Minefield.h"
#include "combat/Projectile.h"
#include "combat/ProjectileEvents.h"
#include "combat/RubbleEvents.h"
#include "combat/RubblePile.h"
#include "combat/SmokeEffect.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/BuildingDamageHooks.h"
#include "map/GridCostTables.h"
#include "map/WallSegment.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "scene/Tree.h"
#include "scene/TreeSpecies.h"
#include "soldier/SoldierEvents.h"
#include "soldier/SoldierItemEvents.h"
#include "support/BuildingGround.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/TestEvents.h"
#include "support/TurnTestWorld.h"
#include "support/TurnWorldEvents.h"
#include "turns/BuildingEvents.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"
#include "turns/EventPosting.h"
#include "turns/BattleRecords.h"
#include "turns/MapEvents.h"
#include "turns/ReplayCopies.h"
#include "unit/TeamContactEvents.h"
#include "unit/UnitEvents.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleMotionEvents.h"
#include "vehicle/VehicleStateEvents.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponEvents.h"

namespace {

using namespace turn_test;

using Bytes = std::vector<std::uint8_t>;

// The states after each step, by the step's game time, and the steps that
// changed something.
std::map<std::uint32_t, Bytes> gComputed;
std::vector<std::uint32_t> gChangeSteps;

// ---- the map and its buildings ----
// The ground (every height sample, every cell's terrain type, the craters'
// record) and each building's damage state, its snapshot record and whether
// it stands.
void WriteGroundAndBuildings(Battle& battle, MemoryStream& out) {
    const BattleMap& map = *battle.map;
    for (std::int32_t j = 0; j < map.samplesY; ++j) {
        for (std::int32_t i = 0; i < map.samplesX; ++i) out.WriteFloat(map.Sample(i, j));
    }
    for (const MapCell& cell : map.cells) out.WriteU8(cell.terrain);
    out.WriteU32(static_cast<std::uint32_t>(map.craters.size()));
    for (const auto& [key, depth] : map.craters) {
        out.WriteI32(key.first);
        out.WriteI32(key.second);
        out.WriteFloat(depth);
    }
    for (Building* b : battle.lists.buildings) {
        out.WriteI32(b->damageState);
        b->WriteSnapshot(out);
        const auto& standing = battle.lists.standingBuildings;
        out.WriteU8(std::find(standing.begin(), standing.end(), b) != standing.end() ? 1 : 0);
    }
    // Each tree's fall, each wall piece's state and the rubble piles.
    for (const Tree* tree : map.trees) out.WriteFloat(tree->fallProgress);
    for (const WallSegment* wall : map.walls) {
        out.WriteU8(wall->destroyed ? 1 : 0);
        out.WriteU8(wall->blocksSight ? 1 : 0);
    }
    out.WriteU32(static_cast<std::uint32_t>(battle.lists.rubble.Size()));
    for (RubblePile* pile : battle.lists.rubble) {
        out.WriteI32(pile->Id());
        out.WriteFloat(pile->yaw);
        for (float f : {pile->position.x, pile->position.y, pile->position.z}) out.WriteFloat(f);
    }
    // The rounds in flight: the live ones while the turn is computed, their
    // copies while it is replayed.
    for (Projectile* p : battle.projectiles) {
        if (!p->finished) out.WriteI32(p->Id());
    }
    for (ReplayProjectile* copy : battle.replayProjectiles) out.WriteI32(copy->Id());
}

// Who holds the fixture's loose weapons (with the soldiers' events below).
void WriteHolders(MemoryStream& out);

// Every object's state record, in the lists it stands in.
Bytes WorldState(Battle& battle) {
    const BattleRecords& h = CurrentBattleRecords();
    MemoryStream out(4096);
    BattleLists& l = battle.lists;
    for (const BattleList<Soldier>* list : {&l.soldiers, &l.removedSoldiers}) {
        out.WriteU32(static_cast<std::uint32_t>(list->Size()));
        for (Soldier* o : *list) h.soldiers.writeState(out, *o);
    }
    for (const BattleList<Ied>* list : {&l.armedIeds, &l.spentIeds}) {
        out.WriteU32(static_cast<std::uint32_t>(list->Size()));
        for (Ied* o : *list) h.ieds.writeState(out, *o);
    }
    for (Team* o : l.teams) h.teams.writeState(out, *o);
    for (Squad* o : l.squads) h.squads.writeState(out, *o);
    for (WeaponMount* o : l.activeMounts) h.mounts.writeState(out, *o);
    for (Minefield* o : l.minefields) {
        out.WriteU16(static_cast<std::uint16_t>(o->Id()));
        out.WriteI32(o->state);
        out.WriteU8(o->known ? 1 : 0);
    }
    // The smoke puffs as they were made (their place and drift follow the
    // wind and are advanced by the step, not replayed).
    out.WriteU32(static_cast<std::uint32_t>(l.smokeEffects.Size()));
    for (PuffSprite* p : l.smokeEffects) {
        const auto* puff = dynamic_cast<const SmokeEffect*>(p);
        if (puff == nullptr) continue;
        out.WriteI32(puff->lifeStart);
        out.WriteI32(puff->lifeEnd);
        out.WriteI32(puff->textureKind);
        out.WriteI32(puff->driftKind);
        out.WriteI32(puff->visibleSide);
        out.WriteI32(puff->sightKind);
        out.WriteU8(puff->obscuresSight ? 1 : 0);
        out.WriteFloat(puff->growth);
        out.WriteFloat(puff->opacityScale);
    }
    WriteGroundAndBuildings(battle, out);
    WriteHolders(out);
    return Bytes(out.Data(), out.Data() + out.Position());
}

// ---- the soldiers' own events ----
// A soldier's state record here carries what his events replay (place,
// facing, posture, wound, exertion, action, motion command and his body's
// tilt) beside the test world's value and active byte, so that the snapshot
// puts them back on a seek back.
void WriteSoldierState(Stream& out, Soldier& soldier) {
    out.WriteU16(static_cast<std::uint16_t>(soldier.Id()));
    out.WriteI32(static_cast<StateSoldier&>(soldier).value);
    out.WriteU8(soldier.active ? 1 : 0);
    for (float f : {soldier.position.x, soldier.position.y, soldier.position.z, soldier.orientation.w,
                    soldier.orientation.x, soldier.orientation.y, soldier.orientation.z}) {
        out.WriteFloat(f);
    }
    out.WriteI32(soldier.posture);
    out.WriteI32(soldier.woundLevel);
    out.WriteU32(soldier.casualtyTime);
    out.WriteI32(soldier.exertion);
    for (Weapon* w : soldier.weapons) out.WriteU16(static_cast<std::uint16_t>(w != nullptr ? w->Id() : 0));
    out.WriteI32(soldier.state);
    const SoldierMotionCommand& c = soldier.motionCommand;
    for (std::int32_t v : {c.type, c.first, c.posture, c.second, c.third, c.flagA ? 1 : 0, c.flagB ? 1 : 0, c.value}) {
        out.WriteI32(v);
    }
    for (float f : {c.point.x, c.point.y, c.point.z}) out.WriteFloat(f);
    const FigureMotion& m = soldier.motion;
    out.WriteI32(m.mode);
    for (float f : {m.tiltFrom, m.tiltTo, m.liftFrom, m.liftTo, m.bodyLength}) out.WriteFloat(f);
    out.WriteI32(m.tiltStartTime);
    out.WriteI32(m.tiltEndTime);
}
constexpr std::uint32_t kSoldierStateBytes = 2 + 4 + 1 + 7 * 4 + 4 * 4 + 3 * 2 + 4 + 11 * 4 + 8 * 4;

bool ReadSoldierState(Stream& in, bool apply) {
    std::uint8_t bytes[kSoldierStateBytes];
    if (!in.ReadExact(bytes, kSoldierStateBytes)) return false;
    MemoryStream record(kSoldierStateBytes);
    record.Write(bytes, kSoldierStateBytes);
    record.CutAndRewind();
    auto* soldier = dynamic_cast<StateSoldier*>(FindSoldierById(static_cast<std::int16_t>(record.ReadU16())));
    if (soldier == nullptr) return false;
    if (!apply) return true;
    soldier->value = record.ReadI32();
    const bool active = record.ReadU8() != 0;
    float f[7];
    for (float& v : f) v = record.ReadFloat();
    soldier->position = Vector3{f[0], f[1], f[2]};
    soldier->orientation = Quaternion(f[3], f[4], f[5], f[6]);
    soldier->posture = record.ReadI32();
    soldier->woundLevel = record.ReadI32();
    soldier->casualtyTime = record.ReadU32();
    soldier->exertion = record.ReadI32();
    Weapon* slots[3];
    for (Weapon*& w : slots) {
        const std::uint16_t id = record.ReadU16();
        w = id != 0 ? FindWeaponById(id) : nullptr;
    }
    ExchangeWeaponSlots(*soldier, slots);
    soldier->SetActionQuietly(record.ReadI32());
    SoldierMotionCommand& c = soldier->motionCommand;
    std::int32_t v[8];
    for (std::int32_t& i : v) i = record.ReadI32();
    c.type = v[0];
    c.first = v[1];
    c.posture = v[2];
    c.second = v[3];
    c.third = v[4];
    c.flagA = v[5] != 0;
    c.flagB = v[6] != 0;
    c.value = v[7];
    c.point.x = record.ReadFloat();
    c.point.y = record.ReadFloat();
    c.point.z = record.ReadFloat();
    FigureMotion& m = soldier->motion;
    m.mode = record.ReadI32();
    for (float* f : {&m.tiltFrom, &m.tiltTo, &m.liftFrom, &m.liftTo, &m.bodyLength}) *f = record.ReadFloat();
    m.tiltStartTime = record.ReadI32();
    m.tiltEndTime = record.ReadI32();
    soldier->SetActive(active);
    return true;
}

void InstallSoldierStateHooks() {
    ObjectRecords<Soldier>& hooks = gRecordDoubles.soldiers;
    hooks.writeState = &WriteSoldierState;
    hooks.readState = &ReadSoldierState;
    hooks.minRecordBytes = kSoldierStateBytes;
}

// The facing of a heading, as the heading event sets it.
Quaternion FacingOf(float h) { return Quaternion(std::cos(h * 0.5f), 0.0f, 0.0f, -std::sin(h * 0.5f)); }

// Two loose weapons: who holds each.
Weapon* gKit[2] = {};
void WriteHolders(MemoryStream& out) {
    for (Weapon* w : gKit) out.WriteU16(static_cast<std::uint16_t>(w->holder != nullptr ? w->holder->Id() : 0));
}

// The exchange a soldier makes: the weapons he drops lose him, the new ones
// have him, and the slots are logged.
void ExchangeWeapons(Soldier& soldier, Weapon* first, std::uint32_t now) {
    for (Weapon* w : soldier.weapons) {
        if (w != nullptr) w->ClearHolder();
    }
    soldier.weapons[0] = first;
    soldier.weapons[1] = soldier.weapons[2] = nullptr;
    if (first != nullptr) first->SetHolder(&soldier);
    const std::int32_t ids[3] = {first != nullptr ? first->Id() : 0, 0, 0};
    PostSoldierWeaponsEvent(soldier.Id(), now, ids);
}

// Moves one soldier along a road every 0.5 s, turns the other every 1.25 s,
// lays the first down at 7.5 s (his body blending onto the slope), sets him
// walking at 8 s and has him play a clip at 8.5 s, has him exchange his
// weapon for the other at 15.05 s, wounds him at 25 s, blends him upright at
// 30 s, tires him at 35 s and arms the other with his old weapon at 45.05 s,
// each logged by the soldiers' own events.
struct SoldierChangingTeam : StateTeam {
    Soldier* walker = nullptr;
    Soldier* turner = nullptr;
    int steps = 0;
    void Tick(std::uint32_t /*ms*/) override {
        if (!Battle::RecordsEvents()) return;
        const std::uint32_t now = GameTimeNow();
        const int step = steps++;
        bool changed = true;
        if (step % 10 == 5) {
            walker->position = walker->position + Vector3{0.37f, 0.11f, 0.0f};
            PostSoldierMoveEvent(walker->Id(), now);
        } else if (step % 25 == 7) {
            heading += 0.7f;
            turner->orientation = FacingOf(heading);
            PostEvent(NewPooledEvent<SoldierHeadingEvent>(now, turner->Id(), heading));
        } else if (step == 150) {
            walker->posture = 2;
            PostEvent(NewPooledEvent<SoldierPostureEvent>(now, walker->Id(), 2));
            walker->BlendBodyToGround(true, 600);
        } else if (step == 160) {
            walker->SetActionQuietly(13);
            PostSoldierActionEvent(walker->Id(), now, 13);
        } else if (step == 170) {
            walker->motionCommand.type = 7;
            walker->motionCommand.first = 16;
            walker->motionCommand.posture = 4;
            walker->motionCommand.second = 250;
            walker->ExecuteMotionCommand(false, false, false);
        } else if (step == 600) {
            walker->BlendBodyToGround(false, 400);
        } else if (step == 301) {
            ExchangeWeapons(*walker, gKit[1], now);
        } else if (step == 901) {
            ExchangeWeapons(*turner, gKit[0], now);
        } else if (step == 500) {
            walker->woundLevel = 1;
            walker->casualtyTime = now;
            PostEvent(new SoldierWoundEvent(now, walker->Id(), 1, now));
        } else if (step == 700) {
            walker->exertion = 3;
            PostSoldierExertionEvent(walker->Id(), now);
        } else {
            changed = false;
        }
        if (changed) gChangeSteps.push_back(now);
    }
    float heading = 0.0f;
};

// Equal states, or where the first byte differs.
::testing::AssertionResult SameState(const Bytes& replayed, const Bytes& computed) {
    if (replayed == computed) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < replayed.size() && at < computed.size() && replayed[at] == computed[at]) ++at;
    return ::testing::AssertionFailure() << "the states differ from byte " << at << " (" << replayed.size()
                                         << " bytes replayed, " << computed.size() << " computed)";
}

// A fixture's states by the step's game time, and how it takes one.
using StepStates = std::map<std::uint32_t, Bytes>;
using StateOf = Bytes (*)(Battle& battle);

// From the turn start at the clock's pace, 50 ms at a time: every step's
// state, up to the computed end's.
::testing::AssertionResult PlaysEveryStep(Battle& battle, Environment& environment, const StepStates& computed,
                                          StateOf state, std::uint32_t start, std::uint32_t end) {
    battle.SeekToTurnStart();
    ::testing::AssertionResult same = SameState(state(battle), computed.at(start));
    if (!same) return same << " at the turn start";
    for (std::uint32_t t = start + 50; t <= end; t += 50) {
        environment.SetGameTime(t);
        battle.PlayBackEventsTo(t, false);
        same = SameState(state(battle), computed.at(t));
        if (!same) return same << " at " << t;
    }
    return same;
}

// At each time, by one seek forward from the turn start and one back from
// the end: the state computed then (and the end's at the end).
void ExpectSeeksGiveTheStates(Battle& battle, const StepStates& computed, StateOf state,
                              const std::vector<std::uint32_t>& times, std::uint32_t end) {
    for (std::uint32_t t : times) {
        SCOPED_TRACE(t);
        battle.SeekToTurnStart();
        battle.SeekTo(t);
        EXPECT_TRUE(SameState(state(battle), computed.at(t))) << "forward from the turn start";
        battle.SeekTo(end);
        EXPECT_TRUE(SameState(state(battle), computed.at(end)));
        battle.SeekTo(t);
        EXPECT_TRUE(SameState(state(battle), computed.at(t))) << "back from the end";
    }
}

// The event log as a saved battle or a batch carries it: written, read back
// and written again, the same bytes.
void ExpectLogReadsBackToItsBytes() {
    MemoryStream saved;
    WriteEventLog(saved);
    const Bytes bytes(saved.Data(), saved.Data() + saved.StoredBytes());
    saved.Seek(0, 0);
    ASSERT_TRUE(ReadEventList(saved, true, 52));
    MemoryStream again;
    WriteEventLog(again);
    EXPECT_EQ(Bytes(again.Data(), again.Data() + again.StoredBytes()), bytes);
}


// The changer: each step it may change the world, and it logs what it did.
struct ChangingTeam : StateTeam {
    SnapshotWorld* world = nullptr;
    int steps = 0;
    void Tick(std::uint32_t /*ms*/) override {
        if (!Battle::RecordsEvents()) return;
        const std::uint32_t now = GameTimeNow();
        const int step = steps++;
        bool changed = false;
        if (step % 7 == 3) {
            StateSoldier* soldier = world->soldiers[step % 2];
            soldier->value += RandomDraw() % 5 + 1;
            PostEvent(new SetValueEvent(now, kSoldierObject, soldier->Id(), soldier->value));
            changed = true;
        }
        if (step == 400) {
            world->soldiers[1]->SetActive(false);
            PostEvent(new SetActiveEvent(now, kSoldierObject, world->soldiers[1]->Id(), false));
            changed = true;
        }
        if (step == 800) {
            world->ied->SetArmed(false);
            PostEvent(new SetActiveEvent(now, kIedObject, world->ied->Id(), false));
            changed = true;
        }
        if (step == 1000) {
            world->team->value = 777;
            PostEvent(new SetValueEvent(now, kTeamObject, world->team->Id(), 777));
            changed = true;
        }
        if (changed) gChangeSteps.push_back(now);
    }
};

// ---- effects and battlefield objects ----
// An IED that goes off by itself at its fuse time: the step's IED pass
// spends it and logs it (73).
struct FuseIed : StateIed {
    std::uint32_t fuse = 0;
    bool Update() override { return GameTimeNow() >= fuse; }
};

// A smoke puff made at 12.5 s (68) and the minefield cleared and revealed at
// 22.5 s (78); the minefield's state at the turn start is logged by the
// turn's initial states. The puff's values are ones its record carries
// exactly.
struct EffectsChangingTeam : StateTeam {
    Minefield* minefield = nullptr;
    int steps = 0;
    void Tick(std::uint32_t /*ms*/) override {
        if (!Battle::RecordsEvents()) return;
        const std::uint32_t now = GameTimeNow();
        const int step = steps++;
        if (step == 250) {
            new SmokeEffect(Vector3{30.0f, 30.0f, 2.0f}, 4, 90000, 144.0f, 3, nullptr, 1.0f, true, 1, 200);
        } else if (step == 450) {
            minefield->state = Minefield::kCleared;
            minefield->known = true;
            PostMinefieldStateEvent(minefield->Id(), now);
        } else {
            return;
        }
        gChangeSteps.push_back(now);
    }
};

// ---- the ground and a building ----
// A crater dug at 10 s, a side of the house broken open at 15 s and the
// house brought down by a blast at 30 s, each logged by the map's and the
// buildings' own events.
struct GroundChangingTeam : StateTeam {
    Building* house = nullptr;
    int steps = 0;
    void Tick(std::uint32_t /*ms*/) override {
        if (!Battle::RecordsEvents()) return;
        const int step = steps++;
        if (step == 200) {
            gBattle->map->AddCrater(Vector3{48.0f, 12.0f, 0.0f}, 6.0f);
        } else if (step == 300) {
            house->DamageWall(-1.0f, Vector3{27.5f, 22.0f, house->Base() + 1.0f});
        } else if (step == 600) {
            const Vector3 centre = (house->corners[0] + house->corners[2]) * 0.5f;
            house->ApplyBlast(Vector3{centre.x, centre.y, house->Base() + 2.0f}, 400.0f, false);
        } else {
            return;
        }
        gChangeSteps.push_back(GameTimeNow());
    }
};

// A round in flight across the turn's start whose course changes at 0.1,
// 0.2 and 0.3 s and which hits at 0.4 s, before it would leave the map; a tree pushed half way over at 22.5 s and
// down at 32.5 s; a wall piece knocked down at 25 s.
struct FlightAndFallTeam : StateTeam {
    Projectile* round = nullptr;
    int steps = 0;
    void Tick(std::uint32_t /*ms*/) override {
        if (!Battle::RecordsEvents()) return;
        const int step = steps++;
        BattleMap& map = *gBattle->map;
        if (step > 0 && step < 8 && step % 2 == 0) {
            round->velocity = round->velocity + Vector3{-5.0f, 3.0f, -1.0f};
        } else if (step == 8) {
            round->pendingImpact = true;
        } else if (step == 450) {
            map.PushTreeFall(0, 0.55f);
        } else if (step == 650) {
            map.PushTreeFall(0, 0.6f);
        } else if (step == 500) {
            map.walls[0]->Destroy();
        } else {
            return;
        }
        gChangeSteps.push_back(GameTimeNow());
    }
};

// A two-storey 8 m house of blank walls with a door in the middle of its
// south side at (24, 24) m, linked into the map's locations.
Building* AddHouse(Battle& battle) {
    constexpr std::int32_t kBlank = 1;
    constexpr std::int32_t kDoorMiddle = 2;
    constexpr std::int32_t kNoRoofLevel = 7;
    auto* b = new Building;
    if (!MakeTestHouse(*battle.map, *b, 6, 6, 2, kNoRoofLevel, kBlank)) {
        delete b;
        return nullptr;
    }
    b->ComputeStrength();
    b->storeys[0].sides[0].layout = kDoorMiddle;
    if (!battle.AddBuilding(b)) return nullptr;
    battle.map->BuildStoreyLocations({b}, true);
    b->PlaceSideExits(0, 0, true, 0, true);
    b->LinkAllExits();
    b->LinkStoreys();
    return b;
}

// The first unit of the step: it takes the state the last step left (the
// turn end's is taken after the computation).
struct RecordingTeam : StateTeam {
    bool started = false;
    std::uint32_t last = 0;
    void Tick(std::uint32_t /*ms*/) override {
        if (!Battle::RecordsEvents()) return;
        if (started) gComputed[last] = WorldState(*gBattle);
        started = true;
        last = GameTimeNow();
    }
};

std::int32_t FirstRow(bool action, std::int32_t replayKind) {
    for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
        if ((kBattlePhases[i].isActionPhase != 0) == action && kBattlePhases[i].replayKind == replayKind) return i;
    }
    return -1;
}

// Computes the turn from the clock's start in the first action row, keeps
// the end's state among the computed ones and leaves the battle in the
// replay row; the end's state.
Bytes ComputeTurn(Battle& battle, Environment& environment, StepStates& computed, StateOf state,
                  std::uint32_t start, std::uint32_t end) {
    battle.SetPhaseRow(FirstRow(true, 0));
    environment.SetGameTime(start);
    battle.ComputeActionPhase();
    const Bytes atEnd = state(battle);
    computed[end] = atEnd;
    battle.SetPhaseRow(FirstRow(false, 1));
    return atEnd;
}

class ReplayIdentityTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kStart = 60000;
    static constexpr std::uint32_t kEnd = 120000;

    void SetUp() override {
        gComputed.clear();
        gChangeSteps.clear();
        ClearIdRegistries();
        ClearEventLog();
        RegisterTestEventKinds();
        ASSERT_TRUE(RegisterEventKind<SetValueEvent>());
        ASSERT_TRUE(RegisterEventKind<SetActiveEvent>());
        RegisterSoldierEventKinds();
        RegisterSoldierItemEventKinds();
        RegisterBattleEffectEventKinds();
        RegisterEffectSpriteEventKinds();
        // (The projectile kinds, pooled, register before the pools too.)
        RegisterProjectileEventKinds();
        InitEventPools();
        UseEmptyRecordDoubles();
        InstallStateHooks();
        InstallSoldierStateHooks();
        host.playMode = PhasePlayMode::kHotSeat;
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        world = std::make_unique<SnapshotWorld>(*battle);
        (new RecordingTeam)->SetActive(true);
        // A 64 x 64 m map with the house, the map's and the buildings' event
        // kinds and the application's hooks.
        BuildTerrainMoveCosts();
        RegisterMapEventKinds();
        RegisterEventKind<BuildingDamageEvent>();
        RegisterEventKind<BuildingWallPartEvent>();
        RegisterRubbleEventKinds();
        SetMapEventSink(&TheMapEventRecorder());
        SetBuildingDamageHooks(&ApplicationBuildingDamageHooks());
        battle->map = new BattleMap(4, 4, nullptr);
        battle->map->AllocateLocations();
        battle->map->BuildTileLocations({});
        gBattleMap = battle->map;
        battle->ResetLosCache();
        house = AddHouse(*battle);
        ASSERT_NE(house, nullptr);
        // A tree and a stone wall piece in the map's north-east, and a round
        // fired before the turn.
        battle->map->trees.push_back(new Tree(8.0f, 56.0f, 0, battle->map, kTreeSpecies[1]));
        battle->map->BuildTreeIndex();
        battle->map->walls.push_back(
            new WallSegment(0, 0, 1, 1, false, 0, Vector3(56.0f, 56.0f, 0.0f), battle->map));
        // The bare vehicles have no model to size them: as small ones at
        // their place, so that the round flies past them.
        for (StateVehicle* vehicle : world->vehicles) vehicle->bounds.radius = 1.0f;
        auto* flights = new FlightAndFallTeam;
        flights->round =
            battle->LaunchProjectile(3, Vector3{2.0f, 2.0f, 1.5f}, Vector3{120.0f, 60.0f, 8.0f}, 0.0f, 0.0f, nullptr,
                                     false);
        flights->round->offMapRound = false;  // a round fired on the map: it ends at the map's edge
        flights->SetActive(true);
        for (StateSoldier* soldier : world->soldiers) soldier->position = Vector3{10.0f + soldier->Id(), 40.0f, 0.0f};
        for (Weapon*& w : gKit) w = new Weapon;
        world->soldiers[0]->weapons[0] = gKit[0];
        gKit[0]->SetHolder(world->soldiers[0]);
        auto* soldierChanger = new SoldierChangingTeam;
        soldierChanger->walker = world->soldiers[0];
        soldierChanger->turner = world->soldiers[1];
        soldierChanger->SetActive(true);
        auto* groundChanger = new GroundChangingTeam;
        groundChanger->house = house;
        groundChanger->SetActive(true);
        auto* changer = new ChangingTeam;
        changer->world = world.get();
        changer->SetActive(true);
        fuseIed = new FuseIed;
        fuseIed->value = 52;
        fuseIed->fuse = kStart + 17500;
        minefield = new Minefield;
        minefield->state = Minefield::kMarked;
        auto* effectsChanger = new EffectsChangingTeam;
        effectsChanger->minefield = minefield;
        effectsChanger->SetActive(true);
        SeedRandom(5150);
        computedEnd = ComputeTurn(*battle, environment, gComputed, &WorldState, kStart, kEnd);
    }
    void TearDown() override {
        SetMapEventSink(nullptr);
        SetBuildingDamageHooks(nullptr);
        world.reset();
        battle.reset();
        gBattleMap = nullptr;
        ClearEventLog();
        ForgetTestEventKinds();
        UseProgramRecords();
        ClearIdRegistries();
        ResetRandom();
        gBattle = nullptr;
    }
    // The checkpoints: every 5 s and every step that changed something.
    std::vector<std::uint32_t> Checkpoints() const {
        std::vector<std::uint32_t> times;
        for (std::uint32_t t = kStart; t <= kEnd; t += 5000) times.push_back(t);
        times.insert(times.end(), gChangeSteps.begin(), gChangeSteps.end());
        return times;
    }

    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    std::unique_ptr<SnapshotWorld> world;
    Building* house = nullptr;
    FuseIed* fuseIed = nullptr;
    Minefield* minefield = nullptr;
    Bytes computedEnd;
};

TEST_F(ReplayIdentityTest, TheComputedMinuteMadeEachChangeItLogged) {
    EXPECT_EQ(house->damageState, 4);
    EXPECT_TRUE(battle->lists.standingBuildings.empty());
    EXPECT_TRUE(house->storeys[0].sides[0].open);
    EXPECT_FALSE(battle->map->craters.empty());
    EXPECT_FALSE(world->soldiers[1]->active);
    EXPECT_TRUE(battle->lists.spentIeds.Contains(world->ied));
    EXPECT_EQ(world->team->value, 777);
    EXPECT_EQ(world->soldiers[0]->posture, 2);
    EXPECT_EQ(world->soldiers[0]->woundLevel, 1);
    EXPECT_EQ(world->soldiers[0]->exertion, 3);
    EXPECT_GT(world->soldiers[0]->position.x, 30.0f);
    EXPECT_EQ(world->soldiers[0]->weapons[0], gKit[1]);
    EXPECT_EQ(gKit[0]->holder, world->soldiers[1]);
    EXPECT_TRUE(battle->lists.spentIeds.Contains(fuseIed));
    EXPECT_EQ(minefield->state, Minefield::kCleared);
    EXPECT_TRUE(minefield->known);
    // The puff, and the fallen wall piece's dust.
    EXPECT_EQ(battle->lists.smokeEffects.Size(), 2u);
    // By the real kinds: the IED's, the minefield's at the start and when
    // cleared, the puff's and the collapse's dust.
    int spent = 0;
    int minefieldStates = 0;
    int puffs = 0;
    for (std::size_t i = 0; i < gEventLog.Size(); ++i) {
        GameEvent* e = gEventLog[i];
        spent += dynamic_cast<IedSpentEvent*>(e) != nullptr ? 1 : 0;
        minefieldStates += dynamic_cast<MinefieldStateEvent*>(e) != nullptr ? 1 : 0;
        puffs += dynamic_cast<SmokeEffectEvent*>(e) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(spent, 1);
    EXPECT_EQ(minefieldStates, 2);
    EXPECT_GT(puffs, 1);
    // The tree lies down, the wall piece fell, the round ended; each by its
    // kind: the round's launch at the turn start, its changed flights and its
    // end; the tree's falls (and its standing at the turn start), the wall's
    // fall (and its standing state), the rubble of the collapse.
    EXPECT_EQ(battle->map->trees[0]->fallProgress, 1.0f);
    EXPECT_TRUE(battle->map->walls[0]->destroyed);
    EXPECT_TRUE(battle->projectiles.Empty());
    std::map<int, int> kinds;
    std::uint32_t launchTime = 0;
    for (std::size_t i = 0; i < gEventLog.Size(); ++i) {
        GameEvent* e = gEventLog[i];
        MemoryStream s;
        e->Write(s);
        ++kinds[s.Data()[0]];
        if (s.Data()[0] == ProjectileLaunchEvent::kType) launchTime = e->time;
    }
    EXPECT_EQ(kinds[ProjectileLaunchEvent::kType], 1);
    EXPECT_EQ(launchTime, kStart);
    EXPECT_EQ(kinds[ProjectileFlightEvent::kType], 5) << "the first flight at once, then each change";
    EXPECT_EQ(kinds[ProjectileRemoveEvent::kType], 1);
    EXPECT_EQ(kinds[TreeFallEvent::kType], 3);
    EXPECT_EQ(kinds[WallStateEvent::kType], 2);
    EXPECT_GT(kinds[GroundTypeEvent::kType], 0);
    EXPECT_GT(kinds[RubbleAddEvent::kType], 0);
}

TEST_F(ReplayIdentityTest, TheSnapshotReadBackWritesItsStoredBytes) {
    const Bytes stored(battle->snapshotStream.Data(), battle->snapshotStream.Data() + battle->snapshotStream.Size());
    ASSERT_TRUE(battle->RestoreSnapshot());
    MemoryStream& stream = battle->snapshotStream;
    stream.Seek(0, 0);
    battle->WriteSnapshot();
    EXPECT_EQ(Bytes(stream.Data(), stream.Data() + stream.Size()), stored);
}

TEST_F(ReplayIdentityTest, PlayingAtTheClocksPaceGivesEveryStepsStateEachTime) {
    ASSERT_EQ(gComputed.size(), 1201u);
    ASSERT_GE(gChangeSteps.size(), 100u);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_TRUE(PlaysEveryStep(*battle, environment, gComputed, &WorldState, kStart, kEnd));
        EXPECT_TRUE(SameState(WorldState(*battle), computedEnd));
    }
}

TEST_F(ReplayIdentityTest, OneForwardSeekAndOneSeekBackFromTheEndGiveTheComputedState) {
    ExpectSeeksGiveTheStates(*battle, gComputed, &WorldState, Checkpoints(), kEnd);
}

TEST_F(ReplayIdentityTest, RandomSeeksBackAndForthThenPlayToTheEndGiveTheEndState) {
    std::uint32_t state = 12345;
    for (int i = 0; i < 60; ++i) {
        state = state * 1103515245u + 12345u;
        const std::uint32_t t = kStart + (state >> 8) % (kEnd - kStart + 1);
        battle->SeekTo(t);
        const std::uint32_t step = kStart + (t - kStart) / 50 * 50;
        ASSERT_TRUE(SameState(WorldState(*battle), gComputed.at(step))) << "at " << t;
    }
    battle->SeekTo(kEnd);
    EXPECT_TRUE(SameState(WorldState(*battle), computedEnd));
}

}  // namespace

// ---- the unit and weapon kinds ----
// A minute in which a team's contacts, memory, suppression and morale, a
// squad's teams, a mount's set-up, aim and damage and a rifle's rounds change
// and are logged as their own event kinds, with the real kinds' readers and
// posters. The state records stand in for the units' and mounts' own: each
// is the object's id followed by the events that carry its parts, so the
// snapshot restores exactly what the events replay.
namespace {

// Reads one event record from the stream with its kind's reader.
GameEvent* ReadOneEvent(Stream& stream) {
    std::uint8_t type = 0;
    if (!stream.ReadU8(type)) return nullptr;
    const EventReader reader = FindEventReader(type);
    if (reader == nullptr) return nullptr;
    EventSource source{stream, 52};
    return reader(source);
}

// Reads count records, applies them all when every one was read (and apply
// is set), and disposes of them.
bool ReadAndApplyEvents(Stream& stream, int count, bool apply) {
    std::vector<GameEvent*> read;
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        GameEvent* event = ReadOneEvent(stream);
        if (event == nullptr) ok = false;
        if (event != nullptr) read.push_back(event);
    }
    if (ok && apply) {
        for (GameEvent* event : read) event->Apply();
    }
    for (GameEvent* event : read) DisposeEvent(event);
    return ok;
}

void WriteTeamRecord(Stream& stream, Team& team) {
    stream.WriteU16(static_cast<std::uint16_t>(team.Id()));
    TeamSightedEvent(0, team.Id(), team.sighted).Write(stream);
    TeamContactsEvent(0, team.Id(), team.knownContacts).Write(stream);
    TeamSuppressionEvent(0, team.Id(), team.suppressionWindow).Write(stream);
    UnitMoraleEvent(0, team.Id(), team.morale).Write(stream);
    UnitPauseEvent(0, team.Id(), team.pause).Write(stream);
}
bool ReadTeamRecord(Stream& stream, bool apply) {
    std::int16_t id = 0;
    if (!stream.ReadI16(id) || FindTeam(id) == nullptr) return false;
    return ReadAndApplyEvents(stream, 5, apply);
}

void WriteSquadRecord(Stream& stream, Squad& squad) {
    stream.WriteU16(static_cast<std::uint16_t>(squad.Id()));
    SquadTeamsEvent(0, &squad, squad.teams).Write(stream);
}
bool ReadSquadRecord(Stream& stream, bool apply) {
    std::int16_t id = 0;
    if (!stream.ReadI16(id) || FindSquad(id) == nullptr) return false;
    return ReadAndApplyEvents(stream, 1, apply);
}

void WriteMountRecord(Stream& stream, WeaponMount& mount) {
    stream.WriteU16(static_cast<std::uint16_t>(mount.GetWeapon().Id()));
    stream.WriteU8(mount.deployed ? 1 : 0);
    stream.WriteI32(mount.state);
    stream.WriteFloat(mount.azimuth);
    stream.WriteFloat(mount.elevation);
    for (float damage : mount.partDamage) stream.WriteFloat(damage);
}
bool ReadMountRecord(Stream& stream, bool apply) {
    std::int16_t id = 0;
    std::uint8_t deployed = 0;
    std::int32_t state = 0;
    float azimuth = 0.0f, elevation = 0.0f;
    std::array<float, WeaponMount::kParts> damage{};
    if (!stream.ReadI16(id) || !stream.ReadU8(deployed) || !stream.ReadI32(state) || !stream.ReadFloat(azimuth) ||
        !stream.ReadFloat(elevation)) {
        return false;
    }
    for (float& part : damage) {
        if (!stream.ReadFloat(part)) return false;
    }
    WeaponMount* mount = FindWeaponMount(id);
    if (mount == nullptr) return false;
    if (apply) {
        mount->deployed = deployed != 0;
        mount->state = state;
        mount->azimuth = azimuth;
        mount->elevation = elevation;
        mount->partDamage = damage;
    }
    return true;
}

// The state the replay must give back: the teams, the squads, the active
// mounts and the soldiers' loaded ammunition.
Bytes UnitWorldState(Battle& battle) {
    MemoryStream out(4096);
    for (Team* team : battle.lists.teams) WriteTeamRecord(out, *team);
    for (Squad* squad : battle.lists.squads) WriteSquadRecord(out, *squad);
    for (WeaponMount* mount : battle.lists.activeMounts) WriteMountRecord(out, *mount);
    for (Soldier* soldier : battle.lists.soldiers) {
        for (const Weapon* weapon : soldier->weapons) {
            if (weapon == nullptr) continue;
            out.WriteI32(weapon->ammoRow);
            out.WriteI32(weapon->rounds);
        }
    }
    return Bytes(out.Data(), out.Data() + out.Position());
}

std::map<std::uint32_t, Bytes> gUnitComputed;
std::vector<std::uint32_t> gUnitChangeSteps;

// The objects: the changing team, two more teams and their squad, a
// soldier in each team (the first with a rifle), a vehicle that takes each step's state, and
// a crew-served gun set up in play.
struct UnitWorld;

struct UnitChangingTeam : Team {
    UnitWorld* world = nullptr;
    int steps = 0;
    void Tick(std::uint32_t /*ms*/) override;
};

struct UnitRecordingVehicle : Vehicle {
    void Update(std::uint32_t /*ms*/) override {
        if (Battle::RecordsEvents()) gUnitComputed[GameTimeNow()] = UnitWorldState(*gBattle);
    }
};

struct UnitWorld {
    explicit UnitWorld(Battle& battle) {
        changer = new UnitChangingTeam;
        changer->world = this;
        changer->SetActive(true);
        for (Team*& team : teams) {
            team = new Team;
            team->SetActive(true);
        }
        squad = new Squad;
        squad->SetActive(true);
        squad->teams = {teams[0]};
        for (Soldier*& soldier : soldiers) {
            soldier = new Soldier;
            soldier->SetActive(true);
        }
        // Teams without soldiers leave play at the step.
        changer->AddSoldier(soldiers[0]);
        teams[0]->AddSoldier(soldiers[1]);
        teams[1]->AddSoldier(soldiers[2]);
        // The window's length as the teams' suppression timer keeps it: a
        // change of it reaches a replay only with the next suppression event.
        for (Team* team : teams) team->suppressionWindow.lengthMs = team->SuppressionLengthMs();
        rifle = new Weapon;
        rifle->ammoRow = 9;
        rifle->rounds = 30;
        soldiers[0]->weapons[0] = rifle;
        gun = new Weapon(true);
        gun->GetMount()->SetActive(true);
        recorder = new UnitRecordingVehicle;
        battle.AddVehicle(recorder);
    }
    WeaponMount& mount() const { return *gun->GetMount(); }

    UnitChangingTeam* changer = nullptr;
    Team* teams[2] = {};
    Squad* squad = nullptr;
    Soldier* soldiers[3] = {};
    Weapon* rifle = nullptr;
    Weapon* gun = nullptr;
    UnitRecordingVehicle* recorder = nullptr;
};

void UnitChangingTeam::Tick(std::uint32_t /*ms*/) {
    if (!Battle::RecordsEvents()) return;
    const std::uint32_t now = GameTimeNow();
    const int step = steps++;
    UnitWorld& w = *world;
    const Combatant* contacts[] = {w.soldiers[1], w.recorder, w.gun->GetMount(), w.soldiers[0]};
    const std::size_t before = gEventLog.Size();
    if (step % 50 == 10) {
        const Combatant* object = contacts[(step / 50) % 4];
        if (!sighted.insert(object)) sighted.erase(object);
        PostTeamSightedEvent(Id(), now);
    }
    if (step % 90 == 20) {
        knownContacts.assign(contacts[(step / 90) % 4], ContactMemory{Vector3{step * 0.5f, 3.0f, 1.0f}, now});
        PostTeamContactsEvent(Id(), now);
    }
    if (step % 60 == 30) {
        suppressionWindow.entries.push_back({step * 0.25f, static_cast<std::int32_t>(now)});
        if (suppressionWindow.entries.size() > 3) suppressionWindow.entries.pop_front();
        suppressionWindow.lastTime = static_cast<std::int32_t>(now);
        PostTeamSuppressionEvent(Id(), now);
    }
    if (step % 100 == 40) {
        w.mount().azimuth += 0.1f;
        w.mount().elevation -= 0.02f;
        PostEvent(new MountAzimuthEvent(now, w.gun->Id(), w.mount().azimuth));
        PostEvent(new MountElevationEvent(now, w.gun->Id(), w.mount().elevation));
    }
    if (step % 150 == 70) {
        w.rifle->rounds -= 1;
        PostWeaponAmmoEvent(w.rifle->Id(), now);
    }
    if (step == 200) {
        w.mount().state = 17;
        w.mount().Deploy();
    }
    if (step == 300 || step == 700) {
        w.squad->teams = step == 300 ? std::vector<Team*>{w.teams[1]} : std::vector<Team*>{w.teams[1], w.teams[0]};
        PostSquadTeamsEvent(*w.squad);
    }
    if (step == 500) {
        w.mount().AddDamage(-3.0f, 2);
    }
    if (step == 600) {
        morale = 3;
        PostUnitMoraleEvent(Id(), now, ReplicatedPart(2));
        NotePostedPart(2);
    }
    if (step == 650) {
        pause = 4000;
        auto state = std::make_unique<MemoryStream>(256);
        WriteTeamRecord(*state, *this);
        state->CutAndRewind();
        PostUnitStateEvent(Id(), now, std::move(state));
        NotePostedPart(6);
    }
    if (step == 800) {
        w.mount().state = 3;
        w.mount().Undeploy();
    }
    if (step == 900) {
        w.mount().AddDamage(-25.0f, 7);
    }
    if (gEventLog.Size() != before) gUnitChangeSteps.push_back(now);
}

class UnitReplayIdentityTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kStart = 60000;
    static constexpr std::uint32_t kEnd = 120000;

    void SetUp() override {
        gUnitComputed.clear();
        gUnitChangeSteps.clear();
        ClearIdRegistries();
        ClearEventLog();
        ForgetEventReaders();
        RegisterUnitEventKinds();
        RegisterTeamContactEventKinds();
        RegisterWeaponEventKinds();
        // Its idle soldiers settle into their postures on their own.
        RegisterSoldierEventKinds();
        InitEventPools();
        UseEmptyRecordDoubles();
        BattleRecords& h = gRecordDoubles;
        h.teams.writeState = &WriteTeamRecord;
        h.teams.readState = &ReadTeamRecord;
        h.squads.writeState = &WriteSquadRecord;
        h.squads.readState = &ReadSquadRecord;
        h.mounts.writeState = &WriteMountRecord;
        h.mounts.readState = &ReadMountRecord;
        host.playMode = PhasePlayMode::kHotSeat;
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        world = std::make_unique<UnitWorld>(*battle);
        computedEnd = ComputeTurn(*battle, environment, gUnitComputed, &UnitWorldState, kStart, kEnd);
    }
    void TearDown() override {
        battle.reset();
        world.reset();
        ClearEventLog();
        ForgetEventReaders();
        UseProgramRecords();
        ClearIdRegistries();
        gBattle = nullptr;
    }

    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    std::unique_ptr<UnitWorld> world;
    Bytes computedEnd;
};

TEST_F(UnitReplayIdentityTest, PlayingAtTheClocksPaceGivesEveryStepsState) {
    ASSERT_EQ(gUnitComputed.size(), 1201u);
    ASSERT_GE(gUnitChangeSteps.size(), 60u);
    EXPECT_NE(gUnitComputed.at(kStart), computedEnd);
    EXPECT_TRUE(PlaysEveryStep(*battle, environment, gUnitComputed, &UnitWorldState, kStart, kEnd));
    EXPECT_EQ(UnitWorldState(*battle), computedEnd);
}

TEST_F(UnitReplayIdentityTest, SeeksForwardAndBackGiveTheComputedState) {
    std::vector<std::uint32_t> times = gUnitChangeSteps;
    for (std::uint32_t t = kStart; t <= kEnd; t += 5000) times.push_back(t);
    ExpectSeeksGiveTheStates(*battle, gUnitComputed, &UnitWorldState, times, kEnd);
    ASSERT_NO_FATAL_FAILURE(ExpectLogReadsBackToItsBytes());
    battle->SeekTo(kStart);
    battle->SeekTo(kEnd);
    EXPECT_EQ(UnitWorldState(*battle), computedEnd) << "the read-back log replays to the same end";
}

}  // namespace

// ---- the vehicle kinds ----
// A minute in which a vehicle drives (its position, velocity, throttle,
// drive level, running gear, heading and tilt), aims its turret and fires
// (a mount's azimuth, elevation and recoil), sways, has a component damaged
// and its speed cut, changes crew and commander, opens a hatch, is set on
// fire, spends rounds and is knocked out, each logged by the vehicle kinds'
// own posters. Its state record stands in for the vehicle's own: the id
// followed by every value those kinds replay, so the snapshot restores
// exactly what they replay.
namespace {

std::map<std::uint32_t, Bytes> gVehicleComputed;
std::vector<std::uint32_t> gVehicleChangeSteps;

Bytes VehicleWorldState(Battle& battle);

void WriteQuaternion(Stream& s, const Quaternion& q) {
    for (float f : {q.w, q.x, q.y, q.z}) s.WriteFloat(f);
}

// The values the record carries, in its order (the ready rounds follow).
struct VehicleRecordValues {
    std::vector<float> floats;
    std::vector<std::int32_t> ints;
};

VehicleRecordValues RecordValues(const Vehicle& v) {
    VehicleRecordValues r;
    const auto quaternion = [&r](const Quaternion& q) { r.floats.insert(r.floats.end(), {q.w, q.x, q.y, q.z}); };
    r.floats = {v.position.x, v.position.y, v.position.z, v.velocity.x, v.velocity.y, v.velocity.z,
                v.steering,   v.throttle,   v.tiltX,      v.tiltY,      v.speedFactor};
    quaternion(v.orientation);
    quaternion(v.bodySway.offset);
    quaternion(v.bodySway.velocity);
    for (const VehicleMountState& m : v.mountStates) {
        r.floats.insert(r.floats.end(), {m.azimuth, m.elevation, m.recoil.position, m.recoil.velocity});
    }
    for (const VehicleHatch& h : v.hatches) {
        r.floats.push_back(h.angle);
        r.ints.insert(r.ints.end(), {h.state, h.moveStart});
    }
    for (const VehicleComponent& c : v.components) r.floats.push_back(c.damage);
    for (const VehicleModelState& model : v.lodModels) {
        for (const VehicleWheel& w : model.leftWheels) r.floats.push_back(w.turnAngle);
        for (const VehicleWheel& w : model.rightWheels) r.floats.push_back(w.turnAngle);
        for (const ModelNode* track : model.leftTracks) r.floats.push_back(track->textureScrollU);
    }
    r.ints.insert(r.ints.end(), {v.motionState, v.status, v.knockedOut ? 1 : 0, v.fireSeed, static_cast<std::int32_t>(v.fires.size()),
                                 v.commandingUnit != nullptr ? v.commandingUnit->Id() : 0});
    for (const VehiclePosition& p : v.positions) {
        r.ints.insert(r.ints.end(), {p.occupant != nullptr ? p.occupant->Id() : 0, p.replayedExposed});
    }
    return r;
}

void WriteVehicleRecord(Stream& stream, Vehicle& vehicle) {
    stream.WriteU16(static_cast<std::uint16_t>(vehicle.Id()));
    const VehicleRecordValues values = RecordValues(vehicle);
    for (float f : values.floats) stream.WriteFloat(f);
    for (std::int32_t i : values.ints) stream.WriteI32(i);
    vehicle.readyAmmo.Write(stream);
}

bool ReadVehicleRecord(Stream& stream, bool apply) {
    std::int16_t id = 0;
    if (!stream.ReadI16(id)) return false;
    Vehicle* v = FindVehicleById(id);
    if (v == nullptr) return false;
    VehicleRecordValues r = RecordValues(*v);
    for (float& f : r.floats) {
        if (!stream.ReadFloat(f)) return false;
    }
    for (std::int32_t& i : r.ints) {
        if (!stream.ReadI32(i)) return false;
    }
    AmmoStock ready;
    if (!ready.Read(stream)) return false;
    if (!apply) return true;
    std::size_t f = 0, n = 0;
    const auto next = [&] { return r.floats[f++]; };
    const auto nextInt = [&] { return r.ints[n++]; };
    const auto quaternion = [&](Quaternion& q) {
        q.w = next();
        q.x = next();
        q.y = next();
        q.z = next();
    };
    v->position = Vector3{next(), next(), next()};
    v->velocity = Vector3{next(), next(), next()};
    v->steering = next();
    v->throttle = next();
    v->tiltX = next();
    v->tiltY = next();
    v->speedFactor = next();
    quaternion(v->orientation);
    quaternion(v->bodySway.offset);
    quaternion(v->bodySway.velocity);
    for (VehicleMountState& m : v->mountStates) {
        m.azimuth = next();
        m.elevation = next();
        m.recoil.position = next();
        m.recoil.velocity = next();
    }
    for (VehicleHatch& h : v->hatches) {
        h.angle = next();
        h.state = nextInt();
        h.moveStart = nextInt();
    }
    for (VehicleComponent& c : v->components) c.damage = next();
    for (VehicleModelState& model : v->lodModels) {
        for (VehicleWheel& w : model.leftWheels) w.turnAngle = next();
        for (VehicleWheel& w : model.rightWheels) w.turnAngle = next();
        for (ModelNode* track : model.leftTracks) track->textureScrollU = next();
    }
    v->motionState = nextInt();
    v->status = nextInt();
    v->knockedOut = nextInt() != 0;
    v->fireSeed = static_cast<std::int16_t>(nextInt());
    // A state without fires puts them out; fires come from their seed.
    if (nextInt() == 0) v->PutOutFires();
    v->commandingUnit = FindUnitById(nextInt());
    for (VehiclePosition& p : v->positions) {
        p.occupant = FindSoldierById(nextInt());
        p.replayedExposed = nextInt();
    }
    v->readyAmmo = ready;
    return true;
}

// Each step it changes itself as its driver, gunner and damage would, logs
// the change with the vehicle kinds' posters, and then takes the step's
// state.
struct ChangingVehicle : Vehicle {
    Soldier* crew[2] = {};
    Team* teams[2] = {};
    int steps = 0;
    float heading = 0.0f;

    void Update(std::uint32_t /*ms*/) override {
        if (!Battle::RecordsEvents()) return;
        const std::uint32_t now = GameTimeNow();
        const int step = steps++;
        const std::size_t before = gEventLog.Size();
        if (step % 5 == 1) {
            velocity = Vector3{3.0f + 0.01f * static_cast<float>(step % 40), 1.0f, 0.0f};
            position = position + velocity * 0.25f;
            steering = 0.4f + 0.001f * static_cast<float>(step % 300);
            PostVehicleMoveEvent(*this);
            PostVehicleThrottleEvent(*this);
            // The running gear turns by the travel of each side.
            for (VehicleModelState& model : lodModels) {
                for (VehicleWheel& w : model.leftWheels) w.turnAngle += 0.8f / w.radius;
                for (VehicleWheel& w : model.rightWheels) w.turnAngle += 0.7f / w.radius;
                for (ModelNode* track : model.leftTracks) track->ScrollTextureU(0.8f * 0.7f);
            }
            PostVehicleRunningGearEvent(*this, 0.8f, 0.7f);
        }
        if (step % 20 == 3) {
            heading += 0.05f;
            orientation.FromEulerAngles(0.0f, 0.0f, heading);
            PostVehicleOrientationEvent(*this);
            tiltX = 0.02f * static_cast<float>(step % 3);
            tiltY = -0.01f * static_cast<float>(step % 5);
            orientation.FromEulerAngles(tiltX, tiltY, Heading(false));
            PostVehicleTiltEvent(*this);
        }
        if (step % 4 == 2) {
            mountStates[1].azimuth += 0.03f;
            mountStates[1].elevation = 0.01f * static_cast<float>(step % 7);
            PostVehicleMountAimEvents(*this, 1);
        }
        if (step % 100 == 50) {
            mountStates[1].recoil.velocity += 2.5f;
            PostVehicleMountRecoilEvent(*this, 1, 2.5f);
        }
        if (step % 30 == 10) {
            throttle = 0.5f + 0.001f * static_cast<float>(step);
            PostVehicleDriveEvent(Id(), now);
        }
        if (step == 150) {
            bodySway.offset = Quaternion(0.999f, 0.02f, 0.0f, 0.0f);
            bodySway.velocity = Quaternion(0.99f, 0.0f, 0.1f, 0.0f);
            PostVehicleSwayEvent(*this);
        }
        if (step == 200) {
            motionState = 1;
            PostVehicleMotionStateEvent(*this);
        }
        if (step == 300) {
            components[1].damage = 0.6f;
            PostVehicleComponentEvent(*this, 1);
            speedFactor = 0.5f;
            PostVehicleSpeedFactorEvent(*this);
        }
        if (step == 400) {
            status = 1;
            PostVehicleStatusEvent(*this);
        }
        if (step == 500) {
            positions[0].occupant = crew[1];
            positions[1].occupant = nullptr;
            PostVehicleOccupantEvent(*this, 0);
            PostVehicleOccupantEvent(*this, 1);
            commandingUnit = teams[1];
            PostVehicleCommandEvent(*this);
        }
        if (step == 600) {
            hatches[0] = VehicleHatch{1, static_cast<std::int32_t>(now), 0.0f};
            PostVehicleHatchEvent(*this, 0);
            positions[0].replayedExposed = 2;
            PostVehicleExposureEvent(*this, 0, true);
        }
        if (step == 700) {
            SetOnFire();
            status = 2;
            PostVehicleStatusEvent(*this);
        }
        if (step == 800) {
            readyAmmo.Take(100, 5);
            PostVehicleReadyAmmoEvent(*this, false);
        }
        if (step == 900) {
            status = 3;
            knockedOut = true;
            PostVehicleStatusEvent(*this);
        }
        if (gEventLog.Size() != before) gVehicleChangeSteps.push_back(now);
        gVehicleComputed[now] = VehicleWorldState(*gBattle);
    }
};

Bytes VehicleWorldState(Battle& battle) {
    MemoryStream out(1024);
    for (Vehicle* vehicle : battle.lists.vehicles) WriteVehicleRecord(out, *vehicle);
    return Bytes(out.Data(), out.Data() + out.Position());
}

class VehicleReplayIdentityTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kStart = 60000;
    static constexpr std::uint32_t kEnd = 120000;

    void SetUp() override {
        gVehicleComputed.clear();
        gVehicleChangeSteps.clear();
        ClearIdRegistries();
        ClearEventLog();
        ForgetEventReaders();
        RegisterVehicleMotionEventKinds();
        RegisterVehicleStateEventKinds();
        UseEmptyRecordDoubles();
        gRecordDoubles.vehicles.writeState = &WriteVehicleRecord;
        gRecordDoubles.vehicles.readState = &ReadVehicleRecord;
        host.playMode = PhasePlayMode::kHotSeat;
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        vehicle = new ChangingVehicle;
        for (int i = 0; i < 2; ++i) {
            vehicle->teams[i] = new Team;
            vehicle->teams[i]->SetActive(true);
            vehicle->crew[i] = new Soldier;
            vehicle->crew[i]->SetActive(true);
            vehicle->teams[i]->AddSoldier(vehicle->crew[i]);
        }
        vehicle->position = Vector3{100.0f, 100.0f, 0.0f};
        vehicle->mountStates.resize(2);
        vehicle->hatches.resize(2);
        vehicle->components.resize(3);
        vehicle->positions.resize(2);
        vehicle->positions[0].occupant = vehicle->crew[0];
        vehicle->positions[1].occupant = vehicle->crew[1];
        vehicle->commandingUnit = vehicle->teams[0];
        vehicle->readyAmmo.Add(100, 40);
        for (int level = 0; level < 2; ++level) {
            VehicleModelState model;
            model.root = std::make_unique<ModelNode>();
            model.leftWheels.push_back({nullptr, 0.4f, 0.0f});
            model.rightWheels.push_back({nullptr, 0.4f, 0.0f});
            model.leftTracks.push_back(model.root.get());
            vehicle->lodModels.push_back(std::move(model));
        }
        battle->AddVehicle(vehicle);
        SeedRandom(4242);
        computedEnd = ComputeTurn(*battle, environment, gVehicleComputed, &VehicleWorldState, kStart, kEnd);
    }
    void TearDown() override {
        battle.reset();
        ClearEventLog();
        ForgetEventReaders();
        UseProgramRecords();
        ClearIdRegistries();
        ResetRandom();
        gBattle = nullptr;
    }

    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    ChangingVehicle* vehicle = nullptr;
    Bytes computedEnd;
};

TEST_F(VehicleReplayIdentityTest, TheComputedMinuteDroveAimedTookDamageAndChangedCrew) {
    EXPECT_GT(vehicle->position.x, 150.0f);
    EXPECT_GT(vehicle->mountStates[1].azimuth, 5.0f);
    EXPECT_FLOAT_EQ(vehicle->components[1].damage, 0.6f);
    EXPECT_EQ(vehicle->positions[0].occupant, vehicle->crew[1]);
    EXPECT_EQ(vehicle->commandingUnit, vehicle->teams[1]);
    // It was set on fire: the seed went out (a vehicle of no model has no
    // crew compartment to place fires on).
    int ignitions = 0;
    for (std::size_t i = 0; i < gEventLog.Size(); ++i) {
        const auto* e = dynamic_cast<VehicleIgniteEvent*>(gEventLog[i]);
        if (e != nullptr && e->seed == vehicle->fireSeed) ++ignitions;
    }
    EXPECT_EQ(ignitions, 1);
    EXPECT_EQ(vehicle->status, 3);
    EXPECT_EQ(vehicle->readyAmmo.RoundsOf(100), 35);
}

TEST_F(VehicleReplayIdentityTest, PlayingAtTheClocksPaceGivesEveryStepsState) {
    ASSERT_EQ(gVehicleComputed.size(), 1201u);
    ASSERT_GE(gVehicleChangeSteps.size(), 300u);
    EXPECT_TRUE(PlaysEveryStep(*battle, environment, gVehicleComputed, &VehicleWorldState, kStart, kEnd));
    EXPECT_TRUE(SameState(VehicleWorldState(*battle), computedEnd));
}

TEST_F(VehicleReplayIdentityTest, SeeksForwardAndBackGiveTheComputedState) {
    std::vector<std::uint32_t> times;
    for (std::size_t i = 0; i < gVehicleChangeSteps.size(); i += 7) times.push_back(gVehicleChangeSteps[i]);
    for (std::uint32_t t = kStart; t <= kEnd; t += 5000) times.push_back(t);
    ExpectSeeksGiveTheStates(*battle, gVehicleComputed, &VehicleWorldState, times, kEnd);
}

TEST_F(VehicleReplayIdentityTest, TheLogReadBackFromItsBytesReplaysToTheSameEnd) {
    ASSERT_NO_FATAL_FAILURE(ExpectLogReadsBackToItsBytes());
    battle->SeekTo(kStart);
    battle->SeekTo(kEnd);
    EXPECT_TRUE(SameState(VehicleWorldState(*battle), computedEnd)) << "the turn end's state record puts it back";
}

}  // namespace

// ---- the soldiers' replication ----
// A minute in which one soldier walks, stops, goes prone, walks on, changes
// his action and weapon, is wounded and tires, and another turns on the
// spot, none of it logged by hand: the battle's replication step records
// what changed. Their figures (place, facing, posture, action, wound,
// weapons) are read back as bytes every 5 s at the clock's pace through the
// replay step, which carries the figures on between their records, and
// after seeks both ways; the turn's end also gives back his exertion. (He
// sets off on whole 100 ms from the turn start, so that a record falls on
// every 5 s while he walks: between records the replay only foresees him
// from his last two, which the last test checks.)
namespace {

std::map<std::uint32_t, Bytes> gFigureComputed;

Bytes FigureState(Battle& battle) {
    MemoryStream out(256);
    for (Soldier* s : battle.lists.soldiers) {
        out.WriteU16(static_cast<std::uint16_t>(s->Id()));
        for (float f : {s->position.x, s->position.y, s->position.z, s->orientation.w, s->orientation.x,
                        s->orientation.y, s->orientation.z}) {
            out.WriteFloat(f);
        }
        out.WriteI32(s->posture);
        out.WriteI32(s->state);
        out.WriteI32(s->woundLevel);
        out.WriteU32(s->casualtyTime);
        for (Weapon* w : s->weapons) out.WriteU16(static_cast<std::uint16_t>(w != nullptr ? w->Id() : 0));
    }
    return Bytes(out.Data(), out.Data() + out.Position());
}

// The first unit of the step takes the state the last step left.
struct FigureRecordingTeam : StateTeam {
    bool started = false;
    std::uint32_t last = 0;
    void Tick(std::uint32_t /*ms*/) override {
        if (!Battle::RecordsEvents()) return;
        if (started) gFigureComputed[last] = FigureState(*gBattle);
        started = true;
        last = GameTimeNow();
    }
};

struct FigureChangingTeam : StateTeam {
    Soldier* walker = nullptr;
    Soldier* turner = nullptr;
    Weapon* spare = nullptr;
    int steps = 0;
    float heading = 0.0f;
    void Tick(std::uint32_t /*ms*/) override {
        if (!Battle::RecordsEvents()) return;
        const int step = steps++;
        const bool walking = (step > 0 && step < 300) || (step >= 400 && step < 900);
        // A slower pace while he crawls and once he tires.
        if (walking) walker->position = walker->position + Vector3{step < 300 ? 0.07f : 0.03f, 0.02f, 0.0f};
        if (step % 3 != 0) {
            heading += 0.013f;
            turner->SetHeading(heading);
        }
        if (step == 350) {
            walker->posture = 2;
            walker->ExecuteMotionCommand(false, false, false);
        } else if (step == 420) {
            walker->SetActionQuietly(13);
        } else if (step == 501) {
            walker->weapons[0] = spare;
        } else if (step == 650) {
            walker->woundLevel = 1;
            walker->casualtyTime = GameTimeNow();
        }
        if (step > 600) walker->exertion += 1;
    }
};

// A soldier whose doings are the changer's: his own step does nothing.
struct DrivenSoldier : Soldier {
    void Tick(std::uint32_t /*ms*/) override {}
};

class SoldierFigureReplayTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kStart = 60000;
    static constexpr std::uint32_t kEnd = 120000;

    void SetUp() override {
        gFigureComputed.clear();
        ClearIdRegistries();
        ClearEventLog();
        ForgetEventReaders();
        RegisterSoldierEventKinds();
        RegisterSoldierItemEventKinds();
        InitEventPools();
        UseEmptyRecordDoubles();
        gRecordDoubles.soldiers = ProgramBattleRecords().soldiers;
        host.playMode = PhasePlayMode::kHotSeat;
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        (new FigureRecordingTeam)->SetActive(true);
        changer = new FigureChangingTeam;
        changer->SetActive(true);
        for (Soldier*& s : soldiers) {
            s = new DrivenSoldier;
            s->SetActive(true);
        }
        changer->walker = soldiers[0];
        changer->turner = soldiers[1];
        soldiers[0]->position = Vector3{10.0f, 20.0f, 0.0f};
        soldiers[1]->position = Vector3{30.0f, 20.0f, 0.0f};
        soldiers[0]->weapons[0] = new Weapon;
        changer->spare = new Weapon;
        SeedRandom(77);
        computedEnd = ComputeTurn(*battle, environment, gFigureComputed, &FigureState, kStart, kEnd);
        endExertion = soldiers[0]->exertion;
    }
    void TearDown() override {
        battle.reset();
        ClearEventLog();
        ResetEventPools();
        ForgetEventReaders();
        UseProgramRecords();
        ClearIdRegistries();
        ResetRandom();
        gBattle = nullptr;
    }

    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    FigureChangingTeam* changer = nullptr;
    Soldier* soldiers[2] = {};
    Bytes computedEnd;
    std::int32_t endExertion = 0;
};

TEST_F(SoldierFigureReplayTest, TheComputedMinuteWalkedTurnedWentProneAndTired) {
    const Soldier& walker = *soldiers[0];
    EXPECT_GT(walker.position.x, 40.0f);
    EXPECT_EQ(walker.posture, 2);
    EXPECT_EQ(walker.state, 13);
    EXPECT_EQ(walker.woundLevel, 1);
    EXPECT_EQ(walker.weapons[0], changer->spare);
    EXPECT_GT(endExertion, 300);
    std::map<int, int> kinds;
    for (GameEvent* e : gEventLog) {
        MemoryStream s;
        e->Write(s);
        ++kinds[s.Data()[0]];
    }
    EXPECT_GT(kinds[SoldierMoveEvent::kType], 390) << "one every 100 ms while he walks";
    EXPECT_GT(kinds[SoldierHeadingEvent::kType], 700) << "the turner's every turn";
    EXPECT_EQ(kinds[SoldierWoundEvent::kType], 2 + 1) << "both soldiers' first, then the wound";
    EXPECT_GE(kinds[SoldierWeaponsEvent::kType], 2 + 1);
    EXPECT_EQ(kinds[SoldierPostureEvent::kType], 0) << "outside network play the motion events carry it";
}

TEST_F(SoldierFigureReplayTest, AtTheClocksPaceTheReplayStepShowsTheFiguresAsComputedEvery5s) {
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        battle->SeekToTurnStart();
        ASSERT_TRUE(SameState(FigureState(*battle), gFigureComputed.at(kStart)));
        for (std::uint32_t t = kStart + 50; t <= kEnd; t += 50) {
            environment.SetGameTime(t);
            environment.RestartFrameClock(50);
            battle->ReplayStep();
            if ((t - kStart) % 5000 == 0) ASSERT_TRUE(SameState(FigureState(*battle), gFigureComputed.at(t))) << t;
        }
        EXPECT_TRUE(SameState(FigureState(*battle), computedEnd));
        EXPECT_EQ(soldiers[0]->exertion, endExertion);
    }
}

TEST_F(SoldierFigureReplayTest, SeeksBothWaysGiveTheComputedFiguresEvery5s) {
    std::vector<std::uint32_t> times;
    for (std::uint32_t t = kStart; t <= kEnd; t += 5000) times.push_back(t);
    ExpectSeeksGiveTheStates(*battle, gFigureComputed, &FigureState, times, kEnd);
    battle->SeekTo(kEnd);
    EXPECT_EQ(soldiers[0]->exertion, endExertion);
}

TEST_F(SoldierFigureReplayTest, BetweenHisRecordsTheReplayCarriesTheWalkerOnFromHisLastTwo) {
    battle->SeekToTurnStart();
    for (std::uint32_t t = kStart + 50; t <= kStart + 10050; t += 50) {
        environment.SetGameTime(t);
        environment.RestartFrameClock(50);
        battle->ReplayStep();
    }
    // Mid-walk, 50 ms after a record 100 ms after the one before: half the
    // last record's stride on.
    const Soldier& walker = *soldiers[0];
    EXPECT_EQ(walker.latestSampleTime, static_cast<std::int32_t>(kStart + 10000));
    const Vector3 stride = walker.latestSample - walker.previousSample;
    EXPECT_NEAR(walker.position.x, walker.latestSample.x + 0.5f * stride.x, 1e-4f);
    EXPECT_GT(stride.x, 0.1f);
}

}  // namespace
