#pragma once
// Launchers: rocket launchers, disposable tubes, guided missile launchers and
// the recoilless gun, each built from a row of kLauncherTypes
// (vehicle/LauncherTypes.h). CrewServedLauncher is the form of a crew-served
// launcher that no vehicle carries: the launcher with its mount.
//
// Launcher body after the weapon head: u16 stored id of the row (an id no
// row has reads as row 1). The crew-served form's record goes on with its
// mount's record.
#include <cstdint>
#include <memory>
#include <string>

#include "vehicle/Gun.h"
#include "vehicle/Weapon.h"

class Launcher : public Weapon {
public:
    Launcher(std::int32_t row, Vehicle* carrier, bool withMount = false);
    ~Launcher() override = default;

    // As Gun::ReadRecord.
    static std::unique_ptr<Launcher> ReadRecord(Stream& stream, bool withMount, std::int32_t fileVersion);

    // Its model (a gun's variant row's when it has one; a mortar names
    // its own) and the model's handling class.
    std::string ModelName() const override;
    std::int32_t HandlingClass() const override;
    void RequiredEquipment(std::int32_t (&kinds)[2]) const override;
    const WeaponAmmoEntry* AmmoList() const override;

protected:
    explicit Launcher(FromRecord tag) : Weapon(tag) {}
    void WriteBody(Stream& stream) const override;
    void TakeRow();
};

class CrewServedLauncher : public Launcher {
public:
    explicit CrewServedLauncher(std::int32_t row) : Launcher(row, nullptr, true) {}
};

// A CrewServedLauncher with its mount when the row is crew-served and no
// vehicle is given, else a plain Launcher.
Launcher* CreateLauncher(std::int32_t row, const MountIdentity& identity, Vehicle* carrier);
