#pragma once
// A node of a side's force tree as stored in scenarios: a 212-byte record.
// Deleting a node deletes its child nodes. The fields inside the record, the
// node registry and the instantiation of battle units join with the units
// subsystem.
#include <cstdint>
#include <memory>
#include <vector>

class Battle;
class Stream;

class ForceNode {
public:
    static constexpr std::uint32_t kRecordBytes = 212;

    std::uint8_t record[kRecordBytes] = {};
    std::vector<std::unique_ptr<ForceNode>> children;
};

using ForceNodeList = std::vector<std::unique_ptr<ForceNode>>;

// A u32 count and that many 212-byte nodes. A count that the rest of the
// stream cannot hold is refused before anything is allocated: false, list
// left empty.
bool ReadForceNodeList(Stream& stream, ForceNodeList& list);
void WriteForceNodeList(Stream& stream, const ForceNodeList& list);

// Creates the battle units of a side's force list (with the units subsystem);
// answers the count of nodes taken.
std::uint32_t InstantiateForces(std::int32_t side, const ForceNodeList& list);

// A prepared battle's force list for a side, handed over before it is
// instantiated.
void ReplaceSideForces(Battle& battle, std::int32_t side, const ForceNodeList& list);
// Places both sides' units of a prepared battle after its scenario was read.
void DeployPreparedForces(Battle& battle);
