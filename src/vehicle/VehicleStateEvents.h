#pragma once
// The game events of a vehicle's command, crew, damage, hatches and stores,
// posted by the vehicle operation that makes the change (or by its update
// when a replicated value changed) while the battle records, and applied to
// write the value back or repeat the operation. Each is a VehicleEvent (the
// compact vehicle id after the time header); the layouts after the id:
//   29 commander: u16 unit id (0 none), looked up when read;
//   30 status: i8 status (0 in action, 1 damaged, 2 out of action, 3
//      knocked out); u8 knocked-out flag;
//   33 set on fire: i16 fire seed;
//   40 discharger: i16 count of discharger charges left;
//   41 hatch: u8 hatch index; f32 angle; i32 game time its movement
//      started; u8 state (signed);
//   42 component: u8 component index; f32 damage;
//   43 speed factor: f32;
//   44 inert: u16 value (carried and kept, it changes nothing);
//   45 ready ammunition: the AmmoStock record;
//   46 exposure: i8 position definition index; u8 figure-shown flag;
//   47 state record: a block (u32 length, then the vehicle's snapshot
//      record, which names the vehicle inside); the event owns the block's
//      stream, rewound after every read, write and apply;
//   88 occupant: u8 position definition index; u16 soldier id (0 none),
//      looked up when read;
//   97 reactive armour block gone: u16 length, then the block's key (its
//      model part's name after "era").
// Indices (read as signed bytes) and the u16 ids follow the vehicle and
// soldier records of the other kinds.
//
// Records come from other players' files and batches: a status outside 0
// to 3, a float that is not a number, an ammunition record or a block or
// key longer than the bytes left refuse the record (and the list). Applying
// a record whose vehicle is gone, or whose hatch, component or position
// index names none of the vehicle's, does nothing: the lists are never
// written past their ends.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/MemoryStream.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/VehicleEvent.h"
#include "vehicle/VehicleParts.h"

class VehicleCommandEvent final : public VehicleEvent {
public:
    static constexpr int kType = 29;
    VehicleCommandEvent(std::uint32_t time, std::int32_t vehicleId, std::int32_t unitId)
        : VehicleEvent(time, vehicleId), unitId(static_cast<std::int16_t>(unitId == -1 ? 0 : unitId)) {}
    // A unit id that finds no unit reads as none.
    explicit VehicleCommandEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The commanding unit becomes the unit (none clears it).
    void Apply() override;
    std::int16_t unitId = 0;
};

class VehicleStatusEvent final : public VehicleEvent {
public:
    static constexpr int kType = 30;
    static constexpr std::int32_t kKnockedOut = 3;
    VehicleStatusEvent(std::uint32_t time, std::int32_t vehicleId, std::int32_t status, bool knockedOut)
        : VehicleEvent(time, vehicleId), status(status), knockedOut(knockedOut) {}
    explicit VehicleStatusEvent(EventSource& source);
    void Write(Stream& stream) override;
    void Apply() override;
    std::int32_t status = 0;
    bool knockedOut = false;
};

class VehicleIgniteEvent final : public VehicleEvent {
public:
    static constexpr int kType = 33;
    VehicleIgniteEvent(std::uint32_t time, std::int32_t vehicleId, std::int16_t seed)
        : VehicleEvent(time, vehicleId), seed(seed) {}
    explicit VehicleIgniteEvent(EventSource& source);
    void Write(Stream& stream) override;
    // Vehicle::SetOnFire with the seed (nothing when it burns already).
    void Apply() override;
    std::int16_t seed = 0;
};

class VehicleDischargerEvent final : public VehicleEvent {
public:
    static constexpr int kType = 40;
    VehicleDischargerEvent(std::uint32_t time, std::int32_t vehicleId, std::int32_t count)
        : VehicleEvent(time, vehicleId), count(count) {}
    explicit VehicleDischargerEvent(EventSource& source);
    void Write(Stream& stream) override;
    // Every level of detail shows at most count charges: the last shown go.
    void Apply() override;
    std::int32_t count = 0;
};

class VehicleHatchEvent final : public VehicleEvent {
public:
    static constexpr int kType = 41;
    VehicleHatchEvent(std::uint32_t time, std::int32_t vehicleId, std::int32_t hatch, const VehicleHatch& value)
        : VehicleEvent(time, vehicleId), hatch(static_cast<std::int8_t>(hatch)), value(value) {}
    explicit VehicleHatchEvent(EventSource& source);
    void Write(Stream& stream) override;
    void Apply() override;
    std::int8_t hatch = 0;
    VehicleHatch value;
};

class VehicleComponentEvent final : public VehicleEvent {
public:
    static constexpr int kType = 42;
    VehicleComponentEvent(std::uint32_t time, std::int32_t vehicleId, std::int32_t component, float damage)
        : VehicleEvent(time, vehicleId), component(static_cast<std::int8_t>(component)), damage(damage) {}
    explicit VehicleComponentEvent(EventSource& source);
    void Write(Stream& stream) override;
    void Apply() override;
    std::int8_t component = 0;
    float damage = 0.0f;
};

class VehicleSpeedFactorEvent final : public VehicleEvent {
public:
    static constexpr int kType = 43;
    VehicleSpeedFactorEvent(std::uint32_t time, std::int32_t vehicleId, float factor)
        : VehicleEvent(time, vehicleId), factor(factor) {}
    explicit VehicleSpeedFactorEvent(EventSource& source);
    void Write(Stream& stream) override;
    void Apply() override;
    float factor = 1.0f;
};

class VehicleInertEvent final : public VehicleEvent {
public:
    static constexpr int kType = 44;
    VehicleInertEvent(std::uint32_t time, std::int32_t vehicleId, std::int16_t value)
        : VehicleEvent(time, vehicleId), value(value) {}
    explicit VehicleInertEvent(EventSource& source);
    void Write(Stream& stream) override;
    void Apply() override {}
    std::int16_t value = 0;
};

class VehicleAmmoEvent final : public VehicleEvent {
public:
    static constexpr int kType = 45;
    VehicleAmmoEvent(std::uint32_t time, std::int32_t vehicleId, const AmmoStock& stock)
        : VehicleEvent(time, vehicleId), stock(stock) {}
    // A copy of the vehicle's ready ammunition, with the rounds loaded in
    // its weapons added when includeLoaded is set.
    VehicleAmmoEvent(std::uint32_t time, Vehicle& vehicle, bool includeLoaded);
    explicit VehicleAmmoEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The ready ammunition becomes a copy of the stock.
    void Apply() override;
    AmmoStock stock;
};

class VehicleExposureEvent final : public VehicleEvent {
public:
    static constexpr int kType = 46;
    VehicleExposureEvent(std::uint32_t time, std::int32_t vehicleId, std::int32_t position, bool exposed)
        : VehicleEvent(time, vehicleId), position(static_cast<std::int8_t>(position)), exposed(exposed) {}
    explicit VehicleExposureEvent(EventSource& source);
    void Write(Stream& stream) override;
    // Vehicle::ApplyFigureShownEvent: the position's figure-shown state as
    // replays take it.
    void Apply() override;
    std::int8_t position = 0;
    bool exposed = false;
};

class VehicleSnapshotEvent final : public VehicleEvent {
public:
    static constexpr int kType = 47;
    // The state record, cut at its end and rewound (an empty one without).
    VehicleSnapshotEvent(std::uint32_t time, std::int32_t vehicleId, std::unique_ptr<MemoryStream> state);
    // A block longer than the bytes left refuses the record.
    explicit VehicleSnapshotEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The vehicles' state reader takes the record (a refused one changes
    // nothing), then the stream is rewound for the next apply.
    void Apply() override;
    std::unique_ptr<MemoryStream> state;
};

class VehicleOccupantEvent final : public VehicleEvent {
public:
    static constexpr int kType = 88;
    VehicleOccupantEvent(std::uint32_t time, std::int32_t vehicleId, std::int32_t position, std::int32_t soldierId)
        : VehicleEvent(time, vehicleId), position(static_cast<std::int8_t>(position)),
          soldierId(static_cast<std::int16_t>(soldierId == -1 ? 0 : soldierId)) {}
    // A soldier id that finds no soldier reads as none.
    explicit VehicleOccupantEvent(EventSource& source);
    void Write(Stream& stream) override;
    // Vehicle::ApplyOccupantEvent: the position's occupant becomes the
    // soldier (none empties it).
    void Apply() override;
    std::int8_t position = 0;
    std::int16_t soldierId = 0;
};

class VehicleEraEvent final : public VehicleEvent {
public:
    static constexpr int kType = 97;
    VehicleEraEvent(std::uint32_t time, std::int32_t vehicleId, std::string key)
        : VehicleEvent(time, vehicleId), key(std::move(key)) {}
    explicit VehicleEraEvent(EventSource& source);
    void Write(Stream& stream) override;
    // Vehicle::RemoveEraBlock with the key.
    void Apply() override;
    std::string key;
};

void RegisterVehicleStateEventKinds();

// What PostVehicleAmmoEvent and PostVehicleSnapshotEvent (turns/EventPosting.h)
// log once the kinds are registered: 45 with the ready ammunition alone of
// the vehicle the id names (the weapons log their own loads; no vehicle: no
// event), 47 with the state record as given.
void LogVehicleAmmoEvent(std::int32_t vehicleId, std::uint32_t time);
void LogVehicleSnapshotEvent(std::int32_t vehicleId, std::uint32_t time, std::unique_ptr<MemoryStream> state);

// The posters of the vehicle's own code, each at the game time while the
// battle records (PostingVehicleEvents), from the vehicle's present values.
void PostVehicleCommandEvent(Vehicle& vehicle);
void PostVehicleStatusEvent(Vehicle& vehicle);
void PostVehicleIgniteEvent(Vehicle& vehicle);
void PostVehicleDischargerEvent(Vehicle& vehicle, std::int32_t chargesLeft);
void PostVehicleHatchEvent(Vehicle& vehicle, std::int32_t hatch);
void PostVehicleComponentEvent(Vehicle& vehicle, std::int32_t component);
void PostVehicleSpeedFactorEvent(Vehicle& vehicle);
void PostVehicleReadyAmmoEvent(Vehicle& vehicle, bool includeLoaded);
// The figure-shown state and the occupant of the position (its index, which
// is its definition's: the positions are one per definition, in order).
void PostVehicleExposureEvent(Vehicle& vehicle, std::int32_t position, bool exposed);
void PostVehicleOccupantEvent(Vehicle& vehicle, std::int32_t position);
void PostVehicleEraEvent(Vehicle& vehicle, const std::string& key);
// 47 with the vehicle's state snapshot as it stands now (the turn's
// recorders post theirs through PostVehicleSnapshotEvent of
// turns/EventPosting.h).
void PostVehicleStateRecordEvent(Vehicle& vehicle);
