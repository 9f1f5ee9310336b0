#include "unit/ForceNode.h"

#include "platform/Stream.h"

bool ReadForceNodeList(Stream& stream, ForceNodeList& list) {
    list.clear();
    std::uint32_t count = 0;
    if (!stream.ReadU32(count)) return false;
    if (count > stream.Remaining() / ForceNode::kRecordBytes) return false;
    list.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto node = std::make_unique<ForceNode>();
        if (!stream.ReadExact(node->record, ForceNode::kRecordBytes)) {
            list.clear();
            return false;
        }
        list.push_back(std::move(node));
    }
    return true;
}

void WriteForceNodeList(Stream& stream, const ForceNodeList& list) {
    stream.WriteU32(static_cast<std::uint32_t>(list.size()));
    for (const auto& node : list) stream.Write(node->record, ForceNode::kRecordBytes);
}

std::uint32_t InstantiateForces(std::int32_t /*side*/, const ForceNodeList& list) {
    return static_cast<std::uint32_t>(list.size());
}


void ForceNode::SetLeafByte(std::uint8_t value, std::int32_t which) {
    if (which < 0 || which > 2) return;
    if (children.empty()) {
        leafBytes[which] = value;
        return;
    }
    for (const auto& child : children) child->SetLeafByte(value, which);
}
