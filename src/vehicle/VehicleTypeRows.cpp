// The vehicle type rows as compiled. Every row carries its summary (stored
// id, model, weight, length, top speed, mobility and equipment classes,
// dedicated crew, first plate's part kind and its definition counts). Rows
// 1, 2, 9, 21, 23, 25 and 28 (per side a tank, an armoured carrier and a
// truck, and an emplacement) are filled in whole; the row 1 values the type
// notes give (its mounts, positions, hatches, components and loads) are
// kept, and every other figure of these rows is the project's own, noted
// beside the row. The other rows keep their summary only and cannot be built.
//
// Names: lines 770 to 791 of the "name" key (tools/datamaker writes them).
// Roles by kSoldierRoles row: 18 commander, 19 gunner, 21 machinegunner,
// 22 loader, 23 loader (second), 24 driver, 27 passenger ("extra").
// Poses: 9 standing in a hatch, 11 outside at it, 8 seated inside, 10 partly
// out, 12 to 15 the changes between them.
#include "vehicle/VehicleTypes.h"

namespace {

constexpr VehiclePartCode Hull(std::int32_t n = 0) { return {1, n}; }
constexpr VehiclePartCode Turret(std::int32_t n = 0) { return {2, n}; }
constexpr VehiclePartCode MountPart(std::int32_t n) { return {3, n}; }
constexpr VehiclePartCode WeaponPart(std::int32_t n) { return {4, n}; }
constexpr VehiclePositionRef Role(std::int32_t role, std::int32_t number = 0) { return {role, number}; }
constexpr VehicleComponentRef Code(std::int32_t code, std::int32_t number = 0) { return {code, number}; }

constexpr float kFree = 180.1f;  // a half width that leaves the angle free
constexpr float kFixed = -1.0f;  // one that holds it at the centre

constexpr VehicleType Summary(std::int32_t index, std::int32_t id, const char* model, float tonnes, float length,
                              float topSpeed, std::int32_t mobility, std::int32_t equipment, std::int32_t crew,
                              std::int32_t plate, std::int32_t mounts, std::int32_t positions, std::int32_t hatches,
                              std::int32_t components, std::int32_t plates) {
    VehicleType t;
    t.index = index;
    t.storedId = id;
    t.modelName = model;
    t.weightTonnes = tonnes;
    t.lengthMetres = length;
    t.topSpeed = topSpeed;
    t.mobilityClass = mobility;
    t.equipmentClass = equipment;
    t.dedicatedCrew = crew;
    t.firstPlatePart = plate;
    t.mountCount = mounts;
    t.positionCount = positions;
    t.hatchCount = hatches;
    t.componentCount = components;
    t.plateCount = plates;
    return t;
}

// A mount: its yaw (centre, half width, rest, rate) and pitch (centre, half
// width, rate), who works it and its sight mount.
struct Arc {
    float centre = 0.0f;
    float halfWidth = kFixed;
    float rate = 0.0f;
    float rest = 0.0f;
};
constexpr VehicleMountDef Mount(VehiclePartCode part, VehiclePartCode parent, std::int32_t hit, Arc yaw, Arc pitch,
                                VehiclePositionRef op = {}, VehiclePartCode sight = {}) {
    VehicleMountDef m;
    m.part = part;
    m.parent = parent;
    m.hitLocation = hit;
    m.yawCentre = yaw.centre;
    m.yawHalfWidth = yaw.halfWidth;
    m.restYaw = yaw.rest;
    m.yawRate = yaw.rate;
    m.pitchCentre = pitch.centre;
    m.pitchHalfWidth = pitch.halfWidth;
    m.restPitch = pitch.rest;
    m.pitchRate = pitch.rate;
    m.operatorPosition = op;
    m.sightMount = sight;
    return m;
}

// A position: where it rides, its kind, how its occupant gets out, and the
// view devices at exposure 2, 1 and 0.
struct Way {
    std::int32_t exitHatch = kNoVehicleHatch;
    std::int32_t exitMs = 0;
    VehiclePositionRef via{};
    std::int32_t viaMs = 0;
};
constexpr VehiclePositionDef Seat(VehiclePositionRef ref, VehiclePartCode mount, std::int32_t kind, Way way,
                                  std::int32_t view2, std::int32_t view1, std::int32_t view0) {
    VehiclePositionDef p;
    p.ref = ref;
    p.mount = mount;
    p.kind = kind;
    p.exitHatch = way.exitHatch;
    p.exitTimeMs = way.exitMs;
    p.via = way.via;
    p.viaTimeMs = way.viaMs;
    const std::int32_t views[3] = {view0, view1, view2};
    const std::int32_t poses[3] = {8, 10, 9};
    for (int e = 0; e < 3; ++e) {
        p.exposures[e].viewDevice = views[e];
        p.exposures[e].nightViewDevice = views[e];
        p.exposures[e].pose = poses[e];
    }
    p.exposures[2].changePoses[0] = 12;
    p.exposures[1].changePoses[0] = 13;
    p.exposures[1].changePoses[1] = 14;
    p.exposures[0].changePoses[0] = 15;
    return p;
}
// The same position with a firing port: heading and half width, open at
// the exposure given.
constexpr VehiclePositionDef Port(VehiclePositionDef p, float heading, float halfWidth, std::int32_t exposure) {
    p.portHeading = heading;
    p.fireArcHalfWidth = halfWidth;
    p.exposures[exposure].mayFire = true;
    return p;
}

constexpr VehicleHatchDef Hatch(std::int32_t kind, VehiclePositionRef user = {}) {
    return {kind, user.role, user.number, 9, 11, 0, 0};
}

// A component on its part with its operator (slot 0) at an exposure, an
// optional loader (slot 1), what it depends on and its linked sight.
struct Crew {
    VehiclePositionRef op{};
    std::int32_t exposure = 3;
    VehiclePositionRef loader{};
};
constexpr VehicleComponentDef Component(VehicleComponentRef ref, VehiclePartCode part, float hit, Crew crew = {},
                                        VehicleComponentRef dependsOn = {}, VehicleComponentRef sight = {}) {
    VehicleComponentDef c;
    c.ref = ref;
    c.part = part;
    c.hitValue = hit;
    c.crew[0].position = crew.op;
    c.crew[0].exposure = crew.exposure;
    c.crew[1].position = crew.loader;
    c.dependsOn[0] = dependsOn;
    c.linked[0] = sight;
    return c;
}

constexpr VehicleArmourDef Plate(VehiclePartCode part, std::int32_t facing, std::int32_t zone, std::int32_t kind,
                                 float mm, float slope, std::int32_t quality = 0, float spaced = 0.0f) {
    VehicleArmourDef a;
    a.part = part;
    a.facing = facing;
    a.zone = zone;
    a.armourKind = kind;
    a.thickness = mm;
    a.slope = slope;
    a.quality = quality;
    a.spacedThickness = spaced;
    return a;
}

// Facings and zones of the plates.
constexpr std::int32_t kAny = 0, kFront = 1, kFrontLeft = 2, kLeft = 3, kFrontRight = 4, kRight = 5, kRear = 6,
                       kTop = 7, kBottom = 8;
constexpr std::int32_t kLower = 1, kUpper = 2, kTopFront = 3, kTopRear = 4, kMantlet = 5;

template <std::size_t N>
constexpr void SetPlates(VehicleType& t, const VehicleArmourDef (&plates)[N]) {
    static_assert(N <= kMaxVehiclePlates);
    for (std::size_t i = 0; i < N; ++i) t.plates[i] = plates[i];
}
constexpr void SetRatings(VehicleType& t, const std::int32_t (&ratings)[16]) {
    for (int i = 0; i < 16; ++i) t.protectionRatings[i] = ratings[i];
}

// The sizes and the automotive and sound columns shared by the filled rows.
struct Body {
    float hullLength, width, height, hullHeight;
    std::int32_t routeSize, icon, targetClass;
    float pressure, power;
    std::int32_t engine;
    float turningRadius, turnSpeed, lowSpeedTurn;
    std::int32_t idle, moving, engineCue;
};
constexpr void SetBody(VehicleType& t, const Body& b) {
    t.hullLength = b.hullLength;
    t.width = b.width;
    t.height = b.height;
    t.hullHeight = b.hullHeight;
    t.routeSizeClass = b.routeSize;
    t.iconSymbol = b.icon;
    t.targetClass = b.targetClass;
    t.groundPressure = b.pressure;
    t.enginePower = b.power;
    t.engineKind = b.engine;
    t.turningRadius = b.turningRadius;
    t.fullTurnSpeed = b.turnSpeed;
    t.lowSpeedTurnFactor = b.lowSpeedTurn;
    t.idleSound = b.idle;
    t.movingSound = b.moving;
    t.engineDestroyedCue = b.engineCue;
}
constexpr void SetNames(VehicleType& t, std::int32_t designation, std::int32_t variant, std::int32_t qualifier,
                        std::int32_t cls, std::int32_t shortCls) {
    t.designationText = designation;
    t.variantText = variant;
    t.qualifierText = qualifier;
    t.classText = cls;
    t.shortClassText = shortCls;
}

// Row 1, the blue tank. Mounts, positions, hatches, components and loads
// as the type notes give them; our own: the names ("name" lines 770 to 773),
// sizes (hull 7.9 m of the 9.93, 3.66 m wide, 2.44 m high, hull 1.5 m),
// the automotive figures (1500 hp turbine, engine kind 3, 0.96 ground
// pressure), casualty factor 1.2, stowage class 0, the hit values and the
// 29 plates (composite front of 600 / 700 mm equivalent in kind 13 steel,
// 60 mm sides with 10 mm skirts, 30 to 50 mm rear, top and belly), the
// protection ratings and three smoke charges per discharger.
constexpr VehicleType Row1() {
    VehicleType t = Summary(1, 37, "m1a2sep", 63.0f, 9.93f, 18.64f, 2, 8, 1, 1, 11, 4, 3, 13, 29);
    SetNames(t, 770, 771, 0, 772, 773);
    SetBody(t, {7.9f, 3.66f, 2.44f, 1.5f, 3, 1, 2, 0.96f, 1500.0f, 3, 0.0f, 2.2f, 0.6f, 1, 2, 40});
    t.hatchesOpenDefault = 1;
    t.threatFlag = true;
    t.crewCasualtyFactor = 1.2f;
    t.ammoStowageClass = 0;
    t.mounts[0] = Mount(Hull(), {}, 17, {}, {});
    t.mounts[1] = Mount(Turret(), Hull(), 6, {0.0f, kFree, 42.0f}, {}, Role(19));
    t.mounts[2] = Mount(MountPart(0), Turret(), 2, {}, {10.0f, 15.0f, 6.0f}, Role(19));
    t.mounts[3] = Mount(MountPart(1), Turret(), 0, {97.5f, 142.5f, 35.0f, 55.0f}, {}, Role(22), MountPart(2));
    t.mounts[4] = Mount(MountPart(2), MountPart(1), 0, {0.0f, 10.0f, 100.0f, -55.0f}, {}, Role(22), MountPart(2));
    t.mounts[5] = Mount(WeaponPart(2), MountPart(2), 0, {}, {17.5f, 47.5f, 100.0f}, Role(22));
    t.mounts[6] = Mount(WeaponPart(0), MountPart(0), 0, {}, {});
    t.mounts[7] = Mount(WeaponPart(3), MountPart(0), 0, {0.0f, 2.0f, 100.0f}, {}, Role(19));
    t.mounts[8] = Mount(MountPart(3), Turret(), 0, {0.0f, kFree, 35.0f}, {}, Role(18), MountPart(4));
    t.mounts[9] = Mount(MountPart(4), MountPart(3), 0, {0.0f, 10.0f, 100.0f}, {}, Role(18), MountPart(4));
    t.mounts[10] = Mount(WeaponPart(1), MountPart(4), 0, {}, {17.5f, 47.5f, 100.0f}, Role(18));
    t.positions[0] = Seat(Role(24), Hull(), 1, {2, 2500}, 1, 47, 2);
    t.positions[1] = Seat(Role(18), Turret(), 5, {0, 2000}, 48, 48, 46);
    t.positions[2] = Seat(Role(19), Turret(), 0, {kNoVehicleHatch, 0, Role(18), 2000}, 1, 1, 2);
    t.positions[3] = Seat(Role(22), Turret(), 2, {1, 2000}, 47, 47, 1);
    t.hatches[0] = Hatch(5, Role(18));
    t.hatches[1] = Hatch(5, Role(22));
    t.hatches[2] = Hatch(12, Role(24));
    t.components[0] = Component(Code(2), WeaponPart(0), 0.3f, {Role(19), 0, Role(22)}, Code(76), Code(36));
    t.components[1] = Component(Code(23), WeaponPart(1), 0.1f, {Role(18), 2});
    t.components[2] = Component(Code(29), WeaponPart(3), 0.1f, {Role(19)}, Code(76), Code(36));
    t.components[3] = Component(Code(28), WeaponPart(2), 0.1f, {Role(22), 2});
    t.components[4] = Component(Code(64), Turret(), 0.05f, {Role(19)}, Code(76));
    t.components[5] = Component(Code(64, 1), Turret(), 0.05f, {Role(19)}, Code(76));
    t.components[6] = Component(Code(76), Turret(), 0.3f);
    t.components[7] = Component(Code(36), Turret(), 0.1f);
    t.components[8] = Component(Code(74), Turret(), 0.2f);
    t.components[9] = Component(Code(45), Turret(), 0.1f);
    t.components[10] = Component(Code(75), Hull(), 0.35f);
    t.components[11] = Component(Code(43), Turret(), 0.1f, {Role(18)});
    t.components[12] = Component(Code(53), Turret(), 0.1f);
    SetPlates(t, {
        Plate(Hull(), kFront, kUpper, 13, 560.0f, 82.0f),    Plate(Hull(), kFront, kLower, 13, 480.0f, 30.0f),
        Plate(Hull(), kFrontLeft, kAny, 12, 180.0f, 0.0f),   Plate(Hull(), kFrontRight, kAny, 12, 180.0f, 0.0f),
        Plate(Hull(), kLeft, kUpper, 7, 60.0f, 0.0f, 0, 10.0f), Plate(Hull(), kLeft, kLower, 7, 60.0f, 0.0f),
        Plate(Hull(), kRight, kUpper, 7, 60.0f, 0.0f, 0, 10.0f), Plate(Hull(), kRight, kLower, 7, 60.0f, 0.0f),
        Plate(Hull(), kRear, kUpper, 7, 40.0f, 10.0f),       Plate(Hull(), kRear, kLower, 7, 30.0f, 0.0f),
        Plate(Hull(), kTop, kTopFront, 7, 45.0f, 88.0f),     Plate(Hull(), kTop, kTopRear, 7, 30.0f, 90.0f),
        Plate(Hull(), kBottom, kAny, 7, 25.0f, 90.0f, 3),
        Plate(Turret(), kFront, kUpper, 13, 700.0f, 10.0f),  Plate(Turret(), kFront, kLower, 13, 680.0f, 10.0f),
        Plate(Turret(), kFront, kMantlet, 13, 450.0f, 0.0f), Plate(Turret(), kFrontLeft, kAny, 13, 420.0f, 20.0f),
        Plate(Turret(), kFrontRight, kAny, 13, 420.0f, 20.0f), Plate(Turret(), kLeft, kAny, 12, 130.0f, 5.0f),
        Plate(Turret(), kRight, kAny, 12, 130.0f, 5.0f),    Plate(Turret(), kRear, kAny, 7, 50.0f, 0.0f),
        Plate(Turret(), kTop, kTopFront, 7, 50.0f, 85.0f),   Plate(Turret(), kTop, kTopRear, 7, 38.0f, 88.0f),
        Plate(Turret(), kBottom, kAny, 7, 30.0f, 90.0f),
        Plate(MountPart(0), kAny, kAny, 13, 300.0f, 0.0f),   Plate(MountPart(1), kAny, kAny, 7, 10.0f, 0.0f),
        Plate(MountPart(3), kAny, kAny, 7, 25.0f, 0.0f, 3),  Plate(WeaponPart(0), kAny, kAny, 7, 40.0f, 0.0f),
        Plate(MountPart(4), kAny, kAny, 7, 10.0f, 0.0f),
    });
    t.partsLeftOffChance = 0.1f;
    SetRatings(t, {4, 3, 2, 2, 4, 3, 2, 2, 3, 2, 1, 1, 2, 1, 1, 1});
    t.readyLoad[0] = {156, 18};
    t.readyLoad[1] = {158, 18};
    t.readyLoad[2] = {19, 1000};
    t.readyLoad[3] = {9, 11400};
    t.stowedLoad[0] = {156, 3};
    t.stowedLoad[1] = {158, 3};
    t.chargeRow = 9;
    t.chargeCount = 12;
    return t;
}

// Row 2, the blue armoured carrier (our own throughout): a wheeled carrier
// whose commander works a remote weapon station with the heavy machine
// gun (code 23) from inside; a driver and eleven passenger seats, three of
// them under roof hatches from which they may fire, the others leaving by
// the rear ramp (hatch kind 15). 14 mm steel hull with 12 mm appliqué
// (kind 12) on the front and sides; smoke dischargers (code 64).
constexpr VehicleType Row2() {
    VehicleType t = Summary(2, 1, "stryker", 18.6f, 6.99f, 26.82f, 5, 8, 1, 1, 3, 13, 6, 11, 14);
    SetNames(t, 774, 775, 0, 776, 777);
    SetBody(t, {6.95f, 2.72f, 2.64f, 2.1f, 2, 4, 3, 0.7f, 350.0f, 1, 11.0f, 3.0f, 0.3f, 3, 4, 41});
    t.hatchesOpenDefault = 1;
    t.crewCasualtyFactor = 1.0f;
    t.ammoStowageClass = 1;
    t.mounts[0] = Mount(Hull(), {}, 18, {}, {});
    t.mounts[1] = Mount(MountPart(0), Hull(), 0, {0.0f, kFree, 60.0f}, {}, Role(18), MountPart(0));
    t.mounts[2] = Mount(WeaponPart(0), MountPart(0), 0, {}, {15.0f, 35.0f, 45.0f}, Role(18));
    t.positions[0] = Seat(Role(24), Hull(), 1, {0, 2000}, 47, 47, 2);
    t.positions[1] = Seat(Role(18), Hull(), 5, {1, 2000}, 48, 48, 46);
    t.positions[2] = Port(Seat(Role(27, 0), Hull(), 7, {2, 3000}, 47, 47, 47), 90.0f, 75.0f, 2);
    t.positions[3] = Port(Seat(Role(27, 1), Hull(), 7, {2, 3000}, 47, 47, 47), 270.0f, 75.0f, 2);
    t.positions[4] = Port(Seat(Role(27, 2), Hull(), 7, {2, 3000}, 47, 47, 47), 180.0f, 75.0f, 2);
    for (std::int32_t n = 3; n < 11; ++n) {
        t.positions[n + 2] = Seat(Role(27, n), Hull(), 0, {2, 2500 + 250 * n}, 47, 47, 47);
    }
    t.hatches[0] = Hatch(12, Role(24));
    t.hatches[1] = Hatch(5, Role(18));
    t.hatches[2] = Hatch(15);
    t.hatches[3] = Hatch(11, Role(27, 0));
    t.hatches[4] = Hatch(11, Role(27, 1));
    t.hatches[5] = Hatch(9, Role(27, 2));
    t.components[0] = Component(Code(23), WeaponPart(0), 0.15f, {Role(18), 0}, {}, Code(37));
    t.components[1] = Component(Code(37), MountPart(0), 0.1f);
    t.components[2] = Component(Code(44), MountPart(0), 0.1f, {Role(18)});
    t.components[3] = Component(Code(45), Hull(), 0.05f);
    t.components[4] = Component(Code(64), Hull(), 0.05f, {Role(18)});
    t.components[5] = Component(Code(64, 1), Hull(), 0.05f, {Role(18)});
    t.components[6] = Component(Code(75), Hull(), 0.3f);
    t.components[7] = Component(Code(76), Hull(), 0.2f);
    t.components[8] = Component(Code(74), Hull(), 0.15f);
    t.components[9] = Component(Code(53), Hull(), 0.1f);
    t.components[10] = Component(Code(50), Hull(), 0.1f);
    SetPlates(t, {
        Plate(Hull(), kFront, kUpper, 12, 26.0f, 60.0f),      Plate(Hull(), kFront, kLower, 12, 26.0f, 45.0f),
        Plate(Hull(), kFrontLeft, kAny, 12, 24.0f, 20.0f),    Plate(Hull(), kFrontRight, kAny, 12, 24.0f, 20.0f),
        Plate(Hull(), kLeft, kUpper, 12, 24.0f, 8.0f),        Plate(Hull(), kLeft, kLower, 7, 14.0f, 0.0f),
        Plate(Hull(), kRight, kUpper, 12, 24.0f, 8.0f),       Plate(Hull(), kRight, kLower, 7, 14.0f, 0.0f),
        Plate(Hull(), kRear, kAny, 7, 14.0f, 5.0f),           Plate(Hull(), kTop, kTopFront, 7, 12.0f, 85.0f),
        Plate(Hull(), kTop, kTopRear, 7, 10.0f, 90.0f),       Plate(Hull(), kBottom, kAny, 7, 10.0f, 90.0f, 3),
        Plate(MountPart(0), kAny, kAny, 7, 8.0f, 0.0f),       Plate(WeaponPart(0), kAny, kAny, 7, 6.0f, 0.0f),
    });
    SetRatings(t, {2, 2, 1, 1, 2, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 0});
    t.readyLoad[0] = {18, 400};
    t.readyLoad[1] = {19, 200};
    t.stowedLoad[0] = {18, 1600};
    t.chargeRow = 10;
    t.chargeCount = 8;
    t.cargoLoad[0] = {3, 2100};
    t.cargoLoad[1] = {9, 800};
    t.cargoLoad[2] = {67, 12};
    t.cargoWeapons[0] = {1, 2, 2};
    t.steeringWheelCount = 4;
    const std::int32_t steering[4] = {1, 2, 5, 6};
    for (int i = 0; i < 4; ++i) t.steeringWheels[i] = steering[i];
    return t;
}

// Row 9, the blue armoured truck (our own throughout): driver and
// commander in an armoured cab with doors (hatch kind 13), a machinegunner
// at a ring mount above the cab with the medium machine gun (code 28), who
// climbs down past the commander, and sixteen passengers in an armoured bed
// who may fire over its sides and leave by the tailgate (kind 4).
constexpr VehicleType Row9() {
    VehicleType t = Summary(9, 79, "mtvr-armored", 14.4f, 8.0f, 29.06f, 6, 8, 1, 1, 4, 19, 3, 2, 4);
    SetNames(t, 778, 779, 0, 780, 781);
    SetBody(t, {8.0f, 2.49f, 3.1f, 2.4f, 3, 7, 5, 0.6f, 425.0f, 1, 10.5f, 3.0f, 0.3f, 5, 6, 42});
    t.crewCasualtyFactor = 1.1f;
    t.ammoStowageClass = 2;
    t.mounts[0] = Mount(Hull(), {}, 11, {}, {});
    t.mounts[1] = Mount(Turret(), Hull(), 4, {0.0f, kFree, 30.0f}, {}, Role(21));
    t.mounts[2] = Mount(MountPart(0), Turret(), 0, {}, {25.0f, 35.0f, 40.0f}, Role(21));
    t.mounts[3] = Mount(WeaponPart(0), MountPart(0), 0, {}, {});
    t.positions[0] = Seat(Role(24), Hull(), 1, {0, 1500}, 47, 47, 47);
    t.positions[1] = Seat(Role(18), Hull(), 1, {1, 1500}, 47, 47, 47);
    t.positions[2] = Port(Seat(Role(21), Turret(), 6, {kNoVehicleHatch, 0, Role(18), 1500}, 47, 47, 47), 0.0f,
                          kFree, 2);
    for (std::int32_t n = 0; n < 16; ++n) {
        const float side = n % 2 == 0 ? 90.0f : 270.0f;
        t.positions[n + 3] = Port(Seat(Role(27, n), Hull(), 3, {2, 2000 + 200 * n}, 47, 47, 47), side, 80.0f, 2);
    }
    t.hatches[0] = Hatch(13, Role(24));
    t.hatches[1] = Hatch(13, Role(18));
    t.hatches[2] = Hatch(4);
    t.components[0] = Component(Code(28), WeaponPart(0), 0.2f, {Role(21), 2});
    t.components[1] = Component(Code(75), Hull(), 0.3f);
    t.plates[0] = Plate(Hull(), kFront, kAny, 7, 13.0f, 20.0f);
    t.plates[1] = Plate(Hull(), kAny, kAny, 7, 9.0f, 0.0f, 3);
    t.plates[2] = Plate(Hull(), kRear, kAny, 7, 9.0f, 0.0f, 3);
    t.plates[3] = Plate(Turret(), kAny, kAny, 7, 10.0f, 0.0f);
    SetRatings(t, {1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
    t.readyLoad[0] = {9, 1000};
    t.stowedLoad[0] = {9, 2000};
    t.cargoLoad[0] = {3, 3000};
    t.cargoLoad[1] = {9, 1200};
    t.cargoLoad[2] = {67, 24};
    t.cargoLoad[3] = {64, 12};
    t.steeringWheelCount = 2;
    t.steeringWheels[0] = 1;
    t.steeringWheels[1] = 2;
    return t;
}

// Row 21, the red tank (our own throughout): a three-man tank with an
// automatic loader (no loader's slot, reload factor 1.25) whose gunner
// fires the main gun (code 1) and the coaxial machine gun (code 32) and
// whose commander works an anti-aircraft heavy machine gun (code 25) on his
// cupola from the hatch. Main-gun rounds: rows 160 (kinetic), 161 (shaped
// charge) and 162 (high explosive). Cast turret of 410 mm equivalent front,
// laminated glacis (kind 11) of 400, 80 mm sides with spaced skirts.
constexpr VehicleType Row21() {
    VehicleType t = Summary(21, 25, "t-72m", 41.0f, 9.53f, 16.67f, 1, 7, 1, 1, 8, 3, 3, 9, 24);
    SetNames(t, 782, 783, 0, 772, 773);
    SetBody(t, {6.86f, 3.59f, 2.23f, 1.4f, 3, 2, 2, 0.83f, 780.0f, 2, 0.0f, 2.0f, 0.6f, 7, 8, 43});
    t.hatchesOpenDefault = 1;
    t.threatFlag = true;
    t.crewCasualtyFactor = 1.3f;
    t.ammoStowageClass = 2;
    t.mounts[0] = Mount(Hull(), {}, 19, {}, {});
    t.mounts[1] = Mount(Turret(), Hull(), 4, {0.0f, kFree, 20.0f}, {}, Role(19));
    t.mounts[2] = Mount(MountPart(0), Turret(), 2, {}, {6.5f, 8.5f, 4.0f}, Role(19));
    t.mounts[3] = Mount(WeaponPart(0), MountPart(0), 0, {}, {});
    t.mounts[4] = Mount(WeaponPart(1), MountPart(0), 0, {}, {});
    t.mounts[5] = Mount(MountPart(1), Turret(), 0, {0.0f, kFree, 30.0f}, {}, Role(18), MountPart(1));
    t.mounts[6] = Mount(MountPart(2), MountPart(1), 0, {}, {30.0f, 35.0f, 60.0f}, Role(18));
    t.mounts[7] = Mount(WeaponPart(2), MountPart(2), 0, {}, {});
    t.positions[0] = Seat(Role(24), Hull(), 1, {2, 2500}, 1, 47, 2);
    t.positions[1] = Seat(Role(18), Turret(), 5, {0, 2000}, 48, 48, 46);
    t.positions[2] = Seat(Role(19), Turret(), 2, {1, 2200}, 47, 47, 1);
    t.hatches[0] = Hatch(5, Role(18));
    t.hatches[1] = Hatch(5, Role(19));
    t.hatches[2] = Hatch(12, Role(24));
    t.components[0] = Component(Code(1), WeaponPart(0), 0.3f, {Role(19), 0}, Code(76), Code(37));
    t.components[0].reloadFactor = 1.25f;
    t.components[1] = Component(Code(32), WeaponPart(1), 0.1f, {Role(19), 0}, Code(76), Code(37));
    t.components[2] = Component(Code(25), WeaponPart(2), 0.1f, {Role(18), 2});
    t.components[3] = Component(Code(37), Turret(), 0.1f);
    t.components[4] = Component(Code(44), Turret(), 0.1f, {Role(19)});
    t.components[5] = Component(Code(77), Turret(), 0.1f);
    t.components[6] = Component(Code(76), Turret(), 0.3f);
    t.components[7] = Component(Code(74), Turret(), 0.2f);
    t.components[8] = Component(Code(75), Hull(), 0.35f);
    SetPlates(t, {
        Plate(Hull(), kFront, kUpper, 11, 400.0f, 68.0f),     Plate(Hull(), kFront, kLower, 7, 85.0f, 60.0f),
        Plate(Hull(), kFrontLeft, kAny, 7, 80.0f, 10.0f),     Plate(Hull(), kFrontRight, kAny, 7, 80.0f, 10.0f),
        Plate(Hull(), kLeft, kUpper, 7, 80.0f, 0.0f, 0, 6.0f), Plate(Hull(), kLeft, kLower, 7, 70.0f, 0.0f),
        Plate(Hull(), kRight, kUpper, 7, 80.0f, 0.0f, 0, 6.0f), Plate(Hull(), kRight, kLower, 7, 70.0f, 0.0f),
        Plate(Hull(), kRear, kAny, 7, 40.0f, 0.0f),           Plate(Hull(), kTop, kTopFront, 7, 30.0f, 88.0f),
        Plate(Hull(), kTop, kTopRear, 7, 20.0f, 90.0f),       Plate(Hull(), kBottom, kAny, 7, 20.0f, 90.0f, 3),
        Plate(Turret(), kFront, kAny, 10, 410.0f, 30.0f, 3),  Plate(Turret(), kFront, kMantlet, 7, 250.0f, 0.0f, 3),
        Plate(Turret(), kFrontLeft, kAny, 10, 330.0f, 35.0f, 3),
        Plate(Turret(), kFrontRight, kAny, 10, 330.0f, 35.0f, 3),
        Plate(Turret(), kLeft, kAny, 7, 180.0f, 20.0f, 3),    Plate(Turret(), kRight, kAny, 7, 180.0f, 20.0f, 3),
        Plate(Turret(), kRear, kAny, 7, 65.0f, 10.0f, 3),     Plate(Turret(), kTop, kAny, 7, 40.0f, 85.0f),
        Plate(MountPart(0), kAny, kAny, 7, 200.0f, 0.0f, 3),  Plate(MountPart(1), kAny, kAny, 7, 25.0f, 0.0f),
        Plate(WeaponPart(0), kAny, kAny, 7, 40.0f, 0.0f),     Plate(MountPart(2), kAny, kAny, 7, 8.0f, 0.0f),
    });
    t.partsLeftOffChance = 0.25f;
    SetRatings(t, {3, 3, 2, 1, 3, 2, 1, 1, 2, 2, 1, 1, 1, 1, 1, 0});
    t.readyLoad[0] = {160, 12};
    t.readyLoad[1] = {161, 6};
    t.readyLoad[2] = {162, 4};
    t.readyLoad[3] = {11, 2000};
    t.readyLoad[4] = {20, 300};
    t.stowedLoad[0] = {160, 10};
    t.stowedLoad[1] = {161, 5};
    t.stowedLoad[2] = {162, 8};
    t.stowedLoad[3] = {20, 200};
    return t;
}

// Row 23, the red armoured carrier (our own throughout): a tracked carrier
// whose gunner works the turret's low-pressure gun (code 7, rounds 164
// shaped charge and 165 high explosive), its coaxial machine gun (code 32)
// and the wire-guided missile rail (code 13) above the gun; the commander
// and driver sit in the hull, eight passengers behind them fire through
// ports in the sides and leave by the two rear doors (kind 14), five of
// them under roof hatches. 6 to 19 mm steel.
constexpr VehicleType Row23() {
    VehicleType t = Summary(23, 31, "bmp-1p-at4", 13.4f, 6.74f, 22.22f, 0, 7, 1, 1, 7, 11, 10, 9, 19);
    SetNames(t, 784, 785, 786, 776, 777);
    SetBody(t, {6.74f, 2.94f, 2.07f, 1.6f, 2, 5, 3, 0.6f, 300.0f, 2, 0.0f, 2.5f, 0.6f, 9, 10, 44});
    t.crewCasualtyFactor = 1.4f;
    t.ammoStowageClass = 2;
    t.mounts[0] = Mount(Hull(), {}, 17, {}, {});
    t.mounts[1] = Mount(Turret(), Hull(), 4, {0.0f, kFree, 30.0f}, {}, Role(19));
    t.mounts[2] = Mount(MountPart(0), Turret(), 2, {}, {16.5f, 20.5f, 10.0f}, Role(19));
    t.mounts[3] = Mount(WeaponPart(0), MountPart(0), 0, {}, {});
    t.mounts[4] = Mount(WeaponPart(1), MountPart(0), 0, {}, {});
    t.mounts[5] = Mount(MountPart(1), Turret(), 0, {}, {5.0f, 10.0f, 10.0f}, Role(19), MountPart(0));
    t.mounts[6] = Mount(WeaponPart(2), MountPart(1), 0, {}, {});
    t.positions[0] = Seat(Role(24), Hull(), 1, {0, 2000}, 1, 47, 2);
    t.positions[1] = Seat(Role(18), Hull(), 5, {1, 2000}, 48, 48, 46);
    t.positions[2] = Seat(Role(19), Turret(), 2, {2, 2200}, 47, 47, 1);
    for (std::int32_t n = 0; n < 8; ++n) {
        const bool left = n < 4;
        t.positions[n + 3] = Port(Seat(Role(27, n), Hull(), 4, {left ? 3 : 4, 2500 + 300 * (n % 4)}, 47, 47, 47),
                                  left ? 90.0f : 270.0f, 25.0f, 0);
    }
    t.hatches[0] = Hatch(12, Role(24));
    t.hatches[1] = Hatch(5, Role(18));
    t.hatches[2] = Hatch(5, Role(19));
    t.hatches[3] = Hatch(14);
    t.hatches[4] = Hatch(14);
    t.hatches[5] = Hatch(10, Role(27, 0));
    t.hatches[6] = Hatch(10, Role(27, 1));
    t.hatches[7] = Hatch(10, Role(27, 4));
    t.hatches[8] = Hatch(10, Role(27, 5));
    t.hatches[9] = Hatch(9, Role(27, 2));
    t.components[0] = Component(Code(7), WeaponPart(0), 0.25f, {Role(19), 0}, Code(76), Code(38));
    t.components[1] = Component(Code(32), WeaponPart(1), 0.1f, {Role(19), 0}, Code(76), Code(38));
    t.components[2] = Component(Code(13), WeaponPart(2), 0.1f, {Role(19), 0}, {}, Code(38));
    t.components[3] = Component(Code(38), Turret(), 0.1f);
    t.components[4] = Component(Code(77), Turret(), 0.1f);
    t.components[5] = Component(Code(76), Turret(), 0.25f);
    t.components[6] = Component(Code(74), Hull(), 0.2f);
    t.components[7] = Component(Code(55), Hull(), 0.1f);
    t.components[8] = Component(Code(75), Hull(), 0.35f);
    SetPlates(t, {
        Plate(Hull(), kFront, kUpper, 7, 7.0f, 80.0f),      Plate(Hull(), kFront, kLower, 7, 19.0f, 57.0f),
        Plate(Hull(), kFrontLeft, kAny, 7, 16.0f, 15.0f),   Plate(Hull(), kFrontRight, kAny, 7, 16.0f, 15.0f),
        Plate(Hull(), kLeft, kUpper, 7, 16.0f, 15.0f),      Plate(Hull(), kLeft, kLower, 7, 18.0f, 0.0f),
        Plate(Hull(), kRight, kUpper, 7, 16.0f, 15.0f),     Plate(Hull(), kRight, kLower, 7, 18.0f, 0.0f),
        Plate(Hull(), kRear, kAny, 7, 16.0f, 0.0f),         Plate(Hull(), kTop, kTopFront, 7, 6.0f, 85.0f),
        Plate(Hull(), kTop, kTopRear, 7, 6.0f, 90.0f),      Plate(Hull(), kBottom, kAny, 7, 6.0f, 90.0f, 3),
        Plate(Turret(), kFront, kAny, 7, 23.0f, 42.0f),     Plate(Turret(), kLeft, kAny, 7, 19.0f, 40.0f),
        Plate(Turret(), kRight, kAny, 7, 19.0f, 40.0f),     Plate(Turret(), kRear, kAny, 7, 13.0f, 40.0f),
        Plate(Turret(), kTop, kAny, 7, 6.0f, 90.0f),        Plate(MountPart(0), kAny, kAny, 7, 26.0f, 0.0f),
        Plate(MountPart(1), kAny, kAny, 7, 5.0f, 0.0f),
    });
    SetRatings(t, {1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0});
    t.readyLoad[0] = {164, 20};
    t.readyLoad[1] = {165, 10};
    t.readyLoad[2] = {11, 2000};
    t.readyLoad[3] = {237, 1};
    t.stowedLoad[0] = {164, 10};
    t.stowedLoad[1] = {237, 3};
    t.cargoLoad[0] = {1, 1800};
    t.cargoLoad[1] = {11, 500};
    t.cargoLoad[2] = {212, 6};
    t.cargoWeapons[0] = {1, 16, 1};
    return t;
}

// Row 25, the red truck (our own throughout): an unarmoured pickup, driver
// and commander in the cab with doors, eight men on the open bed who may
// fire all round and jump off over the tailgate.
constexpr VehicleType Row25() {
    VehicleType t = Summary(25, 49, "pickup", 2.72f, 4.97f, 40.23f, 8, 8, 1, 0, 1, 10, 3, 1, 0);
    SetNames(t, 787, 0, 0, 780, 781);
    SetBody(t, {4.97f, 1.86f, 1.8f, 1.2f, 1, 8, 6, 0.4f, 150.0f, 0, 6.2f, 4.0f, 0.3f, 11, 12, 45});
    t.crewCasualtyFactor = 0.8f;
    t.mounts[0] = Mount(Hull(), {}, 0, {}, {});
    t.positions[0] = Seat(Role(24), Hull(), 3, {0, 1200}, 47, 47, 47);
    t.positions[1] = Seat(Role(18), Hull(), 3, {1, 1200}, 47, 47, 47);
    const float headings[8] = {90.0f, 270.0f, 90.0f, 270.0f, 90.0f, 270.0f, 180.0f, 180.0f};
    for (std::int32_t n = 0; n < 8; ++n) {
        t.positions[n + 2] = Port(Seat(Role(27, n), Hull(), 9, {2, 1000 + 150 * n}, 47, 47, 47), headings[n], 90.0f, 2);
    }
    t.hatches[0] = Hatch(13, Role(24));
    t.hatches[1] = Hatch(13, Role(18));
    t.hatches[2] = Hatch(4);
    t.components[0] = Component(Code(75), Hull(), 0.3f);
    t.cargoLoad[0] = {1, 900};
    t.cargoLoad[1] = {11, 400};
    t.steeringWheelCount = 2;
    t.steeringWheels[0] = 1;
    t.steeringWheels[1] = 2;
    return t;
}

// Row 28, the emplacement with a medium machine gun (our own throughout):
// a log and earth bunker (kinds 1 and 2, soft materials, so their hardness
// is 250) of 600 to 900 mm, its gun (code 32) on a pintle in the front
// embrasure with a gunner and his loader, seven riflemen at firing slits
// all round; everyone leaves by the rear door.
constexpr VehicleType Row28() {
    VehicleType t = Summary(28, 56, "bunker-pk", 40.0f, 4.3f, 0.0f, 9, 7, 0, 1, 3, 9, 1, 1, 8);
    SetNames(t, 788, 789, 0, 790, 791);
    SetBody(t, {4.3f, 4.3f, 1.6f, 1.6f, 0, 9, 8, 0.0f, 0.0f, 0, 0.0f, 0.0f, 0.0f, 0, 0, 0});
    t.crewCasualtyFactor = 0.6f;
    t.mounts[0] = Mount(Hull(), {}, 11, {}, {});
    t.mounts[1] = Mount(MountPart(0), Hull(), 0, {0.0f, 45.0f, 60.0f}, {}, Role(21));
    t.mounts[2] = Mount(WeaponPart(0), MountPart(0), 0, {}, {5.0f, 15.0f, 40.0f}, Role(21));
    t.positions[0] = Seat(Role(21), Hull(), 10, {0, 3000}, 47, 47, 47);
    t.positions[1] = Seat(Role(23), Hull(), 10, {0, 3000}, 47, 47, 47);
    const float slits[7] = {20.0f, 340.0f, 60.0f, 300.0f, 90.0f, 270.0f, 180.0f};
    for (std::int32_t n = 0; n < 7; ++n) {
        t.positions[n + 2] = Port(Seat(Role(27, n), Hull(), 10, {0, 2500 + 250 * n}, 47, 47, 47), slits[n], 30.0f, 1);
    }
    t.hatches[0] = Hatch(9);
    t.components[0] = Component(Code(32), WeaponPart(0), 0.3f, {Role(21), 1, Role(23)});
    t.plates[0] = Plate(Hull(), kFront, kAny, 2, 600.0f, 20.0f);
    t.plates[1] = Plate(Hull(), kFrontLeft, kAny, 2, 700.0f, 20.0f);
    t.plates[2] = Plate(Hull(), kFrontRight, kAny, 2, 700.0f, 20.0f);
    t.plates[3] = Plate(Hull(), kLeft, kAny, 1, 800.0f, 30.0f);
    t.plates[4] = Plate(Hull(), kRight, kAny, 1, 800.0f, 30.0f);
    t.plates[5] = Plate(Hull(), kRear, kAny, 1, 600.0f, 0.0f);
    t.plates[6] = Plate(Hull(), kTop, kAny, 1, 900.0f, 90.0f);
    t.plates[7] = Plate(MountPart(0), kAny, kAny, 7, 10.0f, 0.0f);
    SetRatings(t, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
    t.readyLoad[0] = {11, 2500};
    t.stowedLoad[0] = {11, 5000};
    t.cargoLoad[0] = {1, 1200};
    return t;
}

constexpr std::array<VehicleType, kVehicleTypeCount> kCompiledRows = {{
    Summary(0, 0, "", 0.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0),
    Row1(),
    Row2(),
    Summary(3, 12, "stryker-icv-mk19", 18.6f, 6.99f, 26.82f, 5, 8, 1, 1, 3, 13, 6, 11, 14),
    Summary(4, 7, "stryker-mgs", 20.9f, 7.49f, 26.82f, 5, 8, 1, 1, 8, 3, 3, 14, 18),
    Summary(5, 14, "stryker-fsv", 18.6f, 6.99f, 26.82f, 5, 8, 1, 1, 5, 5, 6, 10, 16),
    Summary(6, 69, "lav-25-a2", 13.8f, 6.42f, 27.78f, 6, 8, 1, 1, 7, 9, 7, 11, 23),
    Summary(7, 59, "aav7", 22.8f, 7.94f, 20.12f, 1, 8, 1, 1, 5, 28, 6, 9, 18),
    Summary(8, 55, "m1114-50cal-f5", 5.83f, 5.0f, 24.58f, 6, 8, 0, 1, 4, 5, 5, 3, 9),
    Row9(),
    Summary(10, 90, "challenger 2 enhanced", 62.5f, 11.5f, 16.39f, 2, 8, 1, 1, 7, 4, 3, 10, 23),
    Summary(11, 83, "spartan", 8.1f, 5.16f, 22.22f, 0, 8, 1, 1, 4, 7, 6, 6, 10),
    Summary(12, 84, "sultan", 8.1f, 4.8f, 22.22f, 0, 8, 1, 1, 4, 7, 4, 7, 10),
    Summary(13, 82, "scimitar", 7.8f, 4.9f, 22.22f, 0, 8, 1, 1, 5, 3, 3, 9, 12),
    Summary(14, 85, "fv432", 15.3f, 5.2f, 14.44f, 0, 8, 1, 1, 4, 12, 5, 4, 11),
    Summary(15, 118, "fv432", 15.3f, 5.2f, 14.44f, 0, 8, 1, 1, 4, 12, 5, 4, 11),
    Summary(16, 88, "jackal gpmg", 6.65f, 5.39f, 36.11f, 7, 8, 0, 1, 6, 3, 0, 7, 11),
    Summary(17, 87, "jackal hmg", 6.65f, 5.39f, 36.11f, 7, 8, 0, 1, 6, 3, 0, 7, 11),
    Summary(18, 96, "tum-soft_top", 1.6f, 4.55f, 44.44f, 7, 8, 0, 0, 1, 8, 3, 1, 0),
    Summary(19, 98, "tum-hard_top", 1.6f, 4.55f, 44.44f, 7, 8, 0, 0, 1, 8, 3, 3, 0),
    Summary(20, 108, "wmik-gpmg", 1.6f, 4.55f, 44.44f, 7, 8, 0, 3, 6, 5, 2, 4, 5),
    Row21(),
    Summary(22, 4, "t-72m1", 41.5f, 9.53f, 16.67f, 1, 7, 1, 1, 8, 3, 3, 11, 24),
    Row23(),
    Summary(24, 58, "bmp-3", 19.0f, 7.14f, 19.44f, 0, 7, 1, 1, 10, 12, 9, 14, 21),
    Row25(),
    Summary(26, 53, "vehicle-taxi", 0.998f, 4.13f, 41.57f, 8, 2, 0, 0, 1, 5, 4, 1, 0),
    Summary(27, 6, "bunker", 40.0f, 4.3f, 0.0f, 9, 7, 0, 1, 1, 9, 1, 0, 8),
    Row28(),
    Summary(29, 57, "bunker-dshk", 40.0f, 4.3f, 0.0f, 9, 7, 0, 1, 3, 9, 1, 1, 8),
}};

// The table the program reads: the compiled rows, prepared in place at
// start-up.
constinit std::array<VehicleType, kVehicleTypeCount> gVehicleTypeRows = kCompiledRows;

}  // namespace

const std::array<VehicleType, kVehicleTypeCount>& kVehicleTypes = gVehicleTypeRows;

const std::array<VehicleType, kVehicleTypeCount>& CompiledVehicleTypes() { return kCompiledRows; }

std::array<VehicleType, kVehicleTypeCount>& VehicleTypesForPreparation() { return gVehicleTypeRows; }
