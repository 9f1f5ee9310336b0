#pragma once
// The fixture of the combat record tests: a battle on the fakes with the
// combat record hooks installed, its object lists as bytes, and bytes read
// into a fresh battle from an exact-size stream (a read past the end shows
// under the address sanitizer).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/MemoryStream.h"
#include "support/BattleTest.h"
#include "support/RecordBytes.h"
#include "support/RecordDoubles.h"
#include "turns/BattleObjectLists.h"

namespace combat_records {

using Bytes = RecordBytes;

inline Bytes Content(MemoryStream& s) { return ContentOf(s); }
// An exact-size copy, so that a read past the end shows.
inline std::unique_ptr<MemoryStream> ExactCopy(const Bytes& bytes) { return ExactStream(bytes); }


struct CombatRecordsFixture : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        UseOnlyProgramRecords<&BattleRecords::props, &BattleRecords::rubble, &BattleRecords::ieds,
                              &BattleRecords::minefields, &BattleRecords::batteries, &BattleRecords::aircraft,
                              &BattleRecords::projectiles, &BattleRecords::charges, &BattleRecords::smokeEffects>();
    }
    void TearDown() override {
        BattleTest::TearDown();
        UseProgramRecords();
    }
    // The battle's object lists in the section's order.
    Bytes Lists() {
        MemoryStream s;
        WriteBattleObjectLists(*battle, s);
        return Content(s);
    }
    // Read into a fresh battle of the loader's row (its registries emptied
    // first); prepare runs on the fresh battle before the read.
    template <class Prepare>
    bool ReadInto(const Bytes& bytes, std::int32_t version, Prepare prepare) {
        battle.reset();
        ClearIdRegistries();
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        prepare();
        return ReadBattleObjectLists(*battle, *ExactCopy(bytes), version);
    }
    bool ReadInto(const Bytes& bytes, std::int32_t version = 52) {
        return ReadInto(bytes, version, [] {});
    }
};

}  // namespace combat_records
