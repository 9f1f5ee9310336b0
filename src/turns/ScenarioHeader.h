#pragma once
// The scenario header record that opens every game file: the scenario's
// title and the side stored with it (compared with the local side when a new
// e-mail game starts). So far: the title as a string and the side as a byte;
// the briefing fields join with the turns subsystem.
#include <cstdint>
#include <string>

class Stream;

class ScenarioHeader {
public:
    // False when the record was cut short (fields then as read so far).
    bool Read(Stream& stream);
    void Write(Stream& stream) const;

    std::string title;
    std::uint8_t side = 0;
};
