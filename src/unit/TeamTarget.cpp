// A team's target: what its members fire at by the standing fire order.
#include "battle/TargetRef.h"
#include "unit/Team.h"

void Team::RefreshTarget() { GetCommandingUnit()->GetFireTarget(target); }
