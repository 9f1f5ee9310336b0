// The vehicle types' look-ups by stored id, reference and part code, their
// part names, the mounts' arc clamps and the display names. The rows
// themselves are vehicle/VehicleTypeRows.cpp.
#include "vehicle/VehicleTypes.h"

#include <cmath>
#include <numbers>

#include "platform/Environment.h"
#include "platform/StringTable.h"
#include "soldier/SoldierRoles.h"
#include "unit/UnitNames.h"
#include "vehicle/VehicleTypeKinds.h"

namespace {

// Answers questions about the rows of kVehicleTypes and never changes them. List lengths are
// counted afresh on each call, and the searches by reference or part code run over that counted
// length only. The functions taking a row number mostly go through VehicleTypeAt for the range
// check, then pick their own fallback for a bad row. The arc clamps work on their arguments alone,
// while the display names are appended to the caller's string from string-table lines reached
// through gEnvironment.
template <class Def, std::size_t N, class Ends>
std::int32_t CountUntil(const Def (&defs)[N], Ends ends) {
    // The bound is tested before the record is read, so a list that fills all its slots and has no
    // end record gives N without reading past the array.
    std::int32_t n = 0;
    while (n < static_cast<std::int32_t>(N) && !ends(defs[n])) ++n;
    return n;
}

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float WrapTwoPi(float a) {
    a = std::fmod(a, kTwoPi);
    // fmod keeps the sign of its first argument: -7 leaves about -0.717, and one added turn makes
    // it about 5.566.
    if (a < 0.0f) a += kTwoPi;
    // fmod of a value just below 0 can round up to 2 pi.
    return a >= kTwoPi ? 0.0f : a;
}

// Shifting by half a turn before and after the wrap moves the range to [-pi, pi): 3 pi / 2 becomes
// -pi / 2, and pi itself becomes -pi.
float WrapPi(float a) {
    a = WrapTwoPi(a + std::numbers::pi_v<float>) - std::numbers::pi_v<float>;
    return a;
}

std::string Line(const char* key, std::int32_t line) {
    // Callers add their blanks and parentheses whether or not a text came back, so without an
    // environment those separators still appear.
    if (gEnvironment == nullptr) return std::string();
    return gEnvironment->Strings().Lookup(key, line);
}

}  // namespace

// ---- definition lists ----

std::int32_t VehicleType::MountDefCount() const {
    return CountUntil(mounts, [](const VehicleMountDef& m) { return m.part.kind == 0; });
}
std::int32_t VehicleType::PositionDefCount() const {
    return CountUntil(positions, [](const VehiclePositionDef& p) { return p.ref.role == 0; });
}
std::int32_t VehicleType::HatchDefCount() const {
    return CountUntil(hatches, [](const VehicleHatchDef& h) { return h.kind == 0; });
}
std::int32_t VehicleType::ComponentDefCount() const {
    return CountUntil(components, [](const VehicleComponentDef& c) { return c.ref.code == 0; });
}
std::int32_t VehicleType::PlateDefCount() const {
    return CountUntil(plates, [](const VehicleArmourDef& a) { return a.part.kind == 0; });
}

std::int32_t VehicleType::FindPositionDef(const VehiclePositionRef& ref) const {
    // The count stops before the first record with role 0, so a reference with role 0 matches
    // nothing and falls through to the final 0.
    const std::int32_t n = PositionDefCount();
    for (std::int32_t i = 0; i < n; ++i) {
        if (positions[i].ref == ref) return i;
    }
    return 0;
}

std::int32_t VehicleType::FindComponentDef(std::int32_t code, std::int32_t number, bool zeroWhenMissing) const {
    const std::int32_t n = ComponentDefCount();
    for (std::int32_t i = 0; i < n; ++i) {
        if (components[i].ref == VehicleComponentRef{code, number}) return i;
    }
    // A caller passing false must test for -1 before indexing; one passing true cannot tell a miss
    // from a match at index 0.
    return zeroWhenMissing ? 0 : -1;
}

std::int32_t VehicleType::FindMountDef(const VehiclePartCode& part) const {
    const std::int32_t n = MountDefCount();
    for (std::int32_t i = 0; i < n; ++i) {
        if (mounts[i].part == part) return i;
    }
    return 0;
}

// Keeps two overlapping tallies and gets the exclusive counts by subtraction. With a dedicated
// crew, 3 closed crew seats, 1 open crew seat and 4 closed passenger seats, all is 8, open to crew
// 4 and open to passengers 5, so crew only is 3 and passenger only 4. Without a dedicated crew
// both tallies equal all, and the exclusive counts are 0.
std::int32_t VehicleType::CountPositionDefs(std::int32_t kind) const {
    const std::int32_t n = PositionDefCount();
    std::int32_t all = 0, openToCrew = 0, openToPassengers = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        const VehiclePositionDef& p = positions[i];
        const bool crewRole = GetSoldierRole(p.ref.role).crewClass > 0;
        const bool anyone = dedicatedCrew == 0 || p.open;
        ++all;
        if (anyone || crewRole) ++openToCrew;
        if (anyone || !crewRole) ++openToPassengers;
    }
    switch (kind) {
        case PositionCount::kAll: return all;
        case PositionCount::kOpenToCrew: return openToCrew;
        case PositionCount::kCrewOnly: return all - openToPassengers;
        case PositionCount::kOpenToPassengers: return openToPassengers;
        case PositionCount::kPassengerOnly: return all - openToCrew;
        default: return 0;
    }
}

// ---- rows ----

const VehicleType* VehicleTypeAt(std::int32_t row) {
    // The negative test has to come before the cast below, which would turn -1 into a huge index.
    if (row < 0 || row >= kVehicleTypeCount) return nullptr;
    return &kVehicleTypes[static_cast<std::size_t>(row)];
}

bool IsBuildableVehicleRow(std::int32_t row) {
    const VehicleType* type = VehicleTypeAt(row);
    return type != nullptr && type->IsBuildable();
}

std::int32_t FindVehicleTypeRow(std::int32_t storedId) {
    for (int row = 0; row < kVehicleTypeCount; ++row) {
        if (kVehicleTypes[row].storedId == storedId) return row;
    }
    // An unknown id comes back as an ordinary row. Comparing VehicleTypeStoredId of the result
    // with the id asked for reveals the miss.
    return 1;
}

std::int32_t VehicleTypeStoredId(std::int32_t row) {
    const VehicleType* type = VehicleTypeAt(row);
    return type != nullptr ? type->storedId : 0;
}

std::int32_t CountPositionDefs(std::int32_t row, std::int32_t kind) {
    const VehicleType* type = VehicleTypeAt(row);
    return type != nullptr ? type->CountPositionDefs(kind) : 0;
}

// ---- part names ----

void AppendPartSuffix(std::string& text, std::int32_t number, std::int32_t letterIndex) {
    // The two suffixes are independent: number 1 with letterIndex 1 gives "2b". A letterIndex
    // above 25 would run past "z".
    if (number > 0) text += std::to_string(number + 1);
    if (letterIndex > 0) text += static_cast<char>('a' + letterIndex);
}

std::string PartNameOfCode(const VehiclePartCode& part) {
    // Kind 0 passes this test and gets the name in row 0 of the kinds. MountPartName never asks
    // for it, because the mounts it accepts lie before the first kind 0.
    if (part.kind < 0 || part.kind >= kMountPartKindCount) return {};
    std::string name = kMountPartKinds[static_cast<std::size_t>(part.kind)].name;
    AppendPartSuffix(name, part.number, 0);
    return name;
}

std::string MountPartName(const VehicleType& type, std::int32_t mount) {
    if (mount < 0 || mount >= type.MountDefCount()) return {};
    return PartNameOfCode(type.mounts[mount].part);
}

// ---- arcs ----

bool ClampYawToArc(float centreDegrees, float halfWidthDegrees, float& yaw) {
    yaw = WrapTwoPi(yaw);
    const float h = halfWidthDegrees < 0.0f ? 0.0f : halfWidthDegrees;
    // Even an unlimited arc leaves the yaw wrapped, but reports no change.
    if (h >= 180.0f) return false;
    // Each end is wrapped on its own, so an arc across 0 shows up as lo > hi: centre 0 and half
    // width 30 give hi 30 and lo 330 degrees.
    const float hi = WrapTwoPi((centreDegrees + h) * kDegrees);
    const float lo = WrapTwoPi((centreDegrees - h) * kDegrees);
    const float before = yaw;
    if (lo <= hi) {
        if (yaw > hi) yaw = hi;
        if (yaw < lo) yaw = lo;
    } else {
        // The forbidden gap now lies between hi and lo, and m is its middle. With hi 30 and lo
        // 330, m is 180: a yaw of 200 goes to 330, one of 100 goes to 30, and 350 or 20 stays.
        const float m = (lo + hi) * 0.5f;
        if (yaw > m && yaw < lo) {
            yaw = lo;
        } else if (yaw <= m && yaw > hi) {
            yaw = hi;
        }
    }
    // The comparison value was taken after wrapping, so wrapping alone does not count as a change.
    return yaw != before;
}

bool ClampPitchToArc(float centreDegrees, float halfWidthDegrees, float& pitch) {
    // Wrapping around 0 keeps an arc about the level in one piece: centre 5 and half width 15 give
    // -10 to 20 degrees, and a pitch of 355 becomes -5 and stays.
    pitch = WrapPi(pitch);
    const float h = halfWidthDegrees < 0.0f ? 0.0f : halfWidthDegrees;
    if (h >= 180.0f) return false;
    float hi = WrapPi((centreDegrees + h) * kDegrees);
    float lo = WrapPi((centreDegrees - h) * kDegrees);
    if (lo > hi) std::swap(lo, hi);
    const float before = pitch;
    if (pitch > hi) pitch = hi;
    if (pitch < lo) pitch = lo;
    return pitch != before;
}

// ---- display names ----

void AppendVehicleTypeName(std::string& text, bool shortName, std::int32_t row) {
    const VehicleType* type = VehicleTypeAt(row);
    if (type == nullptr) type = &kVehicleTypes[0];
    text += Line("name", type->designationText);
    // The short name drops the variant but keeps the qualifier below.
    if (!shortName && type->variantText != 0) {
        text += ' ';
        text += Line("name", type->variantText);
    }
    if (type->qualifierText != 0) {
        text += " (";
        text += Line("name", type->qualifierText);
        text += ')';
    }
}

// Appends to the text and never clears it, so the caller decides what it starts with.
void FormatVehicleName(std::int32_t row, std::string& text, const VehicleNameParts& parts) {
    const VehicleType* type = VehicleTypeAt(row);
    if (type == nullptr) type = &kVehicleTypes[0];
    const bool custom = !parts.customName.empty();
    bool wroteCustom = false;
    // A style outside 0 to 5 matches neither branch and leaves at most the class text.
    if (parts.style == 0 || parts.style == 1) {
        AppendVehicleTypeName(text, parts.shortName, row);
        if (parts.style == 0) text += ' ';
    } else if (parts.style >= 2 && parts.style <= 5) {
        // A headquarters suppresses the unit number but not the custom name, which is still
        // written after it.
        if (parts.headquarters) {
            text += Line("headquarters", 0);
            text += ' ';
        } else if (parts.unitNumber > 0 && !custom) {
            AppendUnitNumber(text, parts.unitNumber, parts.letters, parts.nation, parts.serviceBranch);
            text += ' ';
        }
        if (custom) {
            text += parts.customName;
            text += ' ';
            wroteCustom = true;
        }
    }
    if (parts.style != 1 && !wroteCustom) {
        const std::int32_t cls = parts.shortName ? type->shortClassText : type->classText;
        if (cls != 0) text += Line("name", cls);
    }
    if (parts.style == 5) {
        // This tests the whole string, including anything the caller had put there before the
        // call.
        if (text.empty()) {
            AppendVehicleTypeName(text, parts.shortName, row);
        } else {
            text += " (";
            AppendVehicleTypeName(text, parts.shortName, row);
            text += ')';
        }
    }
}
