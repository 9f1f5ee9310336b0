// One minute of game time in 50 ms simulation steps (1,201 steps, as a
// computed turn runs them) for a company battle (150 soldiers and 15
// vehicles, both sides) on the data maker's first map (2 x 2 km: hills, a
// stream, a village of ten houses with garden walls, hedges, woods and
// trees) and a battalion battle (600 soldiers and 60 vehicles on 4 x 4 km),
// whose map is made from a fixed seed with the program's map code: rolling
// hills and one- to three-storey houses (one per 13 ha), standing in the
// battle's building lists. A company battle on a made 2 x 2 km map of the
// same kind runs beside it for comparison, and the company battle once more
// in real-time play, where each shell's fireball, dust and debris are shown
// as it bursts and live on through the minute (BM_CompanyMinuteShown).
//
// What the step drives today is what exists: team ticks (the status
// machine, the team's own timers, the unit update: pause, checks and state
// posting), vehicle and soldier calls, building occupancy, the launch
// queue and the projectile passes with
// their collision candidates (soldiers on foot, vehicles, set-up mounts),
// each step followed by the frame update with the compute flag (the job
// scheduler's slice, the objectives, sight cache and formation timers). The
// soldiers fight on their own: every soldier carries a rifle (the blue
// M4) with a magazine of 30 rounds loaded and 270 more in his stock (made
// up again before each minute); the two sides stand facing each other
// across the map's middle, and on his think timer each idle man weighs a
// shot at the enemies his team sees (his own fire decision), plans his
// bursts, turns, aims for his rifle's aim time and fires them round by
// round from his muzzle along his launch line, with the muzzle flash, and
// reloads his emptied rifle himself; every round flies until it strikes a
// man, a wall, a tree, a building or the ground, and each side's
// battery queues a salvo of six rounds every 10 s. "rounds_fired" counts
// the soldiers' rounds of the last minute. A barrage
// falls meanwhile: every second a 155 mm shell (6.6 kg of filler in 43 kg)
// bursts on the ground within 40 m of one side's battery target, taking
// turns, and goes through the whole explosion: its blast on every object,
// wall, building and tree, its crater, and its fireball, dust and debris
// (the battle is quiet, as in a computed turn: no sounds). Every team
// runs its contact passes on its own timers (a full pass every 6 s and an
// incremental one every 2.5 s of game time, each at a random phase); the
// company battle also runs without them for comparison.
// The teams and soldiers are the program's own (timed, nothing more):
// twelve teams of four a side are given waypoints as a player would order
// them: each up to 60 m away, its route planned over the location graph
// in the scheduler's slices, its men sent to their spots (each plans and
// walks his own way there) and, 4 s after it arrived, the next one;
// "team_moves" counts the waypoints given in the last minute,
// "team_arrivals" those reached, and "route_job_ms" the time the
// scheduler's slices took in the minute (every route job: the teams' and
// the soldiers'), beside the minute's time. The other teams (of nine) get
// no orders. Every soldier ticks through his action each step and, idle,
// thinks on his think timer (his crew place, cowering and ducking, his
// target, the order facing, his weapon check and the position check that
// walks him back to his team's location or off a spot another man holds),
// chatters now and then and settles on his posture check (posture choice
// and, when it changes, the posture transition). "walking_steps" counts the
// soldier steps spent moving, "reload_steps" those spent reloading and
// "duck_steps" ducking or cowering; "soldiers_ms" and "teams_ms" are the
// time of the soldiers' and the teams' own updates in the minute.
// The vehicles are built from their type rows and models (tanks, carriers
// and trucks of both sides), which size them, and the soldiers have the
// bounding sphere a made soldier has (Soldier::SizeBounds), so a round meets
// only the men and vehicles it comes near: the collision pass tests it only
// against its neighbours. The battalion battle runs once more with soldiers
// left unsized (BM_BattalionMinuteUnsized): every round then tests every man
// on foot, posing his figure each step for his body. "goal_ms" is the goal of the minute beside its time.
// The soldiers' and vehicles' own events are registered, so each step the
// replication steps record every vehicle's changed motion, mounts, hatches
// and occupants at their intervals, and every soldier's changed state (his moves, headings, actions
// and the rest, as a computed turn logs them) and his motion commands are
// logged too; "events" counts what the last minute logged.
// One iteration is one minute of game time (CPU column: one core's time);
// "rounds_in_flight" counts the projectiles listed at the minute's end,
// "sighted" the objects all teams have in sight then, "casings" the
// casings still falling then, "explosions" the shells of one minute,
// "debris_bursts" and "dust_clouds" what their presentation keeps at the
// minute's end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "BenchBattle.h"
#include "BenchHills.h"
#include "FirstMapData.h"
#include "os/OsFiles.h"
#include "platform/FilePath.h"
#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "battle/LaunchRecord.h"
#include "battle/OrderKinds.h"
#include "battle/TargetRef.h"
#include "battle/Waypoint.h"
#include "combat/ArtilleryBattery.h"
#include "combat/Explosion.h"
#include "combat/Projectile.h"
#include "combat/ProjectileLaunch.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/GridCostTables.h"
#include "map/MapLocation.h"
#include "map/MapFile.h"
#include "os/OsFakeBackend.h"
#include "os/OsFiles.h"
#include "platform/Environment.h"
#include "platform/FilePath.h"
#include "platform/Random.h"
#include "platform/TimeCompare.h"
#include "scene/MapObjects.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierKinds.h"
#include "soldier/SoldierEvents.h"
#include "soldier/SoldierItemEvents.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/UnitSpawnParams.h"
#include "vehicle/Gun.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleMotionEvents.h"
#include "vehicle/VehicleStateEvents.h"

namespace {

constexpr std::int32_t kStepMs = 50;
constexpr std::int32_t kStepsPerMinute = 1201;
// The soldiers' rifle (the blue M4), the rounds a fire driver's rifle
// holds, a rifleman's magazine and the rounds of his stock at the start of
// each minute.
constexpr std::int32_t kRifleGun = 3;
constexpr std::int32_t kRifleRounds = 300;
constexpr std::int32_t kRifleAmmo = 3;
constexpr std::int32_t kRifleMagazine = 30;
constexpr std::int32_t kRifleStock = 270;
// Ducking and cowering.
constexpr std::int32_t kDuckAction = 3;
constexpr std::int32_t kCowerAction = 4;
constexpr std::uint32_t kBarrageEveryMs = 1000;
constexpr float kBarrageScatter = 40.0f;
constexpr float kShellWeight = 43.0f;
constexpr float kShellFiller = 6.6f;
// The vehicle rows the battles take in turn, each side's alike: the tank,
// the carrier and the truck the data maker makes models of.
constexpr std::array<std::int32_t, 3> kVehicleRows = {1, 2, 9};

// Where the sides stand: each team this far (and up to the depth more) from
// the map's middle on its side's half, within the width along it.
constexpr float kFrontGap = 100.0f;
constexpr float kFrontDepth = 300.0f;
constexpr float kFrontWidth = 800.0f;

// A team that moves by waypoints gets its next one this long after it
// arrived.
constexpr std::uint32_t kRestBetweenWalksMs = 4000;
// The teams that move by waypoints: per side, their size, and how far a
// waypoint lies from the team's first point at most.
constexpr std::int32_t kWaypointTeamsPerSide = 12;
constexpr std::int32_t kWaypointTeamSize = 4;
constexpr float kTeamReach = 60.0f;

constexpr std::int32_t kBattleMonth = 6;
// The computing frame update's scheduler slice.
constexpr std::int32_t kComputeSliceMs = 300;

// The body model of the first rifleman kind.
std::int32_t RiflemanModel() {
    for (std::int32_t row = 1; row < kSoldierKindCount; ++row) {
        if (kSoldierKinds[row].role == 1) return kSoldierKinds[row].model;
    }
    return 0;
}

// What the soldiers and teams did in the last minute, and the time their
// own updates took.
struct MovementCounts {
    std::int64_t steps = 0;
    std::int64_t teamMoves = 0;
    std::int64_t teamArrivals = 0;
    double routeJobMs = 0.0;
    std::int64_t engagedSteps = 0;
    std::int64_t reloadSteps = 0;
    std::int64_t duckSteps = 0;
    // Time in the teams' own updates (status machine, timers: spotting
    // passes and spot choices among them) and in the soldiers' (actions,
    // idle thought, walking, aiming and firing).
    double teamsMs = 0.0;
    double soldiersMs = 0.0;
};
MovementCounts gMovement;

float Uniform() { return BenchUniform(); }

// A team of the program whose own update is timed; where it stood at the
// start, and the state of the orders a player gives it.
struct BenchTeam : Team {
    void Tick(std::uint32_t ms) override {
        const auto tickStart = std::chrono::steady_clock::now();
        Team::Tick(ms);
        gMovement.teamsMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tickStart).count();
    }
    // A team that moves by waypoints gets the next one 4 s after it arrived,
    // as a player would order it.
    void GiveNextWaypoint(std::uint32_t now) {
        if (state != kReadyStatus || !waypoints.empty()) {
            arrived = 0;
            return;
        }
        if (arrived == 0) {
            arrived = now;
            if (given) ++gMovement.teamArrivals;
            return;
        }
        if (now - arrived < kRestBetweenWalksMs) return;
        const float size = gBattleMap->width;
        const Vector3 to(std::clamp(origin.x + (Uniform() - 0.5f) * 2.0f * kTeamReach, 1.0f, size - 1.0f),
                         std::clamp(origin.y + (Uniform() - 0.5f) * 2.0f * kTeamReach, 1.0f, size - 1.0f), 0.0f);
        const MapLocation* location = gBattleMap->LocationAt(to);
        if (location == nullptr) return;
        Waypoint waypoint;
        waypoint.kind = FindOrderKind(5, false);
        waypoint.userSet = true;
        waypoint.SetLocationDestination(static_cast<std::int32_t>(location->index));
        AppendWaypoint(waypoint);
        given = true;
        arrived = 0;
        ++gMovement.teamMoves;
    }
    Vector3 origin{0.0f, 0.0f, 1.5f};
    bool byWaypoints = false;
    bool given = false;
    std::uint32_t arrived = 0;
};

// A soldier of the program whose own update is timed.
struct BenchSoldier : Soldier {
    void Tick(std::uint32_t ms) override {
        const auto tickStart = std::chrono::steady_clock::now();
        Soldier::Tick(ms);
        gMovement.soldiersMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tickStart).count();
    }
};

// Queues a six-round salvo every 10 s, as a battery's fire mission would.
struct SalvoBattery : ArtilleryBattery {
    void Update() override {
        const std::uint32_t now = GameTimeNow();
        if (now - lastSalvo < 10000) return;
        lastSalvo = now;
        for (int round = 0; round < 6; ++round) {
            LaunchRecord record;
            record.kind = 3;
            record.dueTime = now + 500u * static_cast<std::uint32_t>(round);
            record.origin = target + Vector3(0.0f, 0.0f, 400.0f);
            record.velocity = Vector3(0.0f, 0.0f, -200.0f);
            gBattle->QueueLaunch(record);
        }
    }
    Vector3 target{0.0f, 0.0f, 0.0f};
    std::uint32_t lastSalvo = 0;
};

struct Battlefield : BenchBattle {
    // The battle's map (it deletes it), made or the first.
    BattleMap* map = nullptr;
    std::vector<BenchTeam*> teams;
    // Each rifleman and his rifle, side by side.
    std::vector<Weapon*> rifles;
    std::vector<Soldier*> riflemen;
    std::vector<Vector3> barrageTargets;
    std::uint32_t lastShell = 0;
    std::int32_t shells = 0;
    bool ready = false;

    // blocks 0: the first map.
    // shown: an action row that shows its explosions (real-time play), else
    // a computed turn's silent one. unsized: the soldiers keep the bounds
    // of an unsized object.
    Battlefield(std::int32_t blocks, std::int32_t soldiers, std::int32_t vehicles, bool spotting, bool shown,
                bool unsized)
        : BenchBattle(shown) {
        if (blocks == 0) {
            if (!BuildFirstMap()) return;
        } else {
            map = new BattleMap(blocks, blocks, nullptr);
            gBattleMap = map;
            // The battle's, as a battle's own map is: its soldiers' and
            // teams' locations are looked up on it.
            battle->AttachMap(map);
            const float made = map->width;
            RaiseBenchHills(map->grid, map->samplesX, made, static_cast<int>(made * made / 60000.0f));
            // Its route searches (the walkers plan on it).
            map->AllocateCells(true);
            map->AllocateLocations();
            map->BuildTileLocations({});
            map->ComputeTileHeights();
            // The location graph the teams plan their routes on.
            map->FinishLocations({}, false);
            PlaceHouses(made);
        }
        const float size = map->width;
        std::int32_t waypointTeams = 2 * kWaypointTeamsPerSide;
        for (std::int32_t made = 0; made < soldiers;) {
            auto* team = new BenchTeam;
            const bool byWaypoints = waypointTeams > 0;
            if (byWaypoints) --waypointTeams;
            team->byWaypoints = byWaypoints;
            team->identity.side = static_cast<std::int32_t>(teams.size() % 2);
            // The two sides face each other across the map's middle: each
            // team 100 to 400 m from it, west or east by its side.
            const float across = kFrontGap + Uniform() * kFrontDepth;
            team->origin.x = size * 0.5f + (team->identity.side == 0 ? -across : across);
            team->origin.y = size * 0.5f + (Uniform() - 0.5f) * kFrontWidth;
            team->origin.z = map->HeightAt(team->origin.x, team->origin.y) + 1.5f;
            team->SetActive(true);
            team->SetState(Team::kReadyStatus);
            const int teamSize = byWaypoints ? kWaypointTeamSize : 9;
            for (int i = 0; i < teamSize && made < soldiers; ++i, ++made) {
                auto* soldier = new BenchSoldier;
                soldier->side = team->identity.side;
                soldier->position.x = std::clamp(team->origin.x + (Uniform() - 0.5f) * 20.0f, 1.0f, size - 1.0f);
                soldier->position.y = std::clamp(team->origin.y + (Uniform() - 0.5f) * 20.0f, 1.0f, size - 1.0f);
                soldier->position.z = map->HeightAt(soldier->position.x, soldier->position.y);
                if (!unsized) soldier->SizeBounds();
                soldier->UpdateBounds();
                soldier->SetActive(true);
                soldier->SetActionQuietly(1);
                soldier->JoinTeam(team, true);
                // A rifleman's body moving by his clips: any man may walk.
                soldier->LoadBody(RiflemanModel(), kBattleMonth);
                soldier->SetUpModel();
                soldier->RefreshAnimationSet();
                soldier->SetHeading(Uniform() * 6.2831855f);
                soldier->StartThinkTimer();
                Gun* rifle = CreateGun(kRifleGun, soldier->MountIdentityOf(), 0, nullptr);
                if (rifle != nullptr) {
                    rifle->LoadAmmo(kRifleAmmo, kRifleMagazine);
                    soldier->IssueItemWeapon(rifle);
                    rifles.push_back(rifle);
                    riflemen.push_back(soldier);
                }
            }
            teams.push_back(team);
        }
        for (std::int32_t i = 0; i < vehicles; ++i) {
            // Typed as a battle builds them, which sizes them from their
            // models.
            UnitSpawnParams spawn;
            spawn.soldiers.identity.side = i % 2;
            const std::int32_t row = kVehicleRows[static_cast<std::size_t>(i) % kVehicleRows.size()];
            auto* vehicle = new Vehicle(row, 0, 0, 3, false, spawn, nullptr, false);
            vehicle->position.x = Uniform() * size;
            vehicle->position.y = Uniform() * size;
            vehicle->position.z = map->HeightAt(vehicle->position.x, vehicle->position.y);
            vehicle->UpdateBounds();
        }
        for (int side = 0; side < 2; ++side) {
            auto* battery = new SalvoBattery;
            battery->identity.side = side;
            battery->target.x = Uniform() * size;
            battery->target.y = Uniform() * size;
            barrageTargets.push_back(battery->target);
        }
        battle->quiet = true;
        environment->SetGameTime(1);
        environment->SetClockRunning(true);
        for (BenchTeam* team : teams) {
            team->StartTimers();
            team->contactTimer.enabled = spotting;
            team->contactShareTimer.enabled = spotting;
        }
        ready = true;
    }

    // The first map as a scenario's map section becomes the battle's, with
    // its buildings in the battle's lists.
    bool BuildFirstMap() {
        InstallMapObjectMaker();
        BattleMap::PrepareStaticTables();
        MapData data;
        if (!ReadFirstMap(data)) return false;
        MapBuildOptions options;
        options.startingBattle = true;
        map = BattleMap::FromMapData(data, options).release();  // the battle's
        return map != nullptr && battle->map == map;
    }
    void PlaceHouses(float size) {
        const std::int32_t units = static_cast<std::int32_t>(size / 4.0f) - 10;
        const std::size_t wanted = static_cast<std::size_t>(size * size / 130000.0f);
        std::size_t made = 0;
        for (int tries = 0; made < wanted && tries < 20000; ++tries) {
            const std::int32_t ux = 4 + RandomDraw() % units;
            const std::int32_t uy = 4 + RandomDraw() % units;
            auto* b = new Building;
            const std::int32_t storeys = 1 + RandomDraw() % 3;
            if (!b->LayOutFootprint(1, ux, uy) || !b->MakeLevels(storeys, 0, false)) {
                delete b;
                continue;
            }
            b->RefreshBounds();
            b->SetBaseHeight(map->HeightAt(b->position.x, b->position.y));
            if (!battle->AddBuilding(b)) {
                delete b;
                break;
            }
            ++made;
        }
    }

    // The rounds each rifleman carries: his rifle's and his stock's.
    std::int64_t RoundsCarried() const {
        std::int64_t total = 0;
        for (std::size_t i = 0; i < riflemen.size(); ++i) {
            total += rifles[i]->rounds + riflemen[i]->UsableRounds(*rifles[i]);
        }
        return total;
    }
    void RunMinute() {
        // Each man's stock is made up again, so that every minute starts
        // alike; his rifle he reloads himself.
        for (std::size_t i = 0; i < riflemen.size(); ++i) {
            const std::int32_t missing = kRifleStock - riflemen[i]->UsableRounds(*rifles[i]);
            if (missing > 0) riflemen[i]->AddAmmo(kRifleAmmo, missing);
        }
        const std::int64_t carried = RoundsCarried();
        for (std::int32_t step = 0; step < kStepsPerMinute; ++step) {
            const std::uint32_t ms = step == 0 ? 0 : kStepMs;
            environment->RestartFrameClock(ms);
            environment->SetGameTime(environment->GameTime() + ms);
            const std::uint32_t now = environment->GameTime();
            for (BenchTeam* team : teams) {
                if (team->byWaypoints && ms != 0) team->GiveNextWaypoint(now);
            }
            battle->SimulationStep(ms);
            // What the men do after the step: hold a target of their own
            // choice (aiming or firing at it), walk, reload, duck or cower.
            for (const BenchTeam* team : teams) {
                for (const Soldier* soldier : team->members) {
                    if (soldier->fireTarget.target.kind != TargetRef::kNone) ++gMovement.engagedSteps;
                    if (soldier->moving) ++gMovement.steps;
                    if (soldier->IsReloading()) ++gMovement.reloadSteps;
                    if (soldier->state == kDuckAction || soldier->state == kCowerAction) ++gMovement.duckSteps;
                }
            }
            // The computing frame update follows each step: the scheduler's
            // slice (timed here, the frame update then finds it done) and the
            // periodic work on their timers.
            const auto sliceStart = std::chrono::steady_clock::now();
            battle->jobScheduler.Run(kComputeSliceMs);
            gMovement.routeJobMs +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sliceStart).count();
            battle->FrameUpdate(true);
            if (afterStep) afterStep(now);
            if (now - lastShell >= kBarrageEveryMs) {
                lastShell = now;
                const Vector3& target = barrageTargets[static_cast<std::size_t>(shells) % barrageTargets.size()];
                Vector3 at = target;
                at.x = std::clamp(at.x + (Uniform() - 0.5f) * 2.0f * kBarrageScatter, 1.0f, map->width - 1.0f);
                at.y = std::clamp(at.y + (Uniform() - 0.5f) * 2.0f * kBarrageScatter, 1.0f, map->width - 1.0f);
                at.z = map->HeightAt(at.x, at.y);
                const Explosion shell(at, kShellWeight, kShellFiller, true, false, 0, 2, 0, 0);
                ++shells;
            }
        }
        eventsLogged = gEventLog.Size();
        ClearEventLog();
        roundsFired = carried - RoundsCarried();
    }
    // The soldiers' rounds of the last minute.
    std::int64_t roundsFired = 0;
    // The events the last minute logged.
    std::size_t eventsLogged = 0;
    // Extra work after each step's frame update (the firefight's fire).
    std::function<void(std::uint32_t now)> afterStep;
};

void RunBattle(benchmark::State& state, std::int32_t blocks, std::int32_t soldiers, std::int32_t vehicles,
               double goalMs, bool spotting = true, bool shown = false, bool unsized = false) {
    Battlefield field(blocks, soldiers, vehicles, spotting, shown, unsized);
    if (!field.ready) {
        state.SkipWithError("no first map: build the data folder first");
        return;
    }
    std::size_t launched = 0;
    std::int32_t shells = 0;
    MovementCounts last;
    for (auto _ : state) {
        const std::int32_t before = field.shells;
        gMovement = MovementCounts{};
        field.RunMinute();
        launched = field.battle->projectiles.Size();
        shells = field.shells - before;
        last = gMovement;
    }
    state.counters["rounds_in_flight"] = static_cast<double>(launched);
    state.counters["rounds_fired"] = static_cast<double>(field.roundsFired);
    state.counters["explosions"] = static_cast<double>(shells);
    state.counters["debris_bursts"] = static_cast<double>(field.battle->lists.explosionEffects.Size());
    state.counters["dust_clouds"] = static_cast<double>(field.battle->lists.smokeEffects.Size());
    state.counters["casings"] = static_cast<double>(field.battle->casings.Size());
    state.counters["events"] = static_cast<double>(field.eventsLogged);
    state.counters["walking_steps"] = static_cast<double>(last.steps);
    state.counters["reload_steps"] = static_cast<double>(last.reloadSteps);
    state.counters["duck_steps"] = static_cast<double>(last.duckSteps);
    state.counters["soldiers_ms"] = last.soldiersMs;
    state.counters["team_moves"] = static_cast<double>(last.teamMoves);
    state.counters["team_arrivals"] = static_cast<double>(last.teamArrivals);
    state.counters["route_job_ms"] = last.routeJobMs;
    state.counters["teams_ms"] = last.teamsMs;
    state.counters["engaged_steps"] = static_cast<double>(last.engagedSteps);
    state.counters["buildings"] = static_cast<double>(field.battle->lists.standingBuildings.size());
    std::size_t sighted = 0;
    for (const BenchTeam* team : field.teams) sighted += team->sighted.size();
    state.counters["sighted"] = static_cast<double>(sighted);
    if (goalMs > 0.0) state.counters["goal_ms"] = goalMs;
}

// The goals: a company's minute in at most 0.5 s, a battalion's in 3 s.
constexpr double kCompanyGoalMs = 500.0;
constexpr double kBattalionGoalMs = 3000.0;

// A firefight: the company battle where, besides the driver teams' rounds,
// every soldier fires a rifle round every 2 s (at a random phase) at a man
// of the nearest enemy team within 1,500 m, at its muzzle speed (the
// projectile's launch from his rifle's shot). Each round flies until it
// strikes a man, a wall, a building, a tree or the ground, or leaves the
// map, and its end is handed to every team of the battle
// (Projectile::ProcessImpact, Team::SuppressFromProjectile), so the men it
// passes within 7 m take its threat when they can see its path.
// "rounds_ended" counts the firefight's rounds that ended in the minute,
// "round_steps" the steps its rounds flew (each tests every wall segment of
// the map once: BM_WallSegmentTests gives the cost of one such test), and
// "suppressed_teams" the teams whose suppression is above 0 at the minute's
// end.
constexpr std::uint32_t kRifleEveryMs = 2000;
constexpr float kRifleReach = 1500.0f;

// The enemy team nearest to the team within the rifles' reach, or null.
BenchTeam* NearestEnemyTeam(const std::vector<BenchTeam*>& teams, const BenchTeam& team) {
    BenchTeam* nearest = nullptr;
    float best = kRifleReach * kRifleReach;
    for (BenchTeam* other : teams) {
        if (other->identity.side == team.identity.side || other->members.empty()) continue;
        const Vector3 d = other->origin - team.origin;
        const float d2 = d.x * d.x + d.y * d.y;
        if (d2 < best) {
            best = d2;
            nearest = other;
        }
    }
    return nearest;
}

struct Firefight {
    struct Rifle {
        Soldier* shooter = nullptr;
        BenchTeam* targets = nullptr;
        std::uint32_t next = 0;
    };
    std::vector<Rifle> rifles;
    // The ids of the firefight's rounds in flight: a slot that went back to
    // the pool may fly another round by then.
    std::vector<std::int32_t> rounds;
    std::int64_t ended = 0;
    std::int64_t roundSteps = 0;

    explicit Firefight(const std::vector<BenchTeam*>& teams) {
        for (BenchTeam* team : teams) {
            BenchTeam* nearest = NearestEnemyTeam(teams, *team);
            if (nearest == nullptr) continue;
            for (Soldier* soldier : team->members) {
                rifles.push_back({soldier, nearest, static_cast<std::uint32_t>(Uniform() * kRifleEveryMs)});
            }
        }
    }
    void Step(std::uint32_t now) {
        // The rounds that ended in the step (in launch order).
        for (std::size_t i = 0; i < rounds.size();) {
            const Projectile* round = gProjectileRegistry.Find(rounds[i]);
            if (round != nullptr && !round->finished) {
                ++roundSteps;
                ++i;
                continue;
            }
            ++ended;
            rounds[i] = rounds.back();
            rounds.pop_back();
        }
        for (Rifle& rifle : rifles) {
            if (now < rifle.next || rifle.shooter->casualty) continue;
            rifle.next = now + kRifleEveryMs;
            const std::vector<Soldier*>& men = rifle.targets->members;
            const Soldier* target = men[static_cast<std::size_t>(Uniform() * static_cast<float>(men.size())) % men.size()];
            const Vector3 from = rifle.shooter->position + Vector3(0.0f, 0.0f, 1.5f);
            const Vector3 to = target->position + Vector3(0.0f, 0.0f, 1.0f);
            const float length = (to - from).Length();
            if (!(length > 1.0f)) continue;
            // Launched from his rifle's shot as a weapon launches it (its
            // dispersion, arming and muzzle speed), without the weapon's
            // own part (rounds, dust, noise).
            ProjectileLaunch shot;
            shot.owner = rifle.shooter;
            shot.origin = from;
            shot.aimPoint = to;
            shot.targetPoint = to;
            shot.weapon = rifle.shooter->weapons[0];
            shot.ammunition = kRifleAmmo;
            Projectile* round = gBattle->SpawnProjectile(shot);
            if (round != nullptr) rounds.push_back(round->Id());
        }
    }
};

void BM_CompanyFirefightMinute(benchmark::State& state) {
    Battlefield field(0, 150, 15, true, false, false);
    if (!field.ready) {
        state.SkipWithError("no first map: build the data folder first");
        return;
    }
    Firefight fight(field.teams);
    field.afterStep = [&fight](std::uint32_t now) { fight.Step(now); };
    std::int64_t ended = 0;
    std::int64_t roundSteps = 0;
    for (auto _ : state) {
        fight.ended = 0;
        fight.roundSteps = 0;
        field.RunMinute();
        ended = fight.ended;
        roundSteps = fight.roundSteps;
    }
    std::int32_t suppressed = 0;
    for (const BenchTeam* team : field.teams) {
        if (team->suppressionWindow.Sum(static_cast<std::int32_t>(GameTimeNow())) > 0.0f) ++suppressed;
    }
    state.counters["rounds_ended"] = static_cast<double>(ended);
    state.counters["round_steps"] = static_cast<double>(roundSteps);
    state.counters["suppressed_teams"] = static_cast<double>(suppressed);
    state.counters["teams"] = static_cast<double>(field.teams.size());
    state.counters["walls"] = static_cast<double>(field.battle->map->walls.size());
    state.counters["goal_ms"] = kCompanyGoalMs;
}

// One wall-segment test of a rifle round's 40 m step (800 m/s for 50 ms) at
// a random place and heading of the first map, 1.5 m above the ground:
// every wall piece of the map asked in list order, each with its draws.
void BM_WallSegmentTests(benchmark::State& state) {
    Battlefield field(0, 150, 15, true, false, false);
    if (!field.ready) {
        state.SkipWithError("no first map: build the data folder first");
        return;
    }
    BattleMap& map = *field.battle->map;
    Projectile round;
    round.ammunition = kRifleAmmo;
    std::int64_t hits = 0;
    for (auto _ : state) {
        const float x = 50.0f + Uniform() * (map.width - 100.0f);
        const float y = 50.0f + Uniform() * (map.height - 100.0f);
        const float heading = Uniform() * 6.2831855f;
        const Vector3 from(x, y, map.HeightAt(x, y) + 1.5f);
        const Vector3 delta(40.0f * std::cos(heading), 40.0f * std::sin(heading), 0.0f);
        round.origin = from;
        round.previousPosition = from;
        round.position = from + delta;
        round.velocity = delta * 20.0f;
        Vector3 point;
        Vector3 normal;
        std::int32_t cue = 0;
        bool ricochet = false;
        hits += round.TestWallSegments(Segment(from, delta), point, cue, ricochet, normal) ? 1 : 0;
    }
    state.counters["walls"] = static_cast<double>(map.walls.size());
    state.counters["hits"] = static_cast<double>(hits);
}

void BM_CompanyMinute(benchmark::State& state) { RunBattle(state, 0, 150, 15, kCompanyGoalMs); }
void BM_CompanyMinuteWithoutSpotting(benchmark::State& state) { RunBattle(state, 0, 150, 15, 0.0, false); }
void BM_CompanyMinuteShown(benchmark::State& state) { RunBattle(state, 0, 150, 15, 0.0, true, true); }
void BM_CompanyMinuteMadeMap(benchmark::State& state) { RunBattle(state, 125, 150, 15, 0.0); }
void BM_BattalionMinute(benchmark::State& state) { RunBattle(state, 250, 600, 60, kBattalionGoalMs); }
void BM_BattalionMinuteUnsized(benchmark::State& state) {
    RunBattle(state, 250, 600, 60, 0.0, true, false, true);
}

// Under fire (BM_CompanyMinuteUnderFire, BM_BattalionMinuteUnderFire): the
// company and battalion battles above, where besides the soldiers' own
// shots a driver fires every soldier's weapon through the weapon's own
// launch (Weapon::LaunchRound, the projectile's launch from the shot: its
// curve's time of flight, dispersion and arming): each rifleman's M4 every
// 200 ms and the second man of each team an M249 at 800 rounds a minute, at
// a man of the nearest enemy team within 1,500 m, aimed on the rifle's
// curve (Weapon::SolveAimElevation). Rounds fly on until they strike
// something or leave the map. "rounds_launched" counts the driver's rounds of the
// minute, "rounds_in_flight_mean" the rounds listed on average over its
// steps.
constexpr std::int32_t kMachineGun = 18;  // the M249, firing the M4's rounds
constexpr std::int32_t kMachineGunRounds = 200;
constexpr std::uint32_t kRifleShotEveryMs = 100;
constexpr std::uint32_t kMachineGunShotEveryMs = 75;

struct FireDriver {
    struct Gunner {
        Soldier* shooter = nullptr;
        Weapon* weapon = nullptr;
        BenchTeam* targets = nullptr;
        std::uint32_t every = 0;
        std::uint32_t next = 0;
        std::int32_t loadRounds = 0;
    };
    std::vector<Gunner> gunners;
    std::int64_t launched = 0;
    std::int64_t listedSum = 0;
    std::int64_t steps = 0;

    explicit FireDriver(const std::vector<BenchTeam*>& teams) {
        for (BenchTeam* team : teams) {
            BenchTeam* nearest = NearestEnemyTeam(teams, *team);
            if (nearest == nullptr) continue;
            for (std::size_t i = 0; i < team->members.size(); ++i) {
                Soldier* soldier = team->members[i];
                Gunner gunner{soldier, soldier->weapons[0], nearest, kRifleShotEveryMs, 0, kRifleRounds};
                if (i == 1) {
                    Gun* machineGun = CreateGun(kMachineGun, soldier->MountIdentityOf(), 0, nullptr);
                    if (machineGun != nullptr) {
                        machineGun->LoadAmmo(kRifleAmmo, kMachineGunRounds);
                        soldier->IssueItemWeapon(machineGun);
                        gunner = {soldier, machineGun, nearest, kMachineGunShotEveryMs, 0, kMachineGunRounds};
                    }
                }
                if (gunner.weapon == nullptr) continue;
                gunner.next = static_cast<std::uint32_t>(Uniform() * static_cast<float>(gunner.every));
                gunners.push_back(gunner);
            }
        }
    }
    void Step(std::uint32_t now) {
        for (Gunner& g : gunners) {
            if (g.shooter->casualty) continue;
            while (!TimeIsAfter(g.next, now)) {
                g.next += g.every;
                if (g.weapon->rounds <= 0) g.weapon->LoadAmmo(kRifleAmmo, g.loadRounds);
                const std::vector<Soldier*>& men = g.targets->members;
                Soldier* target = men[static_cast<std::size_t>(Uniform() * static_cast<float>(men.size())) % men.size()];
                ProjectileLaunch shot;
                shot.owner = g.shooter;
                shot.origin = g.shooter->position + Vector3(0.0f, 0.0f, 1.5f);
                shot.aimPoint = target->position + Vector3(0.0f, 0.0f, 1.0f);
                std::uint32_t flightMs = 0;
                g.weapon->SolveAimElevation(shot.origin, shot.aimPoint, flightMs, shot.targetPoint, kRifleAmmo);
                shot.target = TargetRef::ForCombatant(target, TargetRef::kSoldier);
                shot.shooterLocation = g.shooter->CachedLocation();
                g.weapon->LaunchRound(shot);
                ++launched;
            }
        }
        listedSum += static_cast<std::int64_t>(gBattle->projectiles.Size());
        ++steps;
    }
};

void RunUnderFire(benchmark::State& state, std::int32_t blocks, std::int32_t soldiers, std::int32_t vehicles,
                  double goalMs) {
    Battlefield field(blocks, soldiers, vehicles, true, false, false);
    if (!field.ready) {
        state.SkipWithError("no first map: build the data folder first");
        return;
    }
    FireDriver driver(field.teams);
    field.afterStep = [&driver](std::uint32_t now) { driver.Step(now); };
    std::int64_t launched = 0;
    double meanListed = 0.0;
    for (auto _ : state) {
        driver.launched = 0;
        driver.listedSum = 0;
        driver.steps = 0;
        field.RunMinute();
        launched = driver.launched;
        meanListed = driver.steps > 0 ? static_cast<double>(driver.listedSum) / static_cast<double>(driver.steps) : 0.0;
    }
    state.counters["rounds_launched"] = static_cast<double>(launched);
    state.counters["rounds_in_flight_mean"] = meanListed;
    state.counters["rounds_in_flight"] = static_cast<double>(field.battle->projectiles.Size());
    state.counters["goal_ms"] = goalMs;
}

// A company evading under fire (BM_CompanyEvadingUnderFire): the company
// under fire above, where every team with a living man, on the 6 s period of
// the units' evasion check (at a random phase), looks for cover away from the
// threats it knows (Unit::Evade without a point, the faster threat class,
// made to move) and takes the waypoint it finds. "evasions" counts the
// searches of the minute, "evasion_moves" the waypoints they gave,
// "evasion_ms" their time and "evasion_share" that time against the goal.
constexpr std::uint32_t kEvadeEveryMs = 6000;
constexpr std::int32_t kFasterEvasion = 2;

void BM_CompanyEvadingUnderFire(benchmark::State& state) {
    Battlefield field(0, 150, 15, true, false, false);
    if (!field.ready) {
        state.SkipWithError("no first map: build the data folder first");
        return;
    }
    FireDriver driver(field.teams);
    std::vector<std::uint32_t> nextEvade;
    for (std::size_t i = 0; i < field.teams.size(); ++i) {
        nextEvade.push_back(static_cast<std::uint32_t>(Uniform() * static_cast<float>(kEvadeEveryMs)));
    }
    std::int64_t evasions = 0;
    std::int64_t moves = 0;
    double evadeMs = 0.0;
    field.afterStep = [&](std::uint32_t now) {
        driver.Step(now);
        for (std::size_t i = 0; i < field.teams.size(); ++i) {
            BenchTeam* team = field.teams[i];
            if (TimeIsAfter(nextEvade[i], now)) continue;
            nextEvade[i] += kEvadeEveryMs;
            if (team->CountSoldiers(true) == 0) continue;
            const auto begin = std::chrono::steady_clock::now();
            const bool moved = team->Evade(nullptr, false, false, kFasterEvasion, true, true);
            evadeMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            ++evasions;
            if (moved) ++moves;
        }
    };
    std::int64_t lastEvasions = 0;
    std::int64_t lastMoves = 0;
    double lastMs = 0.0;
    for (auto _ : state) {
        evasions = 0;
        moves = 0;
        evadeMs = 0.0;
        field.RunMinute();
        lastEvasions = evasions;
        lastMoves = moves;
        lastMs = evadeMs;
    }
    state.counters["evasions"] = static_cast<double>(lastEvasions);
    state.counters["evasion_moves"] = static_cast<double>(lastMoves);
    state.counters["evasion_ms"] = lastMs;
    state.counters["evasion_share"] = lastMs / kCompanyGoalMs;
    state.counters["goal_ms"] = kCompanyGoalMs;
}

void BM_CompanyMinuteUnderFire(benchmark::State& state) { RunUnderFire(state, 0, 150, 15, kCompanyGoalMs); }
void BM_BattalionMinuteUnderFire(benchmark::State& state) { RunUnderFire(state, 250, 600, 60, kBattalionGoalMs); }

// A company as squads bounding (BM_CompanySquadsBounding): sixteen rifle
// squads (two teams of four, made from their types with the program's own
// kinds), eight a side, on the first map in the same battle as above (its
// barrage and batteries, no driver teams or vehicles). Each squad, 4 s
// after it is ready, is given a bound to a map location up to 150 m from
// where it started: its teams measure their ways in the scheduler's slices,
// then bound past each other, each planning toward its partner and on to
// the goal, until the last one makes the final move. "bounds" counts the
// bounds the teams began in the last minute, "squad_moves" the waypoints
// given and "squad_arrivals" those reached.
constexpr std::int32_t kBoundingSquads = 16;
constexpr std::int32_t kRifleSquadType = 1;
constexpr float kSquadReach = 150.0f;
constexpr std::int32_t kSquadBoundKind = 10;
struct BoundCounts {
    std::int64_t bounds = 0;
    std::int64_t moves = 0;
    std::int64_t arrivals = 0;
};
BoundCounts gBounds;

struct BoundingSquad : Squad {
    using Squad::Squad;
    void Tick(std::uint32_t ms) override {
        Squad::Tick(ms);
        if (ms == 0) return;
        for (std::size_t i = 0; i < teams.size() && i < teamStates.size(); ++i) {
            if (teams[i]->state == Team::kPlanningBound && teamStates[i] != Team::kPlanningBound) ++gBounds.bounds;
            teamStates[i] = teams[i]->state;
        }
        const std::uint32_t now = GameTimeNow();
        if (state != kReady || !waypoints.empty()) {
            arrived = 0;
            return;
        }
        if (arrived == 0) {
            arrived = now;
            if (given) ++gBounds.arrivals;
            return;
        }
        if (now - arrived < kRestBetweenWalksMs) return;
        const float size = gBattleMap->width;
        const Vector3 to(std::clamp(origin.x + (Uniform() - 0.5f) * 2.0f * kSquadReach, 1.0f, size - 1.0f),
                         std::clamp(origin.y + (Uniform() - 0.5f) * 2.0f * kSquadReach, 1.0f, size - 1.0f), 0.0f);
        const MapLocation* location = gBattleMap->LocationAt(to);
        if (location == nullptr) return;
        Waypoint waypoint;
        waypoint.kind = kSquadBoundKind;
        waypoint.userSet = true;
        waypoint.SetLocationDestination(static_cast<std::int32_t>(location->index));
        AppendWaypoint(waypoint);
        given = true;
        arrived = 0;
        ++gBounds.moves;
    }
    Vector3 origin{0.0f, 0.0f, 0.0f};
    std::array<std::int32_t, 3> teamStates{};
    bool given = false;
    std::uint32_t arrived = 0;
};

void BM_CompanySquadsBounding(benchmark::State& state) {
    Battlefield field(0, 0, 0, true, false, false);
    if (!field.ready) {
        state.SkipWithError("no first map: build the data folder first");
        return;
    }
    const float size = field.map->width;
    for (std::int32_t i = 0; i < kBoundingSquads; ++i) {
        UnitSpawnParams params;
        params.soldiers.identity.side = i % 2;
        auto* squad = new BoundingSquad(kRifleSquadType, i + 1, 1.0f, params);
        squad->origin.x = 200.0f + Uniform() * (size - 400.0f);
        squad->origin.y = 200.0f + Uniform() * (size - 400.0f);
        for (std::size_t t = 0; t < squad->teams.size(); ++t) {
            for (std::size_t m = 0; m < squad->teams[t]->members.size(); ++m) {
                Soldier* soldier = squad->teams[t]->members[m];
                soldier->position.x = squad->origin.x + 2.0f * static_cast<float>(m);
                soldier->position.y = squad->origin.y + 6.0f * static_cast<float>(t);
                soldier->position.z = field.map->HeightAt(soldier->position.x, soldier->position.y);
                soldier->UpdateBounds();
                soldier->SetActionQuietly(1);
            }
        }
    }
    BoundCounts last;
    for (auto _ : state) {
        gBounds = BoundCounts{};
        field.RunMinute();
        last = gBounds;
    }
    state.counters["bounds"] = static_cast<double>(last.bounds);
    state.counters["squad_moves"] = static_cast<double>(last.moves);
    state.counters["squad_arrivals"] = static_cast<double>(last.arrivals);
    state.counters["events"] = static_cast<double>(field.eventsLogged);
    state.counters["goal_ms"] = kCompanyGoalMs;
}

// The vehicles' own step alone: the battalion battle's 60 vehicles (no
// soldiers) for a minute of 50 ms steps, recording, each rolling at 5 m/s on
// a slow turn with its steering and throttle changing, its turret
// traversing and its gun recoiling every 4 s, so that every replicated
// quantity changes and is posted at its interval; one iteration is the
// minute of every vehicle's Vehicle::Update. "events" counts what the
// minute logged, "time_per_vehicle_step" the cost of one vehicle's update.
void BM_BattalionVehicleUpdatesMinute(benchmark::State& state) {
    Battlefield field(250, 0, 60, false, false, false);
    if (!field.ready) {
        state.SkipWithError("no data folder: build it first");
        return;
    }
    std::vector<Vehicle*> vehicles(field.battle->lists.vehicles.begin(), field.battle->lists.vehicles.end());
    std::size_t events = 0;
    for (auto _ : state) {
        for (std::int32_t step = 0; step < kStepsPerMinute; ++step) {
            const std::uint32_t ms = step == 0 ? 0 : kStepMs;
            field.environment->RestartFrameClock(ms);
            field.environment->SetGameTime(field.environment->GameTime() + ms);
            const std::uint32_t now = field.environment->GameTime();
            const float t = static_cast<float>(step) * 0.05f;
            for (Vehicle* v : vehicles) {
                const float heading = 0.02f * t + static_cast<float>(v->Id());
                v->velocity = Vector3(5.0f * std::cos(heading), 5.0f * std::sin(heading), 0.0f);
                v->position.x += v->velocity.x * 0.05f;
                v->position.y += v->velocity.y * 0.05f;
                v->orientation = AxisAngleQuaternion(Vector3(0.0f, 0.0f, 1.0f), heading);
                v->steering = std::sin(t);
                v->throttle = std::cos(t);
                if (v->mountStates.size() > 1) {
                    v->mountStates[1].remainingYaw = 0.2f;
                    v->mountStates[1].recoilFlag = true;
                    if (step % 80 == 0) v->QueueRecoil(now + 10, 1, -2.0f);
                }
                v->Update(ms);
            }
        }
        events = gEventLog.Size();
        ClearEventLog();
    }
    state.counters["events"] = static_cast<double>(events);
    state.counters["time_per_vehicle_step"] =
        benchmark::Counter(static_cast<double>(kStepsPerMinute) * static_cast<double>(vehicles.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A platoon in the village (BM_CompanyPlatoonInBuildingsMinute): the
// company battle above with three teams of ten riflemen of side 0 spread
// over the first map's houses, five to a house on the ground storey's
// cells. Each holds a soldier of side 1 as his target (taken up again when
// his thought or a move cleared it) and, after every step, asks for his
// firing spot (Soldier::ChooseBuildingSpot, unforced): it runs once every
// 5 s for each man in one storey location, with the sight test from each
// candidate cell to his target until one sees it, and a man who finds a
// better cell walks there. "spot_choices" counts the choices that ran in
// the minute, "spot_moves" those that sent a man walking, "spot_ms" the
// time all the calls took.
constexpr std::int32_t kPlatoonTeams = 3;
constexpr std::int32_t kPlatoonTeamSize = 10;
constexpr std::int32_t kMenPerHouse = 5;

void BM_CompanyPlatoonInBuildingsMinute(benchmark::State& state) {
    Battlefield field(0, 150, 15, true, false, false);
    if (!field.ready) {
        state.SkipWithError("no first map: build the data folder first");
        return;
    }
    std::vector<Soldier*> enemies;
    for (const BenchTeam* team : field.teams) {
        if (team->identity.side == 1) enemies.insert(enemies.end(), team->members.begin(), team->members.end());
    }
    std::vector<Building*> houses;
    for (Building* b : field.battle->lists.standingBuildings) {
        if (b->StoreyLocation(0) != nullptr) houses.push_back(b);
    }
    if (houses.empty() || enemies.empty()) {
        state.SkipWithError("no houses or no enemies on the first map");
        return;
    }
    struct Rifleman {
        Soldier* soldier = nullptr;
        Soldier* target = nullptr;
    };
    std::vector<Rifleman> platoon;
    std::size_t house = 0;
    std::vector<StandingCandidate> cells;
    for (std::int32_t t = 0; t < kPlatoonTeams; ++t) {
        auto* team = new Team;
        team->identity.side = 0;
        team->SetActive(true);
        team->SetState(Team::kReadyStatus);
        for (std::int32_t i = 0; i < kPlatoonTeamSize; ++i) {
            const std::int32_t n = t * kPlatoonTeamSize + i;
            Building* b = houses[house % houses.size()];
            if (i % kMenPerHouse == 0) {
                cells.clear();
                b->StandingPositions(0, 0, 0, cells);
            }
            if (n % kMenPerHouse == kMenPerHouse - 1) ++house;
            auto* soldier = new Soldier;
            soldier->side = 0;
            if (!cells.empty()) {
                const StandingCandidate& c = cells[static_cast<std::size_t>(n % kMenPerHouse * 7) % cells.size()];
                float x = 0.0f, y = 0.0f;
                b->CellToWorld(c.x, c.y, x, y);
                soldier->position = Vector3(x, y, b->Base());
            }
            soldier->SizeBounds();
            soldier->UpdateBounds();
            soldier->SetActive(true);
            soldier->SetActionQuietly(1);
            soldier->JoinTeam(team, true);
            // A rifleman's body, so that he walks to the spot he chooses.
            soldier->LoadBody(RiflemanModel(), kBattleMonth);
            soldier->SetUpModel();
            soldier->RefreshAnimationSet();
            soldier->SetHeading(Uniform() * 6.2831855f);
            soldier->StartThinkTimer();
            // The nearest man of side 1.
            Soldier* nearest = enemies.front();
            float best = 1.0e30f;
            for (Soldier* e : enemies) {
                const Vector3 d = e->position - soldier->position;
                const float d2 = d.x * d.x + d.y * d.y;
                if (d2 < best) {
                    best = d2;
                    nearest = e;
                }
            }
            platoon.push_back({soldier, nearest});
        }
    }
    std::int64_t choices = 0, moves = 0;
    double spotMs = 0.0;
    field.afterStep = [&](std::uint32_t /*now*/) {
        const auto start = std::chrono::steady_clock::now();
        for (Rifleman& r : platoon) {
            Soldier& s = *r.soldier;
            if (s.state != 1) continue;
            if (s.fireTarget.target.kind == TargetRef::kNone) {
                s.fireTarget.target = TargetRef::ForCombatant(r.target, TargetRef::kSoldier);
            }
            const std::uint32_t before = s.spotCheckTime;
            if (s.ChooseBuildingSpot(false, nullptr)) ++moves;
            if (s.spotCheckTime != before) ++choices;
        }
        spotMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    std::int64_t lastChoices = 0, lastMoves = 0;
    double lastMs = 0.0;
    for (auto _ : state) {
        choices = 0;
        moves = 0;
        spotMs = 0.0;
        field.RunMinute();
        lastChoices = choices;
        lastMoves = moves;
        lastMs = spotMs;
    }
    state.counters["platoon"] = static_cast<double>(platoon.size());
    state.counters["houses"] = static_cast<double>(std::min(houses.size(), platoon.size() / kMenPerHouse));
    state.counters["spot_choices"] = static_cast<double>(lastChoices);
    state.counters["spot_moves"] = static_cast<double>(lastMoves);
    state.counters["spot_ms"] = lastMs;
    state.counters["goal_ms"] = kCompanyGoalMs;
}

BENCHMARK(BM_CompanyMinute)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompanyMinuteWithoutSpotting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompanyMinuteShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompanyMinuteMadeMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattalionMinute)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattalionMinuteUnsized)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompanySquadsBounding)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompanyFirefightMinute)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WallSegmentTests)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattalionVehicleUpdatesMinute)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompanyPlatoonInBuildingsMinute)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompanyMinuteUnderFire)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattalionMinuteUnderFire)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompanyEvadingUnderFire)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
