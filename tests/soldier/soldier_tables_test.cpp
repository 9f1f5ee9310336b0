// The soldier kinds and body kits: stored codes found again (the first row
// with the code), unknown codes read as row 1, and the rows a saved soldier
// relies on.
#include <gtest/gtest.h>

#include "soldier/BodyKits.h"
#include "soldier/SoldierKinds.h"

namespace {

// Both lookups have the same signature, so one table drives them through a function pointer. The
// fallback is row 1, not row 0: kind codes 9999 and -5 both give 1, while kind code 0 is a real
// match on row 0.
TEST(SoldierTablesTest, StoredCodesFindTheirRowsAndUnknownCodesReadAsRowOne) {
    const struct {
        const char* name;
        std::int32_t (*find)(std::int32_t);
        std::int32_t code, row;
    } cases[] = {
        {"kind code 1", &FindSoldierKindByCode, 1, 1},
        {"kind code 155", &FindSoldierKindByCode, 155, 2},
        {"kind code 7", &FindSoldierKindByCode, 7, 15},
        {"kind code 318", &FindSoldierKindByCode, 318, 89},
        {"kind code 275", &FindSoldierKindByCode, 275, 562},
        {"kind code 0 is the empty row", &FindSoldierKindByCode, 0, 0},
        {"unknown kind code", &FindSoldierKindByCode, 9999, 1},
        {"negative kind code", &FindSoldierKindByCode, -5, 1},
        {"body kit code 1", &FindBodyKitByCode, 1, 1},
        {"body kit code 9", &FindBodyKitByCode, 9, 2},
        {"body kit code 26", &FindBodyKitByCode, 26, 28},
        {"body kit code 30", &FindBodyKitByCode, 30, 30},
        {"unknown body kit code", &FindBodyKitByCode, 65535, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.find(c.code), c.row) << c.name;
}

// Goes from row to code and back to the same row. The lookup returns the first row with a code, so
// a known row that repeats an earlier row's code fails here. Rows without a role, or kits without
// a stored code, are skipped because they have nothing to find again.
TEST(SoldierTablesTest, EveryKnownRowsCodeLeadsBackToIt) {
    for (int row = 1; row < kSoldierKindCount; ++row) {
        if (kSoldierKinds[row].role == 0) continue;
        EXPECT_EQ(FindSoldierKindByCode(SoldierKindCode(row)), row) << row;
        EXPECT_EQ(kSoldierKinds[row].id, row);
    }
    for (int row = 1; row < kBodyKitCount; ++row) {
        if (kBodyKits[row].storedCode == 0) continue;
        EXPECT_EQ(FindBodyKitByCode(BodyKitCode(row)), row) << row;
    }
    // Rows outside the table give code 0 instead of a read past its ends, checked one past the
    // last kind and one before the first kit.
    EXPECT_EQ(SoldierKindCode(kSoldierKindCount), 0);
    EXPECT_EQ(BodyKitCode(-1), 0);
}

// Pins single cells by row number, so an inserted, dropped or shifted row or column shows up.
TEST(SoldierTablesTest, TellingRowsHoldTheirColumns) {
    const SoldierKindInfo& leader = kSoldierKinds[158];
    EXPECT_EQ(leader.storedCode, 377);
    EXPECT_EQ(leader.role, 18);
    EXPECT_EQ(leader.rank, 5);
    EXPECT_EQ(leader.kit, 87);
    EXPECT_EQ(leader.loadout, 5);
    EXPECT_EQ(leader.model, 6);
    EXPECT_FLOAT_EQ(kBodyKits[1].weightKg, 22.226f);
    EXPECT_EQ(kBodyKits[1].protectionClass, 4);
    EXPECT_EQ(kBodyKits[23].combatantClass, 1);
    EXPECT_EQ(kBodyKits[28].combatantClass, 2);
    EXPECT_EQ(kBodyKits[12].protectionClass, 2);
}

}  // namespace
