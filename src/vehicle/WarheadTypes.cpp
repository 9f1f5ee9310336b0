#include "vehicle/WarheadTypes.h"

namespace {

struct Warhead {
    std::int32_t row;
    std::int32_t kind;
    std::int32_t warheadClass;
    float fraction;
    float open;
    float cover;
    // 0 none, 1 the high-explosive factors, 2 the shaped-charge ones.
    int blast;
    std::int32_t lethality;
};

constexpr float kBlastFactors[3][3] = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.8f, 0.5f}, {0.3f, 0.3f, 0.8f}};

constexpr std::array<WarheadType, kWarheadTypeCount> MakeWarheadTypes() {
    std::array<WarheadType, kWarheadTypeCount> rows{};
    for (std::int32_t row = 0; row < kWarheadTypeCount; ++row) rows[row].index = row;
    auto put = [&rows](const Warhead& w) {
        WarheadType& t = rows[w.row];
        t.kind = w.kind;
        t.warheadClass = w.warheadClass;
        t.fraction = w.fraction;
        t.openEffect = w.open;
        t.coverEffect = w.cover;
        for (int i = 0; i < 3; ++i) t.blastFactors[i] = kBlastFactors[w.blast][i];
        t.lethalityGrade = w.lethality;
    };
    // The project's own values within the ranges the warhead notes give:
    // (row, kind, class, fraction, open effect, cover effect, blast factors 0 none, 1 high-explosive, 2
    // shaped charge; lethality grade).
    put({0, 1, 0, 0.5f, 0.5f, 0.05f, 0, 0});                    // plain bullet
    put({1, 1, 1, 0.9f, 1.0f, 0.6f, 1, 1});                  // heavy shell
    put({2, 1, 1, 0.7f, 0.9f, 0.3f, 1, 0});                  // fragmentation rocket
    put({3, 1, 2, 0.8f, 0.8f, 0.9f, 2, 1}); // thermobaric
    put({4, 1, 1, 0.8f, 1.0f, 0.35f, 1, 0});                 // mortar bomb
    put({5, 1, 1, 0.6f, 0.8f, 0.25f, 1, 0});                 // 40 mm grenade
    put({6, 1, 3, 0.5f, 0.6f, 0.4f, 1, 1});                  // dual-purpose
    put({7, 1, 1, 0.9f, 1.0f, 0.5f, 1, 1});                  // artillery shell
    put({8, 1, 12, 0.8f, 1.0f, 0.2f, 1, 1});                 // air-burst shell
    put({9, 1, 3, 0.3f, 0.3f, 0.6f, 2, 2}); // shaped charge
    put({10, 1, 3, 0.3f, 0.25f, 0.6f, 2, 3});// tandem charge
    put({11, 1, 3, 0.3f, 0.3f, 0.7f, 2, 2});// missile charge
    put({13, 2, 0, 0.5f, 0.7f, 0.15f, 0, 0});                   // heavy bullet
    put({14, 3, 5, 0.5f, 0.75f, 0.2f, 0, 0});                   // incendiary bullet
    put({21, 5, 6, 0.1f, 0.1f, 0.3f, 0, 3});                    // sub-calibre shot
    put({27, 0, 7, 0.9f, 0.0f, 0.01f, 0, 0});                   // smoke
    // The tandem charge defeats reactive armour (its flag); the missile
    // charge strikes the weak spots from above.
    rows[10].flag = 1;
    rows[11].flag14 = 1;
    // The dual-purpose charge's filler adds to its effect against soft
    // materials.
    rows[6].subKind = 2;
    return rows;
}

}  // namespace

constinit const std::array<WarheadType, kWarheadTypeCount> kWarheadTypes = MakeWarheadTypes();

const WarheadType& WarheadTypeAt(std::int32_t row) {
    return kWarheadTypes[row >= 0 && row < kWarheadTypeCount ? row : 0];
}

bool IsKnownWarhead(std::int32_t row) {
    return row >= 0 && row < kWarheadTypeCount && kWarheadTypes[row].fraction > 0.0f;
}
