#pragma once
// Installs the vehicle code's answers to the battle's vehicle cell queries
// (Battle::CollectParkedVehicleCells, Battle::CollectVehicleObstacles).
class Battle;

void InstallVehicleCellQueries(Battle& battle);
