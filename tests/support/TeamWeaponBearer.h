#pragma once
// A team's crew-served weapon is the one in its members' hands. A test that
// only needs the team to have one gives it to a fallen bearer at the end of
// the member list, so that the living men stay as the test made them.
#include <algorithm>
#include <memory>

#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "vehicle/Weapon.h"

class TeamWeaponBearer {
public:
    // Hands the weapon (crew-served from here) to the team; null takes the
    // last one away again.
    void Give(Team& team, Weapon* weapon) {
        Take();
        if (weapon == nullptr) return;
        weapon->crewServed = true;
        bearer_ = std::make_unique<Soldier>();
        bearer_->casualty = true;
        bearer_->weapons[0] = weapon;
        team.members.push_back(bearer_.get());
        team_ = &team;
    }
    void Take() {
        if (bearer_ == nullptr) return;
        auto& members = team_->members;
        members.erase(std::remove(members.begin(), members.end(), bearer_.get()), members.end());
        bearer_->weapons[0] = nullptr;
        bearer_.reset();
        team_ = nullptr;
    }
    ~TeamWeaponBearer() {
        if (bearer_ != nullptr) bearer_->weapons[0] = nullptr;
    }

private:
    std::unique_ptr<Soldier> bearer_;
    Team* team_ = nullptr;
};
