// An archive's directory read from the input: every member kept must lie
// after the directory, inside the file and after the member before it.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "platform/ArchiveDirectory.h"
#include "platform/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    MemoryStream archive(static_cast<std::uint32_t>(size));
    archive.Write(data, static_cast<std::uint32_t>(size));
    // The reader starts from the archive's start wherever the stream stands.
    std::vector<ArchiveMember> members;
    ReadArchiveDirectory(archive, members);

    // Each record takes at least 8 bytes after the 8-byte head.
    FUZZ_CHECK(members.size() <= size / 8);
    std::uint64_t previousEnd = 8;
    for (const ArchiveMember& member : members) {
        FUZZ_CHECK(member.offset >= previousEnd);
        FUZZ_CHECK(std::uint64_t{member.offset} + member.size <= size);
        FUZZ_CHECK(member.name.size() <= 65535);
        previousEnd = std::uint64_t{member.offset} + member.size;
    }
    return 0;
}
