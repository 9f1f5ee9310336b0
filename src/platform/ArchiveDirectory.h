#pragma once
// The directory of a ".brz" archive: a u32 that is not interpreted, an i32
// member count N, then N + 1 records {u32 offset from the start of the file,
// string name, string not interpreted}. Member i runs from its offset up to
// the offset of record i + 1; the last record only marks the end.
//
// Archives come from outside the program, so nothing in a directory is
// trusted: the count is checked against the bytes that remain, a member that
// starts inside the directory, past the end of the file or before the
// previous one ends is skipped, and a member that runs past the end of the
// file is cut at it. (A member can therefore never start at offset 0, which
// the resource index keeps for loose files.)
#include <cstdint>
#include <string>
#include <vector>

class Stream;

struct ArchiveMember {
    std::string name;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// Reads the directory from the stream's start. Answers false (members as far
// as they could be read) when the directory was cut short or damaged.
bool ReadArchiveDirectory(Stream& archive, std::vector<ArchiveMember>& members);
