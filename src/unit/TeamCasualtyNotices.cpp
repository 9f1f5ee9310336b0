// What a team hears of a member who is falling. The hand-over of his kit to
// the nearest comrade joins with the team's kit code; until then the notice
// changes nothing. (The stress of his fall: unit/TeamStress.cpp.)
#include "unit/Team.h"

void Team::OnMemberFalling(Soldier& /*fallen*/) {}
