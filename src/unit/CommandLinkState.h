#pragma once
// How well a unit is in touch with the headquarters above it: by sight, by
// voice or radio and by a third channel (levels 0 to 2 in use), and a flag.
//
// Stream form: one byte of bit fields, most significant first: flag (1 bit),
// sight (2 bits), voice or radio (2 bits), third channel (3 bits). Files may
// hold third-channel levels up to 7 and sight or voice levels of 3; they are
// kept as read.
#include <cstdint>

class Stream;

struct CommandLinkState {
    std::int32_t sight = 0;
    std::int32_t voice = 0;
    std::int32_t third = 0;
    bool flag = false;

    void Write(Stream& stream) const;
    // False, with the state unchanged, when the byte is missing.
    bool Read(Stream& stream);
    bool operator==(const CommandLinkState&) const = default;
};
