#pragma once
// The scenario header: the short description of a scenario at the front of
// every game file (its first block, outside the compressed state), so that
// the load screen can list scenarios and saved games with their picture,
// type, environment, time, size and date without reading the battle.
//
// Record layout (little-endian; a string is a u16 length and its bytes):
//   i8 environment, i8 battle type, i8 time of day, i8 scenario size,
//   string title, string description,
//   u32 picture size, then that many bytes of a BMP file (0: no picture;
//     24-bit when the picture is opaque, 32-bit when it has an alpha mode),
//   string note,
//   version 46 on: i8 month, i16 year, i8 region;
//   before 46: i16 month offset (month = offset + 4, year 2008, region 0),
//   i8 day, i16 start time (minutes after midnight), i16 summary1,
//   i8 summary2, i8 temperature, i8 summary3, i8 e-mail start side,
//   i16 summary4, i16 summary5, i8 nation of side 0, i8 nation of side 1.
// Every byte and i16 reads back sign-extended.
//
// Headers come from other people's files (scenarios, saved games, e-mail
// turns, the network peer's game offer), so the reader trusts nothing: a
// picture size above the bytes left refuses the record, the picture is
// decoded from its own block of that size (a damaged picture becomes the
// placeholder and cannot shift what follows), and a battle type, environment,
// time of day, size, temperature or nation outside its table refuses the
// record. A refused record changes nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/Image.h"

class Stream;

class ScenarioHeader {
public:
    // The ranges the reader holds the indices to.
    static constexpr std::int32_t kBattleTypeCount = 7;
    static constexpr std::int32_t kEnvironmentCount = 8;
    static constexpr std::int32_t kTimeOfDayCount = 4;
    static constexpr std::int32_t kScenarioSizeCount = 5;
    static constexpr std::int32_t kTemperatureCount = 7;
    // Files before this version store a month offset instead of the date group.
    static constexpr std::int32_t kFirstDateGroupVersion = 46;

    ScenarioHeader() = default;
    ScenarioHeader(const ScenarioHeader&) = delete;
    ScenarioHeader& operator=(const ScenarioHeader&) = delete;

    // Reads the record as a file of fileVersion stores it; nations are rows
    // 0 to nationCount - 1 of the nation table. False, with this header
    // unchanged, when the record is cut short or refused (above).
    bool Read(Stream& stream, std::int32_t fileVersion, std::int32_t nationCount);
    // The current layout.
    void Write(Stream& stream) const;

    std::int32_t battleType = 5;
    std::int32_t environment = 3;
    std::int32_t timeOfDay = 1;
    std::int32_t scenarioSize = 2;
    std::string title;
    std::string description;
    std::unique_ptr<Image> picture;
    std::string note;
    std::int32_t region = 0;
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t startTime = 0;
    std::int32_t summary1 = 0;
    std::int32_t summary2 = 0;
    std::int32_t temperature = 0;
    std::int32_t summary3 = 0;
    // The side that moves first in an e-mail game: its player saves the first
    // turn file, the other player sets a password first.
    std::int32_t emailStartSide = 0;
    std::int32_t summary4 = 0;
    std::int32_t summary5 = 0;
    std::array<std::int32_t, 2> nation = {0, 0};
};
