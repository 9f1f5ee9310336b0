#include "battle/SupportAsset.h"

void SupportAsset::OnUnitRemoved(Unit* /*unit*/) {}
