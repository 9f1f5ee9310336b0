#pragma once
// Whether the side that is not the local player's knows of a soldier
// (Battle::IsKnownToOpponent, defined with the visibility rules in
// battle/BattleVisibility.cpp), in the form the soldier's motion throttle asks
// it (Soldier::SetOpponentKnowledgeQuery); false without a battle.
class Soldier;

bool IsSoldierKnownToOpponent(const Soldier& soldier);
