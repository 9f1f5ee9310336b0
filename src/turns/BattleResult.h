#pragma once
// The result of a finished battle: for each side the points it earned and
// could have earned for its terrain objectives, the other side's unit
// objectives and the parameter objectives, its casualties, and from both
// sides' totals one of nine result levels, 0 (total defeat of side 0) to 8
// (total victory of side 0), 4 a draw.
//
// The network host sends the result to the joiner as the end-of-battle
// message, compressed. Its record (little-endian): the level byte, the two
// end requests as i16, then each side: total points i32, three categories
// (state byte, points i32, maximum i32), the casualty tally, and eight
// terrain, seven unit and seven parameter entries (state byte, points i32,
// name string). The total maximum is not sent: the reader sums it.
//
// The message comes from the peer. A level outside 0 to 8, a state other
// than 0, 1, 2 or 4, a record cut short or a name running past the end
// refuses it whole (the joiner then computes the result itself).
#include <cstdint>
#include <string>

#include "turns/CasualtyTally.h"

class ForceTallies;
class MemoryStream;
class MessageSender;
class MissionParameters;
class Stream;

struct ResultCategory {
    std::int32_t state = 4;
    std::int32_t points = 0;
    std::int32_t maxPoints = 0;
};

struct ResultEntry {
    std::int32_t state = 4;
    std::string name;
    std::int32_t points = 0;
};

struct BattleResult {
    static constexpr std::int32_t kCategories = 3;
    static constexpr std::int32_t kTerrainEntries = 8;
    static constexpr std::int32_t kUnitEntries = 7;
    static constexpr std::int32_t kParameterEntries = 7;

    // 0 terrain objectives, 1 unit objectives, 2 parameter objectives.
    ResultCategory categories[kCategories];
    std::int32_t totalPoints = 0;
    std::int32_t totalMax = 0;
    CasualtyTally tally;
    // The side's own terrain objectives.
    ResultEntry terrainEntries[kTerrainEntries];
    // The opposing side's unit objectives.
    ResultEntry unitEntries[kUnitEntries];
    // The side's parameter objectives.
    ResultEntry parameterEntries[kParameterEntries];
};

// The points an objective entry earns: none when failed or not counted,
// half (rounded down) when half achieved, all when achieved.
std::int32_t ObjectiveEntryPoints(std::int32_t state, std::int32_t points);
// 0 or 1 when that side alone surrendered (end request 2), else 2.
std::int32_t SurrenderCode(const std::int32_t endRequests[2]);
// The category state of points out of maxPoints: 4 without points to earn,
// else 0 below two thirds, 1 below 0.9, 2 from there.
std::int32_t CategoryState(std::int32_t points, std::int32_t maxPoints);
// The result level of the two sides' total points and maxima.
std::int32_t BattleResultLevel(std::int32_t t0, std::int32_t m0, std::int32_t t1, std::int32_t m1);

// Fills both sides' results from the mission and the tallies, sets the
// program's result level and answers it. Entry names without a name of
// their own come from the string tables ("end game", "editor_parameters").
std::int32_t ComputeBattleResult(ForceTallies& tallies, const MissionParameters& mission,
                                 const std::int32_t endRequests[2], BattleResult results[2]);

// The level of the last result computed or received (4 until then).
extern std::int32_t gBattleResultLevel;
void ResetBattleResultLevel();

// What the end-of-battle message carries.
struct BattleResultMessage {
    std::int32_t level = 4;
    std::int32_t endRequests[2] = {0, 0};
    BattleResult results[2];
};

// The uncompressed record.
void WriteBattleResultRecord(Stream& stream, const BattleResultMessage& message);
// Reads the record into out only when it is whole and sound.
bool ReadBattleResultRecord(Stream& stream, BattleResultMessage& out);
// Compresses the record and sends it as the end-of-battle message.
bool SendBattleResultMessage(MessageSender& sender, const BattleResultMessage& message);
// Expands the message's payload and reads its record; on success the
// program's result level becomes the message's.
bool ReadBattleResultMessage(MemoryStream& payload, BattleResultMessage& out);
