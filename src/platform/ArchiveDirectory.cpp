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

    // N + 1 records must fit in what is left; a larger count is damage, and
    // only as many records as could fit are ever held.
    const std::uint64_t wanted = static_cast<std::uint64_t>(count) + 1;
    const std::uint64_t fitting = archive.Remaining() / kMinRecordBytes;
    bool intact = wanted <= fitting;
    std::vector<Record> records;
    records.reserve(static_cast<std::size_t>(std::min(wanted, fitting)));
    std::uint32_t directoryEnd = archive.Position();
    for (std::uint64_t i = 0; i < wanted; ++i) {
        Record record;
        if (!ReadRecord(archive, record)) {
            intact = false;
            break;
        }
        records.push_back(std::move(record));
        directoryEnd = archive.Position();
    }
    // Members lie after the directory, in directory order: none may start
    // inside the directory or before the end of the one kept before it.
    std::uint32_t keptEnd = directoryEnd;
    for (std::size_t i = 0; i + 1 < records.size(); ++i) {
        const std::uint32_t start = records[i].offset;
        std::uint32_t end = records[i + 1].offset;
        if (end > fileSize) {
            end = fileSize;
            intact = false;
        }
        if (start > fileSize || start < keptEnd || end < start) {
            intact = false;
            continue;
        }
        members.push_back(ArchiveMember{std::move(records[i].name), start, end - start});
        keptEnd = end;
    }
    return intact;
}
