#include "battle/OrderTaker.h"

#include "battle/Battle.h"

void OrderTaker::SetActive(bool isActive) {
    active = isActive;
    if (gBattle != nullptr) gBattle->SetUnitActive(isActive, this);
}

void OrderTaker::OnSoldierRemoved(Soldier* /*soldier*/) {}
void OrderTaker::OnTeamRemoved(Team* /*team*/) {}
void OrderTaker::OnSquadRemoved(Squad* /*squad*/) {}
void OrderTaker::OnLocationsRemoved(const Vector3& /*point*/, std::int32_t /*first*/, std::int32_t /*last*/,
                                    bool /*single*/, bool /*flag*/) {}
void OrderTaker::Tick(std::uint32_t /*ms*/) {}
void OrderTaker::Deactivate() { SetActive(false); }
