// What a team hears of a member who falls. The hand-over of his kit to the
// nearest comrade and the stress his fall spreads through the team, its
// squad and formation join with the team's kit and morale code; until then
// the notices change nothing.
#include "unit/Team.h"

void Team::OnMemberFalling(Soldier& /*fallen*/) {}
void Team::OnCasualty(Soldier& /*fallen*/) {}
