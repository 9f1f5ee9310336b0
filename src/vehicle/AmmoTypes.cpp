#include "vehicle/AmmoTypes.h"

#include <cmath>
#include <cstdio>

#include "combat/Ballistics.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"
#include "vehicle/RoundClasses.h"
#include "vehicle/WarheadTypes.h"

namespace {

std::string Line(const char* key, std::int32_t line) {
    if (gEnvironment == nullptr) return std::string();
    return gEnvironment->Strings().Lookup(key, line);
}

// The calibre as the label writes it: two decimals below 10 mm, one below
// 19 mm, none above; a trailing zero goes, and with it the point once no
// decimal is left.
std::string CalibreText(float c) {
    char buffer[32];
    const int decimals = c < 10.0f ? 2 : (c < 19.0f ? 1 : 0);
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(c));
    std::string text = buffer;
    if (decimals == 0) return text;
    if (text.back() == '0') {
        text.pop_back();
        if (decimals == 1 || text.back() == '0') {
            if (decimals == 2) text.pop_back();
            text.pop_back();
        }
    }
    return text;
}

void AppendWord(std::string& text, const std::string& word) {
    if (!text.empty()) text += ' ';
    text += word;
}

// A round the program knows. The diameters the drag law and the penetration
// read default to the calibre.
struct Round {
    std::int32_t row;
    std::int32_t storedId;
    float calibre;
    float mass;
    float filler;
    std::int32_t warhead;
    std::int32_t drag;
    std::int32_t kind;
    std::int32_t roundClass;
    std::int32_t model;
    std::int32_t category;
};

constexpr AmmoType Make(const Round& r) {
    AmmoType t;
    t.index = r.row;
    t.storedId = r.storedId;
    t.warhead = r.warhead;
    t.calibre = r.calibre;
    t.projectileDiameter = r.calibre;
    t.coreDiameter = r.calibre;
    t.projectileMass = r.mass;
    t.fillerMass = r.filler;
    t.dragClass = r.drag;
    t.roundKind = r.kind;
    t.roundClass = r.roundClass;
    t.projectileModel = r.model;
    t.supplyCategory = r.category;
    // Bullets carry their small negative ballistic value; rockets and
    // missiles raise dust and a signature as they leave.
    if (r.drag == 1) t.ballisticValue = -0.15f;
    if (r.drag == 6 || r.drag >= 11) t.launchBlast = 1;
    return t;
}

// The project's own stored ids: 300 plus the row, clear of the ids the
// known rows carry (all below 300).
constexpr std::int32_t OwnId(std::int32_t row) { return 300 + row; }

constexpr std::array<AmmoType, kAmmoTypeCount> MakeAmmoTypes() {
    std::array<AmmoType, kAmmoTypeCount> rows{};
    for (std::int32_t row = 0; row < kAmmoTypeCount; ++row) rows[row].index = row;
    auto put = [&rows](const Round& r) { rows[r.row] = Make(r); };

    // Rows as the ammunition notes give them (row, id, calibre, mass,
    // filler, warhead, drag class, kind, round class, model, category).
    put({1, 1, 5.45f, 0.00325f, 0.0f, 0, 1, 0, 0, 0, 26});
    put({18, 9, 12.7f, 0.0458f, 0.0f, 13, 1, 1, 0, 0, 25});
    put({19, 10, 12.7f, 0.0435f, 0.00084f, 14, 1, 1, 0, 0, 25});
    put({46, 157, 164.0f, 8.2f, 2.33f, 7, 2, 5, 0, 0, 0});
    put({52, 162, 57.0f, 1.22f, 0.195f, 7, 6, 5, 1, 11, 17});
    put({68, 256, 40.0f, 0.23f, 0.0575f, 5, 2, 2, 0, 6, 0});
    put({100, 265, 75.0f, 4.1f, 0.0f, 21, 2, 5, 0, 0, 0});
    rows[100].coreDiameter = 45.5f;
    put({200, 235, 355.6f, 578.3f, 47.27f, 1, 2, 5, 0, 0, 0});
    put({263, 130, 149.0f, 15.86f, 12.4f, 11, 12, 5, 4, 19, 22});

    // The project's own rows (original values), with the weapon that fires
    // each.
    // Small arms: 5.56 mm ball (M4, M16, L85 family, M249); 7.62 mm NATO
    // ball, its mass the reference round's 0.009558 kg (M240, L7A2, sniper
    // rifles); 7.62 x 54R (PK family, SVD); 7.62 x 39 (AKM, RPD); 9 mm
    // pistol (M9); 12.7 x 108 (DShK).
    put({3, OwnId(3), 5.56f, 0.004f, 0.0f, 0, 1, 0, 0, 0, 26});
    put({9, OwnId(9), 7.62f, 0.009558f, 0.0f, 0, 1, 0, 0, 0, 26});
    put({11, OwnId(11), 7.62f, 0.0096f, 0.0f, 0, 1, 0, 0, 0, 26});
    put({13, OwnId(13), 7.62f, 0.0079f, 0.0f, 0, 1, 0, 0, 0, 26});
    put({16, OwnId(16), 9.0f, 0.008f, 0.0f, 0, 1, 0, 0, 0, 27});
    put({20, OwnId(20), 12.7f, 0.048f, 0.0f, 13, 1, 1, 0, 0, 25});
    // 40 mm grenades of the under-barrel launchers: dual-purpose and
    // high-explosive for the M203 (64, 67); row 68 above is the GP-30's.
    put({64, OwnId(64), 40.0f, 0.23f, 0.032f, 6, 2, 2, 0, 6, 0});
    put({67, OwnId(67), 40.0f, 0.227f, 0.032f, 5, 2, 2, 0, 6, 0});
    // Mortar bombs: 51 mm high-explosive and smoke (L9A1), 60 mm (M224 and
    // the light batteries), 81 mm, 82 mm, 120 mm and 155 mm for the
    // batteries; the second row of each pair is smoke.
    put({70, OwnId(70), 51.0f, 0.92f, 0.25f, 4, 7, 5, 0, 0, 20});
    put({71, OwnId(71), 51.0f, 0.9f, 0.0f, 27, 7, 5, 0, 0, 20});
    put({72, OwnId(72), 60.0f, 1.59f, 0.35f, 4, 7, 5, 0, 0, 21});
    put({73, OwnId(73), 60.0f, 1.72f, 0.36f, 4, 7, 5, 0, 0, 21});
    put({74, OwnId(74), 60.0f, 1.7f, 0.0f, 27, 7, 5, 0, 0, 21});
    put({75, OwnId(75), 60.0f, 1.7f, 0.0f, 27, 7, 5, 0, 0, 21});
    put({78, OwnId(78), 81.0f, 4.1f, 0.95f, 4, 7, 5, 0, 0, 0});
    put({82, OwnId(82), 81.0f, 4.3f, 0.0f, 27, 7, 5, 0, 0, 0});
    put({84, OwnId(84), 82.0f, 3.1f, 0.4f, 4, 7, 5, 0, 0, 0});
    put({85, OwnId(85), 82.0f, 3.6f, 0.0f, 27, 7, 5, 0, 0, 0});
    put({88, OwnId(88), 120.0f, 13.6f, 2.99f, 4, 7, 5, 0, 0, 0});
    put({91, OwnId(91), 120.0f, 13.0f, 0.0f, 27, 7, 5, 0, 0, 0});
    put({188, OwnId(188), 155.0f, 43.0f, 10.8f, 7, 2, 5, 0, 0, 0});
    put({191, OwnId(191), 155.0f, 40.0f, 0.0f, 27, 2, 5, 0, 0, 0});
    // The batteries' 155 mm air-burst shell: timed to burst over the target
    // point at its time of flight.
    put({189, OwnId(189), 155.0f, 43.0f, 10.8f, 8, 2, 5, 0, 0, 0});
    // The tanks' and carriers' main-gun rounds: 120 mm sub-calibre
    // kinetic (core 27 mm) and shaped charge for the blue tank (156, 158);
    // 125 mm kinetic (core 30 mm), shaped charge and high explosive for the
    // red tank (160 to 162); 73 mm shaped charge and high explosive for the
    // red carrier's low-pressure gun (164, 165).
    put({156, OwnId(156), 120.0f, 4.6f, 0.0f, 21, 2, 5, 0, 0, 0});
    rows[156].coreDiameter = 27.0f;
    put({158, OwnId(158), 120.0f, 13.5f, 1.6f, 9, 2, 5, 0, 0, 0});
    put({160, OwnId(160), 125.0f, 4.8f, 0.0f, 21, 2, 5, 0, 0, 0});
    rows[160].coreDiameter = 30.0f;
    put({161, OwnId(161), 125.0f, 19.0f, 1.7f, 9, 2, 5, 0, 0, 0});
    put({162, OwnId(162), 125.0f, 23.0f, 3.4f, 7, 2, 5, 0, 0, 0});
    put({164, OwnId(164), 73.0f, 3.5f, 0.32f, 9, 6, 5, 0, 0, 16});
    put({165, OwnId(165), 73.0f, 5.0f, 0.655f, 2, 6, 5, 0, 0, 16});
    // Rockets of the hand-held launchers: the RPG-7's fragmentation,
    // thermobaric, shaped-charge, long shaped-charge and tandem rounds; the
    // SPG-9's shaped-charge, tandem, fragmentation and thermobaric rounds;
    // the M72's; the SMAW's dual-purpose and shaped-charge rounds. Motors:
    // 250 for the sustainer rockets of the RPG-7 and SPG-9, 49.1 for the
    // tube-burnt M72 and SMAW rockets.
    put({210, OwnId(210), 40.0f, 2.0f, 0.21f, 2, 6, 2, 0, 9, 15});
    put({211, OwnId(211), 105.0f, 4.5f, 1.8f, 3, 6, 2, 0, 10, 15});
    put({212, OwnId(212), 85.0f, 2.2f, 0.73f, 9, 6, 2, 0, 11, 15});
    put({213, OwnId(213), 93.0f, 2.6f, 0.74f, 9, 6, 2, 0, 12, 15});
    put({214, OwnId(214), 105.0f, 4.5f, 1.4f, 10, 6, 2, 0, 13, 15});
    rows[214].coreDiameter = 64.0f;
    put({215, OwnId(215), 73.0f, 3.5f, 0.32f, 9, 6, 5, 0, 16, 16});
    put({216, OwnId(216), 73.0f, 4.4f, 0.5f, 10, 6, 5, 0, 16, 16});
    rows[216].coreDiameter = 45.0f;
    put({217, OwnId(217), 73.0f, 5.0f, 0.655f, 2, 6, 5, 0, 16, 16});
    put({218, OwnId(218), 73.0f, 5.6f, 2.0f, 3, 6, 5, 0, 16, 16});
    put({226, OwnId(226), 66.0f, 1.0f, 0.3f, 9, 6, 2, 0, 20, 15});
    put({228, OwnId(228), 83.0f, 5.9f, 1.1f, 6, 6, 2, 0, 0, 15});
    put({229, OwnId(229), 83.0f, 6.2f, 1.0f, 9, 6, 2, 0, 0, 15});
    for (const std::int32_t row : {210, 211, 212, 213, 214, 215, 216, 217, 218}) rows[row].motorThrust = 250.0f;
    for (const std::int32_t row : {226, 228, 229}) rows[row].motorThrust = 49.1f;
    // Rifle grenades of the rifle-grenade launcher: high-explosive and
    // dual-purpose.
    put({219, OwnId(219), 40.0f, 0.5f, 0.12f, 5, 2, 2, 0, 0, 0});
    put({220, OwnId(220), 40.0f, 0.55f, 0.1f, 6, 2, 2, 0, 0, 0});
    // Guided missiles: the Javelin (round class 13, the two-profile
    // self-guided missile) and the AT-3's three wire-guided rounds (classes
    // 5, 6 and 7).
    put({235, OwnId(235), 127.0f, 11.8f, 2.5f, 10, 11, 5, 13, 7, 22});
    put({237, OwnId(237), 125.0f, 10.9f, 2.6f, 9, 11, 5, 5, 1, 22});
    put({238, OwnId(238), 125.0f, 11.3f, 2.6f, 9, 11, 5, 6, 1, 22});
    put({239, OwnId(239), 125.0f, 13.0f, 3.0f, 10, 11, 5, 7, 1, 22});

    // The shaped charges carry their nominal penetration in the ballistic
    // value column: millimetres of steel struck at the normal (the project's
    // own figures).
    struct Nominal {
        std::int32_t row;
        float mm;
    };
    constexpr Nominal kShapedCharges[] = {
        {64, 60.0f},   {220, 90.0f},  {228, 200.0f}, {229, 600.0f}, {158, 480.0f}, {161, 500.0f},
        {164, 330.0f}, {215, 330.0f}, {216, 400.0f}, {212, 300.0f}, {213, 500.0f}, {214, 600.0f},
        {226, 300.0f}, {235, 710.0f}, {237, 400.0f}, {238, 460.0f}, {239, 520.0f}, {263, 650.0f},
    };
    for (const Nominal& n : kShapedCharges) rows[n.row].ballisticValue = n.mm;
    return rows;
}

}  // namespace

namespace {

// The rows as compiled; only column 21 changes, once, at start-up.
constinit std::array<AmmoType, kAmmoTypeCount> gAmmoTypeRows = MakeAmmoTypes();

}  // namespace

constinit const std::array<AmmoType, kAmmoTypeCount>& kAmmoTypes = gAmmoTypeRows;

std::array<AmmoType, kAmmoTypeCount>& AmmoTypesForPreparation() { return gAmmoTypeRows; }

float AmmoType::TerminalSpeed() const {
    const float d = DragTerm(1.0f, dragClass, dragAdjustment);
    const float dc = d * ballisticCoefficient;
    // A drag-free round, or a row whose coefficient was never filled, has
    // no terminal speed: 0 rather than a division by zero.
    if (!(dc > 0.0f)) return 0.0f;
    return std::sqrt(0.0098f / dc);
}

void AmmoType::FormatName(std::int32_t calibreMask, std::int32_t nameMask, std::int32_t suffixMask,
                          std::string& text) const {
    const bool second = RoundClassEffectAt(RoundClassAt(roundClass).effectClass).Special();
    const auto selected = [second](std::int32_t mask) { return mask == 3 || mask == (second ? 2 : 1); };
    if (selected(calibreMask)) {
        text += CalibreText(shownCalibre != 0.0f ? shownCalibre : calibre);
        text += Line("metric units", 1);
    }
    if (selected(nameMask) && nameLine != 0) AppendWord(text, Line("name", nameLine));
    if (selected(suffixMask)) {
        const std::int32_t suffix = WarheadTypeAt(warhead).suffixLine;
        if (suffix != 0) AppendWord(text, Line("name", suffix));
    }
}

bool AmmoType::BurstsAbove(const Vector3& point) const {
    if (WarheadTypeAt(warhead).WarheadClass() != 12) return false;
    if (gBattleMap == nullptr) return true;
    const MapLocation* location = gBattleMap->LocationAt(point);
    return location == nullptr || !location->IsStorey() || location->IsOnRoof();
}

const AmmoType& AmmoTypeAt(std::int32_t row) { return kAmmoTypes[IsAmmoTypeRow(row) ? row : 0]; }

bool IsKnownAmmoType(std::int32_t row) { return row > 0 && IsAmmoTypeRow(row) && kAmmoTypes[row].storedId != 0; }

std::int32_t AmmoTypeIndexFromId(std::int32_t storedId) {
    for (std::int32_t row = 0; row < kAmmoTypeCount; ++row) {
        if (kAmmoTypes[row].storedId == storedId) return row;
    }
    return 1;
}

std::uint16_t AmmoTypeId(std::int32_t row) {
    return IsAmmoTypeRow(row) ? static_cast<std::uint16_t>(kAmmoTypes[row].storedId) : 0;
}
