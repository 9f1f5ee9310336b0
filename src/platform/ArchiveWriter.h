#pragma once
// Packs resource files into one ".brz" archive (the layout is described in
// platform/ArchiveDirectory.h). Members are written in the order they were
// added, right after the directory.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Stream;

class ArchiveWriter {
public:
    // Adds a member. Refused (false) when the name is empty, longer than a
    // string can hold, or already in the archive.
    bool Add(std::string_view name, std::vector<std::uint8_t> bytes);
    bool Add(std::string_view name, std::string_view bytes);

    std::size_t MemberCount() const { return members_.size(); }

    // Writes the whole archive at the target's position. False when the
    // archive would pass 4 GB or the target did not take every byte.
    bool WriteTo(Stream& target) const;

private:
    struct Member {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Member> members_;
};
