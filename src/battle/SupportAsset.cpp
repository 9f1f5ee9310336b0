#include "battle/SupportAsset.h"

void SupportAsset::OnUnitRemoved(Unit* /*unit*/) {}
void SupportAsset::OnBuildingCollapsed(Building* /*building*/) {}

void SupportAsset::Update() {}

bool SupportAsset::AimPoint(Vector3& /*out*/) const { return false; }
