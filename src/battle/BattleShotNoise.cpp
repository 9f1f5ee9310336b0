// The battle's noise list: every shot fired is reported with its round's
// mass and speed, its point and its shooter, and kept while it is recent.
#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "platform/TimeCompare.h"

void Battle::ReportShot(float mass, float speed, const Vector3& point, const UnitIdentity& shooter) {
    const std::uint32_t now = GameTimeNow();
    while (!shotNoises.empty() && TimeElapsed(now, shotNoises.front().time) > kShotNoiseMs) shotNoises.pop_front();
    shotNoises.push_back({mass, speed, point, shooter, now});
}
