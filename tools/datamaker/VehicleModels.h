#pragma once
// The vehicle models (under data/models), each a base model, its "-lod-1"
// (without the small parts) and its texture, facing +x with the wheels or
// tracks on z = 0:
// - "stryker", the wheeled carrier (type row 2): "hull", the weapon station
//   "mount" and its "weapon", "wheel1" to "wheel8", dischargers "smoke1"
//   to "smoke4", stowage "gear1" to "gear3", a "mudguard";
// - "m1a2sep", the tank (row 1): "hull", "turret", the gun's "mount" and
//   "weapon", the coaxial "weapon4", the loader's "mount2", "mount3" and
//   "weapon3", the commander's "mount4", "mount5" and "weapon2", tracks,
//   road wheels, skirts and dischargers;
// - "mtvr-armored", the armoured truck (row 9): "hull", the ring "turret",
//   its "mount" and "weapon", six wheels;
// - "bunker-pk", the emplacement (row 28): "hull", the pintle "mount" and
//   its "weapon".
// Each carries the points its type's records read: the seat points named
// after the crew roles ("driver", "commander a" to "c", "extra" to
// "extra16"), "hatchpoint" and "groundpoint" per hatch, the hatch leaves
// ("hatch", "hatchb", "hatch2" ...), "exhaust" outlets and the weapons'
// "<part> muzzle". The root part's bounds hold the whole model, which is
// what a vehicle is sized from.
#include <filesystem>

namespace datamaker {

bool MakeVehicleModels(const std::filesystem::path& models);

}  // namespace datamaker
