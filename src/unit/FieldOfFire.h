#pragma once
// Whether a target lies in a shooter's field of fire: his cover arc, widened
// at random by how little his experience holds him to it and by his unit's
// morale state, and its reach between the arc's two ranges across the arc.
#include <cstdint>

#include "battle/FireOrder.h"
#include "platform/Vector3.h"

// The test with four draws of the program's generator, in order: the arc's
// half width and reach grow by the factor (1 + m) x the morale state's
// field-of-fire factor, m the least of the four draws times the experience
// level's widening (2.0 at level 0 down to 0.05 at level 5); the target
// passes when its bearing lies within the widened half width of the arc's
// centre and its distance within the widened reach, which runs from the
// arc's far range at one edge to its near range at the other. Morale state
// 5 lets every target within 9999 times the reach pass.
bool FieldOfFireCheck(const CoverArc& arc, const Vector3& shooter, std::int32_t experience, std::int32_t moraleState,
                      const Vector3& target);
// The same test with the four draws given (each in [0, 1)).
bool FieldOfFireWithDraws(const CoverArc& arc, const Vector3& shooter, std::int32_t experience,
                          std::int32_t moraleState, const Vector3& target, const float (&draws)[4]);
