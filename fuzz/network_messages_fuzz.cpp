// Network messages from a hostile peer: framing, the per-role allow-list,
// hello, the game offer and every battle handler. The first byte picks the
// role (bit 0: host), whether a battle runs (bit 1) and whether it waits in
// its network set-up for the peer's side state (bit 2); the rest arrives on
// the connection as the peer's byte stream.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/InMemoryConnection.h"
#include "application/NetworkSession.h"
#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "combat/Aircraft.h"
#include "combat/ArtilleryBattery.h"
#include "combat/Ied.h"
#include "FuzzSupport.h"
#include "os/OsFakeBackend.h"
#include "hud/GameView.h"
#include "platform/Environment.h"
#include "soldier/Soldier.h"
#include "unit/FormationNode.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"

namespace {

class FuzzOwner final : public NetworkSessionOwner {
public:
    std::int32_t PlayMode() override { return 4; }
    void SetPlayMode(std::int32_t) override {}
    std::int32_t Stage() override { return stage; }
    void SetStage(std::int32_t value) override { stage = value; }
    Battle* CurrentBattle() override { return battle.get(); }
    std::int32_t LocalSide() override { return 0; }
    std::int32_t SkillLevel() override { return 1; }
    std::uint32_t ModulesWord() override { return 0; }
    void SetModulesWord(std::uint32_t) override {}
    bool AppendOfferedBattle(MemoryStream& offer) override {
        offer.WriteU8(0);
        return true;
    }
    void TakeGameOffer(std::int32_t, std::int32_t, bool, std::unique_ptr<MemoryStream>) override {}
    void DeleteBattleAndShowMainMenu() override {
        // A message may end the battle; the world's objects leave it first.
        if (battle != nullptr && leaveTheBattle) leaveTheBattle(*battle);
        if (battle != nullptr) battle->gameView = nullptr;
        gameView.reset();
        battle.reset();
        stage = 0;
    }
    void ShowMainMenu() override { stage = 0; }
    // The peer's chat reaches the battle's message log, as in the program.
    void AddPeerChatLine(const std::string& text) override {
        if (battle != nullptr && battle->gameView != nullptr) battle->gameView->AddChatText(true, text);
    }

    std::int32_t stage = 8;
    std::unique_ptr<Battle> battle;
    std::unique_ptr<GameView> gameView;
    std::function<void(Battle&)> leaveTheBattle;
};

// Objects of both sides for the orders and side states to name, under the
// same ids every run: teams with zero to three waypoints, a squad, a
// formation node, a vehicle, a soldier, a weapon, an IED, a battery and an
// aircraft per side (none of them in play).
struct FuzzWorld {
    FuzzWorld() {
        for (int i = 0; i < 4; ++i) {
            Team& team = teams[i];
            team.identity.side = i % 2;
            for (int w = 0; w < i; ++w) {
                Waypoint waypoint;
                waypoint.kind = 3;
                waypoint.userSet = true;
                waypoint.SetLocationDestination(w + 1);
                team.waypoints.push_back(waypoint);
            }
        }
        for (int side = 0; side < 2; ++side) {
            squads[side].identity.side = side;
            nodes[side].identity.side = side;
            vehicles[side].identity.side = side;
            soldiers[side].side = side;
            ieds[side].identity.side = side;
            batteries[side].identity.side = side;
            aircraft[side].identity.side = side;
        }
    }
    // The objects are the world's: whatever a message did to them (a state
    // record's active flag files a team into the battle's owning lists),
    // they leave every list of the battle before either goes.
    void LeaveTheBattle(Battle& battle) {
        BattleLists& l = battle.lists;
        const auto out = [](auto& list, const auto* object) {
            while (list.Remove(object)) {
            }
        };
        const auto unit = [&](OrderTaker* taker) {
            for (BattleList<OrderTaker>* list : {&l.activeOrderTakers, &l.removedOrderTakers, &l.waitingSquads,
                                                 &l.waitingTeams, &l.waitingSoldiers}) {
                out(*list, taker);
            }
        };
        for (Team& team : teams) {
            unit(&team);
            out(l.teams, &team);
            out(l.removedTeams, &team);
        }
        for (int side = 0; side < 2; ++side) {
            unit(&squads[side]);
            out(l.squads, &squads[side]);
            out(l.removedSquads, &squads[side]);
            unit(&soldiers[side]);
            out(l.soldiers, &soldiers[side]);
            out(l.removedSoldiers, &soldiers[side]);
            out(l.vehicles, &vehicles[side]);
            out(l.waitingVehicles, &vehicles[side]);
            out(l.formationNodes, &nodes[side]);
            out(l.items, &weapons[side]);
            out(l.armedIeds, &ieds[side]);
            out(l.spentIeds, &ieds[side]);
            for (BattleList<SupportAsset>* list :
                 {&l.batteries, &l.waitingBatteries, &l.aircraft, &l.waitingAircraft}) {
                out(*list, &batteries[side]);
                out(*list, &aircraft[side]);
            }
        }
    }

    Team teams[4];
    Squad squads[2];
    FormationNode nodes[2];
    Vehicle vehicles[2];
    Soldier soldiers[2];
    Weapon weapons[2];
    Ied ieds[2];
    ArtilleryBattery batteries[2];
    Aircraft aircraft[2];
};

// Per side a squad in play (units 7 and 10) of two teams (8, 9 and 11, 12)
// of three soldiers each, its first team seated in a vehicle of the side
// (vehicles 3 and 4), for the transport and squad orders to act on; the
// battle owns them.
void AddSquadsInVehicles(Battle& battle) {
    for (int side = 0; side < 2; ++side) {
        auto* squad = new Squad;
        squad->identity.side = side;
        squad->SetActive(true);
        auto* vehicle = new Vehicle;
        vehicle->identity.side = side;
        std::vector<Team*> teams;
        for (int t = 0; t < 2; ++t) {
            auto* team = new Team;
            team->identity.side = side;
            team->SetActive(true);
            team->JoinSquad(squad, false);
            for (int i = 0; i < 3; ++i) {
                auto* soldier = new Soldier;
                soldier->side = side;
                soldier->SetActive(true);
                soldier->JoinTeam(team, true);
                if (t == 0) {
                    soldier->vehicle = vehicle;
                    vehicle->positions.push_back(VehiclePosition{});
                    vehicle->positions.back().occupant = soldier;
                }
            }
            teams.push_back(team);
        }
        vehicle->commandingUnit = teams[0];
        battle.AddVehicle(vehicle);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartFromTheSameState();
    if (size < 1) return 0;
    static OsFakeBackend fake;
    static Environment environment(nullptr);
    const bool host = (data[0] & 1) != 0;
    ClearIdRegistries();
    FuzzOwner owner;
    std::unique_ptr<FuzzWorld> world;
    NetworkSession session(owner);
    auto [mine, peer] = InMemoryConnection::Pair();
    if (host) {
        session.OnPeerJoined(std::move(mine));
    } else {
        session.OnConnectedToHost(std::move(mine));
    }
    if ((data[0] & 2) != 0) {
        // Made before the battle, so that the weapons stay the world's
        // (items join the battle's list when one exists).
        world = std::make_unique<FuzzWorld>();
        owner.leaveTheBattle = [&world](Battle& battle) { world->LeaveTheBattle(battle); };
        owner.battle = std::make_unique<Battle>(host ? 50 : 51);
        owner.battle->SetMessageSender(&session);
        owner.gameView = std::make_unique<GameView>(nullptr, 0, 155, 1024, 613);
        owner.battle->gameView = owner.gameView.get();
        owner.battle->reinforcements = {{10, 0, 1, ""}, {20, 1, 2, ""}};
        owner.battle->SetWorldMode(2);
        AddSquadsInVehicles(*owner.battle);
        // Bit 2: the network set-up row that waits for the peer's side state.
        if ((data[0] & 4) != 0) owner.battle->SetPhaseRow(host ? 41 : 45);
        owner.stage = 6;
    }
    if (size > 1) peer->Send(data + 1, static_cast<std::uint32_t>(size - 1), true);
    session.ProcessMessages();
    session.Poll();
    if (owner.battle != nullptr && owner.leaveTheBattle) owner.leaveTheBattle(*owner.battle);
    if (owner.battle != nullptr) owner.battle->gameView = nullptr;
    owner.gameView.reset();
    return 0;
}
