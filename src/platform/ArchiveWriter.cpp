#include "platform/ArchiveWriter.h"

#include <limits>

#include "platform/Stream.h"

namespace {

constexpr std::size_t kMaxNameBytes = 65535;

}  // namespace

bool ArchiveWriter::Add(std::string_view name, std::vector<std::uint8_t> bytes) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    for (const Member& member : members_) {
        if (member.name == name) return false;
    }
    members_.push_back(Member{std::string(name), std::move(bytes)});
    return true;
}

bool ArchiveWriter::Add(std::string_view name, std::string_view bytes) {
    return Add(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

bool ArchiveWriter::WriteTo(Stream& target) const {
    // Directory: two words, then one record per member and the end record
    // (offset, name, an empty second string).
    std::uint64_t directory = 8 + 8;
    std::uint64_t total = 0;
    for (const Member& member : members_) {
        directory += 8 + member.name.size();
        total += member.bytes.size();
    }
    total += directory;
    if (total > std::numeric_limits<std::uint32_t>::max() ||
        members_.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return false;
    }

    const std::uint32_t start = target.Position();
    target.WriteU32(0);
    target.WriteI32(static_cast<std::int32_t>(members_.size()));
    std::uint64_t offset = directory;
    for (const Member& member : members_) {
        target.WriteU32(static_cast<std::uint32_t>(offset));
        target.WriteString(member.name);
        target.WriteString(std::string());
        offset += member.bytes.size();
    }
    target.WriteU32(static_cast<std::uint32_t>(offset));
    target.WriteString(std::string());
    target.WriteString(std::string());
    for (const Member& member : members_) {
        if (member.bytes.empty()) continue;
        const auto size = static_cast<std::uint32_t>(member.bytes.size());
        if (target.Write(member.bytes.data(), size) != size) return false;
    }
    return target.Position() - start == total;
}
