#include "platform/ArchiveDirectory.h"

#include <algorithm>

#include "platform/Stream.h"

namespace {

// The smallest directory record: offset and two empty strings.
constexpr std::uint32_t kMinRecordBytes = 4 + 2 + 2;

struct Record {
    std::uint32_t offset = 0;
    std::string name;
};

bool ReadRecord(Stream& archive, Record& record) {
    std::string ignored;
    return archive.ReadU32(record.offset) && archive.ReadString(record.name) && archive.ReadString(ignored);
}

}  // namespace

bool ReadArchiveDirectory(Stream& archive, std::vector<ArchiveMember>& members) {
    members.clear();
    const std::uint32_t fileSize = archive.Size();
    archive.Seek(0, 0);
    std::uint32_t unused = 0;
    std::int32_t count = 0;
    if (!archive.ReadU32(unused) || !archive.ReadI32(count)) return false;
    if (count <= 0) return true;

    // N + 1 records must fit in what is left; a larger count is damage.
    const std::uint64_t records = static_cast<std::uint64_t>(count) + 1;
    bool intact = records * kMinRecordBytes <= archive.Remaining();
    const std::uint64_t fitting = archive.Remaining() / kMinRecordBytes;
    members.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(records, fitting)));

    Record current;
    if (!ReadRecord(archive, current)) return false;
    // Members are laid out in directory order: none may start before the end
    // of the one kept before it.
    std::uint32_t keptEnd = 0;
    for (std::uint64_t i = 1; i < records; ++i) {
        Record next;
        if (!ReadRecord(archive, next)) return false;
        const std::uint32_t start = current.offset;
        std::uint32_t end = next.offset;
        if (end > fileSize) {
            end = fileSize;
            intact = false;
        }
        if (start > fileSize || start < keptEnd || end < start) {
            intact = false;
        } else {
            members.push_back(ArchiveMember{std::move(current.name), start, end - start});
            keptEnd = end;
        }
        current = std::move(next);
    }
    return intact;
}
