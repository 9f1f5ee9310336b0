#pragma once
// What an explosion does to one soldier: the wound of the blast wave and of
// the fragments, and the suppression his team takes. The distance is
// stretched by what covers him (the ground, walls, buildings, riding in a
// vehicle) and drawn against the bands between the explosion's overpressure
// radii; fragments then hit one by one (or in batches far out) with a
// chance that falls with the square of the distance, each hit drawing its
// severity from his protection class. Draws are made only as far as each
// step needs them, in the order written. Fragments must first get through
// the trees and bushes on their way (combat/Cover.h; not those of a burst
// more than 45 degrees above him) and then his own cover, so a grenade
// behind a hedge may wound by its blast wave alone.
//
// Not yet judged: a rider's cover from his vehicle's hull toward the blast
// (a rider counts as partly covered).
#include <cstdint>

class Explosion;
class Soldier;

// 0 unharmed, 1 light wound, 2 serious, 3 killed; suppression 0 to 100 is
// always written (0 out of reach).
std::int32_t BlastOnSoldier(const Explosion& explosion, const Soldier& soldier, std::int32_t protectionClass,
                            std::int32_t& suppression);
// One fragment's severity for the protection class (0 to 4; others count as
// 0): one uniform draw against the class's thresholds.
std::int32_t BlastWoundRoll(std::int32_t protectionClass);
// The soldier's blast handler: nothing for the spared side; else the wound
// he takes and, while he is fit, his team's suppression.
void ApplyBlastToSoldier(Soldier& soldier, const Explosion& explosion, std::int32_t sparedSide);
