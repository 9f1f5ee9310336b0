#pragma once
// How freely a computer-side unit's soldiers fire at will, by the posture
// its commander holds: the start of their fire-at-will threshold.
class Unit;

// 1.0 for every unit until the computer opponent's postures set it.
float AiPostureFireFactor(const Unit& unit);
