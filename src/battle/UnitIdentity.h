#pragma once
// Who an object belongs to and how it enters the battle: side, nation,
// service branch, reinforcement group and computer group. Formation nodes,
// minefields, IEDs, units, soldiers and support assets store it at the head
// of their saved records; the service branches' table lives here, the
// lowest layer that reads it.
//
// Stored form, 3 bytes: a 2-byte bit group (side 2 bits, nation 6,
// reinforcement group + 1 and computer group + 1, 4 bits each, most
// significant first), then the service branch's file code. A file code no
// row has reads as row 1; before version 50 a code of 0 does too.
//
// A side other than 0 or 1, or a nation outside the nation table, refuses
// the record: both index tables.
#include <cstdint>
#include <string>

class Stream;

constexpr int kServiceBranchRows = 16;

struct ServiceBranchInfo {
    std::int32_t row = 0;
    std::int32_t fileCode = 0;  // the byte files store
    std::int32_t nameText = 0;  // line of the "name" string-table key
    std::uint8_t quickBattle = 0;
    const char* name = "";
};

extern const ServiceBranchInfo kServiceBranches[kServiceBranchRows];

// The row whose file code is `code`; row 1 when none has it (and, in files
// before version 50, for a code of 0).
std::int32_t ServiceBranchFromFileCode(std::int32_t code, std::int32_t fileVersion);
// The file code of a row; 0 for a row outside the table.
std::int32_t ServiceBranchFileCode(std::int32_t row);

struct UnitIdentity {
    static constexpr std::uint32_t kStoredBytes = 3;

    std::int32_t side = 0;     // 0 or 1
    std::int32_t nation = 0;   // row of the nation table (0 to 63 in files)
    std::int32_t serviceBranch = 0;
    std::int8_t reinforcementGroup = 0;  // 0 present from the start, -1 to 14
    std::int8_t aiGroup = 0;             // the computer's group, -1 none

    void Write(Stream& stream) const;
    // False, with the identity unchanged, when the stream is short, the
    // side is not 0 or 1 or the nation is not below nationCount (the nation
    // table is the units').
    bool Read(Stream& stream, std::int32_t fileVersion, std::int32_t nationCount);

    // Whether squads of the identity's nation and service branch may be
    // split into their teams (the squads-split word of its service record
    // in kNations; false for a nation or branch outside the tables). Defined
    // with the nation table (unit/Nationalities.cpp).
    bool CanSplitSquads() const;

    bool operator==(const UnitIdentity&) const = default;
};

// An optional name of a formation or unit: a byte 1 and the text (u16 length
// and bytes) when there is one, else a byte 0. An empty text is no name.
void WriteCustomName(Stream& stream, const std::string& name);
// False when the stream is short (a flag byte other than 0 has a name).
bool ReadCustomName(Stream& stream, std::string& name);
