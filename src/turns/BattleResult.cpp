/*
 * Works out how a battle ended, and carries that outcome between machines as a compressed message.
 * ComputeBattleResult asks the tallies about terrain objectives, unit objectives and three
 * measures per side, gathers points and maxima into three categories for each side, and turns the
 * two totals into one level from 0 to 8. The second half writes the level, the end requests and
 * both sides' results to a stream and reads them back in the same order. Computing a result and
 * reading a message both leave the level in gBattleResultLevel, which holds 4 after a reset.
 */
#include "turns/BattleResult.h"

#include <algorithm>
#include <span>
#include <string>

#include "app/MessageFraming.h"
#include "app/NetworkMessageKinds.h"
#include "platform/Compression.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/StringTable.h"
#include "turns/ForceTallies.h"
#include "turns/MissionParameters.h"

std::int32_t gBattleResultLevel = 4;

void ResetBattleResultLevel() { gBattleResultLevel = 4; }

// Half of an odd value loses the fraction: 5 points at half give 2. A state other than half or
// achieved earns nothing.
std::int32_t ObjectiveEntryPoints(std::int32_t state, std::int32_t points) {
    if (state == kObjectiveHalf) return points / 2;
    if (state == kObjectiveAchieved) return points;
    return 0;
}

// Only the value 2 counts as a request here. The answer is the index of the one side that made it,
// or 2 when neither or both did, so a double surrender is scored like none.
std::int32_t SurrenderCode(const std::int32_t endRequests[2]) {
    const bool first = endRequests[0] == 2;
    const bool second = endRequests[1] == 2;
    if (first && !second) return 0;
    if (second && !first) return 1;
    return 2;
}

// Both limits belong to the better state: 20 of 30 is already half, and 27 of 30 is achieved. A
// category without a maximum is not counted, which also keeps the division from meeting zero.
std::int32_t CategoryState(std::int32_t points, std::int32_t maxPoints) {
    if (maxPoints <= 0) return kObjectiveNotCounted;
    const double r = static_cast<double>(points) / static_cast<double>(maxPoints);
    if (r < 2.0 / 3.0) return kObjectiveFailed;
    if (r < 0.9) return kObjectiveHalf;
    return kObjectiveAchieved;
}

// The level rises with the first side's advantage. Adding 10 to both totals softens the ratio for
// small scores, and the floor of 1 keeps it positive when a total is negative. The tests run from
// the most lopsided band inwards, and a band whose share test fails falls through to a milder one:
// 0 against 20 of 50 gives r = 10/30 and f1 = 0.4, too small a share for level 1, so the level is
// 2. Equal totals give 4.
std::int32_t BattleResultLevel(std::int32_t t0, std::int32_t m0, std::int32_t t1, std::int32_t m1) {
    // Double precision throughout, so that ratios of whole numbers meet the
    // thresholds they equal (40 against 50 is 0.8 exactly).
    const double r = std::max(static_cast<double>(t0) + 10.0, 1.0) / std::max(static_cast<double>(t1) + 10.0, 1.0);
    const double f0 = static_cast<double>(t0) / std::max(static_cast<double>(m0), 1.0);
    const double f1 = static_cast<double>(t1) / std::max(static_cast<double>(m1), 1.0);
    if (r <= 0.25 && f1 >= 0.8) return 0;
    if (r <= 0.4 && f1 >= 0.55) return 1;
    if (r <= 0.5714 && f1 >= 0.3) return 2;
    if (r <= 0.8) return 3;
    if (r >= 4.0 && f0 >= 0.8) return 8;
    if (r >= 2.5 && f0 >= 0.55) return 7;
    if (r >= 1.75 && f0 >= 0.3) return 6;
    if (r >= 1.25) return 5;
    return 4;
}

namespace {

std::string TableLine(const char* table, int line) {
    if (gEnvironment == nullptr) return std::string();
    return gEnvironment->Strings().Lookup(table, line);
}

// The objective's own name, else the numbered default.
std::string EntryName(const std::string& name, std::int32_t number) {
    // The number passed in counts from 1; a space is added only where the table's text lacks one
    // at its end.
    if (!name.empty()) return name;
    std::string text = TableLine("end game", 9);
    if (!text.empty() && text.back() != ' ') text += ' ';
    return text + std::to_string(number);
}

// Judges one parameter objective of owner with a measure (scaled to 100):
// lowerWins when the objective is achieved below its threshold.
void JudgeParameter(const MissionParameters& mission, std::int32_t owner, std::int32_t k, double measure,
                    bool lowerWins, BattleResult& result) {
    // A measure equal to the threshold fails when lowerWins and succeeds otherwise: 30 against 30
    // is too high for the one and enough for the other. An objective worth no points leaves the
    // category's maximum alone, so it cannot drag the share down.
    ResultEntry& entry = result.parameterEntries[k];
    entry.name = TableLine("editor_parameters", k);
    const std::int32_t points = mission.parameterPoints[owner][k];
    if (points <= 0) {
        entry.state = kObjectiveNotCounted;
        entry.points = 0;
        return;
    }
    const double threshold = mission.parameterThresholds[owner][k];
    const bool achieved = lowerWins ? measure < threshold : measure >= threshold;
    entry.state = achieved ? kObjectiveAchieved : kObjectiveFailed;
    entry.points = achieved ? points : 0;
    result.categories[2].maxPoints += points;
    if (achieved) result.categories[2].points += points;
}

}  // namespace

std::int32_t ComputeBattleResult(ForceTallies& tallies, const MissionParameters& mission,
                                 const std::int32_t endRequests[2], BattleResult results[2]) {
    const std::int32_t surrender = SurrenderCode(endRequests);
    // Both results are cleared before the loop, because each pass also writes parameter entries
    // into the other side's result.
    results[0] = BattleResult();
    results[1] = BattleResult();
    CasualtyTally counted[2];
    tallies.TallyCasualties(counted);
    results[0].tally = counted[0];
    results[1].tally = counted[1];

    for (std::int32_t s = 0; s < 2; ++s) {
        const std::int32_t other = 1 - s;
        BattleResult& result = results[s];
        for (std::int32_t i = 0; i < MissionParameters::kTerrainObjectives; ++i) {
            const TerrainObjective& objective = mission.terrainObjectives[s][i];
            const std::int32_t points = std::max(objective.points, 0);
            ResultEntry& entry = result.terrainEntries[i];
            entry.state = tallies.TerrainObjectiveState(s, i, surrender);
            entry.name = EntryName(objective.name, i + 1);
            entry.points = ObjectiveEntryPoints(entry.state, points);
            // An uncounted objective keeps its name and state for display but adds to neither sum,
            // so it does not lower the category's share.
            if (entry.state == kObjectiveNotCounted) continue;
            result.categories[0].points += entry.points;
            result.categories[0].maxPoints += points;
        }
        for (std::int32_t j = 0; j < MissionParameters::kUnitObjectives; ++j) {
            // Unit objectives are taken from the other side's row, yet their points go to side s.
            const UnitObjective& objective = mission.unitObjectives[other][j];
            const std::int32_t points = std::max(objective.points, 0);
            float factor = 0.0f;
            ResultEntry& entry = result.unitEntries[j];
            entry.state = tallies.UnitObjectiveState(other, j, surrender, factor);
            entry.name = EntryName(objective.name, j + 1);
            // The fraction is cut off: 25 points at a factor of 0.5 give 12.
            entry.points = static_cast<std::int32_t>(static_cast<double>(points) * factor);
            if (entry.state == kObjectiveNotCounted) continue;
            result.categories[1].points += entry.points;
            result.categories[1].maxPoints += points;
        }
        const double measures[3] = {100.0 * tallies.SideMeasure1(s, surrender, false),
                                    100.0 * tallies.SideMeasure2(s, surrender),
                                    100.0 * tallies.SideMeasure3(s, surrender)};
        // One measure of side s settles two entries: number k + 3 of its own and number k of the
        // other side's. Each is held to its owner's threshold, so both can be achieved at once:
        // with a first measure of 40, side s succeeds below 50 while the other side succeeds from
        // 30.
        for (std::int32_t k = 0; k < 3; ++k) {
            // Losses: this side hopes to stay below, the other side to reach
            // the threshold; condition and ammunition the other way round.
            JudgeParameter(mission, s, k + 3, measures[k], k == 0, result);
            JudgeParameter(mission, other, k, measures[k], k != 0, results[other]);
        }
        // The seventh entry depends on no measure. Its points raise sum and maximum alike, which
        // lifts the share: 10 of 20 with a bonus of 10 becomes 20 of 30, and the category moves
        // from failed to half.
        ResultEntry& bonus = result.parameterEntries[6];
        bonus.name = TableLine("editor_parameters", 6);
        bonus.points = mission.parameterPoints[s][6];
        bonus.state = bonus.points > 0 ? kObjectiveAchieved : kObjectiveNotCounted;
        result.categories[2].points += bonus.points;
        result.categories[2].maxPoints += bonus.points;
    }
    // Totals need a loop of their own: side 0's third category is complete only after side 1's
    // pass has added to it.
    for (BattleResult& result : std::span(results, 2)) {
        result.totalPoints = 0;
        result.totalMax = 0;
        for (ResultCategory& category : result.categories) {
            category.state = CategoryState(category.points, category.maxPoints);
            result.totalPoints += category.points;
            result.totalMax += category.maxPoints;
        }
    }
    gBattleResultLevel =
        BattleResultLevel(results[0].totalPoints, results[0].totalMax, results[1].totalPoints, results[1].totalMax);
    return gBattleResultLevel;
}

// ---- the end-of-battle message ----

namespace {

// The limit handed to ExpandMessageBlock when a received record is expanded.
constexpr std::uint32_t kMostRecordBytes = 4u * 1024u * 1024u;

// The state values a record may hold; 3 or anything above 4 makes the reader refuse it.
bool IsEntryState(std::int32_t state) { return state == 0 || state == 1 || state == 2 || state == 4; }

void WriteEntry(Stream& stream, const ResultEntry& entry) {
    stream.WriteU8(static_cast<std::uint8_t>(entry.state));
    stream.WriteI32(entry.points);
    stream.WriteString(entry.name);
}

bool ReadEntry(Stream& stream, ResultEntry& entry) {
    // State and points take five bytes, and at least two more must follow for the name.
    if (stream.Remaining() < 7) return false;
    entry.state = stream.ReadU8();
    entry.points = stream.ReadI32();
    return IsEntryState(entry.state) && stream.ReadString(entry.name);
}

// The order here is the record's format, and ReadSide must follow it step by step. The total
// maximum is not written, since the reader can sum it from the categories.
void WriteSide(Stream& stream, const BattleResult& result) {
    stream.WriteI32(result.totalPoints);
    for (const ResultCategory& category : result.categories) {
        stream.WriteU8(static_cast<std::uint8_t>(category.state));
        stream.WriteI32(category.points);
        stream.WriteI32(category.maxPoints);
    }
    result.tally.Write(stream);
    for (const ResultEntry& entry : result.terrainEntries) WriteEntry(stream, entry);
    for (const ResultEntry& entry : result.unitEntries) WriteEntry(stream, entry);
    for (const ResultEntry& entry : result.parameterEntries) WriteEntry(stream, entry);
}

bool ReadSide(Stream& stream, BattleResult& result) {
    // Covers the fixed start of a side: four bytes of total and nine for each of three categories,
    // 31 in all. The tally and the entries after it check themselves as they are read.
    if (stream.Remaining() < 4 + 3 * 9) return false;
    result.totalPoints = stream.ReadI32();
    result.totalMax = 0;
    for (ResultCategory& category : result.categories) {
        category.state = stream.ReadU8();
        category.points = stream.ReadI32();
        category.maxPoints = stream.ReadI32();
        if (!IsEntryState(category.state)) return false;
        // Summed as the writer's wider sums would be, without overflow.
        result.totalMax = static_cast<std::int32_t>(static_cast<std::uint32_t>(result.totalMax) +
                                                    static_cast<std::uint32_t>(category.maxPoints));
    }
    if (!result.tally.Read(stream)) return false;
    for (ResultEntry& entry : result.terrainEntries) {
        if (!ReadEntry(stream, entry)) return false;
    }
    for (ResultEntry& entry : result.unitEntries) {
        if (!ReadEntry(stream, entry)) return false;
    }
    for (ResultEntry& entry : result.parameterEntries) {
        if (!ReadEntry(stream, entry)) return false;
    }
    return true;
}

}  // namespace

// The level takes one byte and each request two, the five bytes the reader asks for before it
// starts.
void WriteBattleResultRecord(Stream& stream, const BattleResultMessage& message) {
    stream.WriteU8(static_cast<std::uint8_t>(message.level));
    stream.WriteI16(static_cast<std::int16_t>(message.endRequests[0]));
    stream.WriteI16(static_cast<std::int16_t>(message.endRequests[1]));
    WriteSide(stream, message.results[0]);
    WriteSide(stream, message.results[1]);
}

bool ReadBattleResultRecord(Stream& stream, BattleResultMessage& out) {
    if (stream.Remaining() < 5) return false;
    // Reading goes into a local message, so a record that fails halfway leaves the caller's
    // message as it was.
    BattleResultMessage read;
    read.level = stream.ReadU8();
    if (read.level > 8) return false;
    read.endRequests[0] = stream.ReadI16();
    read.endRequests[1] = stream.ReadI16();
    if (!ReadSide(stream, read.results[0]) || !ReadSide(stream, read.results[1])) return false;
    out = std::move(read);
    return true;
}

bool SendBattleResultMessage(MessageSender& sender, const BattleResultMessage& message) {
    MemoryStream record(4096);
    WriteBattleResultRecord(record, message);
    MemoryStream payload(4096);
    // If compression fails, nothing is sent and the caller gets false.
    if (!payload.WriteCompressed(record)) return false;
    return sender.SendMessage(kMsgEndOfBattle, &payload, true);
}

bool ReadBattleResultMessage(MemoryStream& payload, BattleResultMessage& out) {
    MemoryStream record;
    if (ExpandMessageBlock(payload, record, kMostRecordBytes) != ExpandCheck::kOk) return false;
    BattleResultMessage read;
    if (!ReadBattleResultRecord(record, read)) return false;
    out = std::move(read);
    // The level is taken over only once the whole record has been read, so a refused message
    // leaves the earlier level standing.
    gBattleResultLevel = out.level;
    return true;
}
