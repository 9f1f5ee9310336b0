/*
 * Packs an identity into its three stored bytes and back, and stores optional names behind a flag
 * byte. Write and Read must keep the same field order and bit widths. Both readers fill a local
 * first and assign it only once every read has succeeded.
 */
#include "battle/UnitIdentity.h"

#include <utility>

#include "platform/Stream.h"

// ServiceBranchFileCode indexes by position while ServiceBranchFromFileCode returns the row
// member, so each entry's row must equal its index and file codes must stay unique. Row 3 is
// written as 14, and 14 reads back as row 3.
const ServiceBranchInfo kServiceBranches[kServiceBranchRows] = {
    {0, 0, 0, 0, ""},
    {1, 15, 278, 1, "infantry"},
    {2, 1, 468, 1, "mech infantry"},
    {3, 14, 83, 1, "armoured infantry"},
    {4, 2, 681, 1, "stryker infantry"},
    {5, 3, 257, 1, "heavy infantry"},
    {6, 4, 581, 1, "republican guard"},
    {7, 6, 73, 1, "armor"},
    {8, 13, 79, 1, "armor"},
    {9, 5, 661, 1, "special forces"},
    {10, 7, 213, 1, "fighter"},
    {11, 8, 170, 1, "combatant"},
    {12, 9, 662, 0, "specialist"},
    {13, 10, 85, 0, "artillery"},
    {14, 11, 44, 0, "air"},
    {15, 12, 223, 0, "fortification"},
};

namespace {

// From this version on a file code of 0 is row 0.
constexpr std::int32_t kZeroBranchVersion = 50;

}  // namespace

std::int32_t ServiceBranchFromFileCode(std::int32_t code, std::int32_t fileVersion) {
    // Must come before the search, where code 0 would match row 0.
    if (code == 0 && fileVersion < kZeroBranchVersion) return 1;
    for (const ServiceBranchInfo& branch : kServiceBranches) {
        if (branch.fileCode == code) return branch.row;
    }
    return 1;
}

std::int32_t ServiceBranchFileCode(std::int32_t row) {
    if (row < 0 || row >= kServiceBranchRows) return 0;
    return kServiceBranches[row].fileCode;
}

void UnitIdentity::Write(Stream& stream) const {
    stream.WriteBits(static_cast<std::uint32_t>(side), 2);
    stream.WriteBits(static_cast<std::uint32_t>(nation), 6);
    // The added 1 lets -1 be stored as 0 in an unsigned field. Side 1, nation 5, groups 0 and -1
    // give the bits 01 000101 0001 0000.
    stream.WriteBits(static_cast<std::uint32_t>(reinforcementGroup + 1), 4);
    stream.WriteBits(static_cast<std::uint32_t>(aiGroup + 1), 4);
    stream.FlushBits();
    stream.WriteU8(static_cast<std::uint8_t>(ServiceBranchFileCode(serviceBranch)));
}

bool UnitIdentity::Read(Stream& stream, std::int32_t fileVersion, std::int32_t nationCount) {
    // Loads two bytes, exactly the 16 bits the four reads below take.
    if (!stream.LoadBits(2)) return false;
    UnitIdentity read;
    read.side = static_cast<std::int32_t>(stream.ReadBits(2));
    read.nation = static_cast<std::int32_t>(stream.ReadBits(6));
    read.reinforcementGroup = static_cast<std::int8_t>(static_cast<std::int32_t>(stream.ReadBits(4)) - 1);
    read.aiGroup = static_cast<std::int8_t>(static_cast<std::int32_t>(stream.ReadBits(4)) - 1);
    std::uint8_t code = 0;
    // Two bits can hold a side of 2 or 3 and six bits a nation up to 63, so both are checked here.
    if (!stream.ReadU8(code) || read.side > 1 || read.nation >= nationCount) return false;
    read.serviceBranch = ServiceBranchFromFileCode(code, fileVersion);
    *this = read;
    return true;
}

void WriteCustomName(Stream& stream, const std::string& name) {
    stream.WriteU8(name.empty() ? 0 : 1);
    if (!name.empty()) stream.WriteString(name);
}

bool ReadCustomName(Stream& stream, std::string& name) {
    std::uint8_t has = 0;
    if (!stream.ReadU8(has)) return false;
    std::string read;
    if (has != 0 && !stream.ReadString(read)) return false;
    // With a flag of 0 this assigns an empty text, clearing a name held before.
    name = std::move(read);
    return true;
}
