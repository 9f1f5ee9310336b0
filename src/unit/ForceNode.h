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

    // Sets byte `which` (0 reinforcement group, 1 level A, 2 computer group)
    // of every leaf under the node (the node itself when it has no
    // children); which outside 0 to 2 does nothing.
    void SetLeafByte(std::uint8_t value, std::int32_t which);

    std::uint8_t record[kRecordBytes] = {};
    std::vector<std::unique_ptr<ForceNode>> children;
    // The leaf bytes the units take when they are made from the node (set
    // after reading; the record's own fields join with the force tree).
    std::uint8_t leafBytes[3] = {0, 0, 0};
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
