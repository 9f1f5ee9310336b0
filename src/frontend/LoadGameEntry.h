#pragma once
// One game file as the load screen lists it, and the reader that makes it
// from the front of the file: the 33-byte game-file header
// (app/GameFileKinds.h), then the scenario-header block (a u32 length and
// the ScenarioHeader record, turns/ScenarioHeader.h).
//
// The listed folders hold other players' files (received e-mail turns,
// downloaded scenarios), so the reader trusts nothing: each header field is
// checked in turn (signature, marker 1, a kind the screen asked for, a
// format version the program reads), the header block is read into a
// buffer of its stated length only when the file still holds that many
// bytes and it is at most 16 MB, and the scenario header is parsed from that
// buffer alone by its checked reader, so a record shorter or longer than its
// block cannot reach past it. Any fault leaves the file out of the list; the
// entry changes only when the file is listed.
#include <cstdint>
#include <memory>

#include "platform/FilePath.h"

class ScenarioHeader;
class Stream;

struct LoadGameEntry {
    LoadGameEntry();
    ~LoadGameEntry();
    LoadGameEntry(LoadGameEntry&&) noexcept;
    LoadGameEntry& operator=(LoadGameEntry&&) noexcept;

    std::unique_ptr<ScenarioHeader> header;
    // The header's required-modules word and its FirstUnknownModule (0 when
    // the program has every module the file needs).
    std::uint32_t modules = 0;
    std::int32_t moduleCheck = 0;
    FilePath path;
};

// Why a file is listed or left out.
enum class LoadGameEntryResult {
    kListed,
    kNotGameFile,      // cut short, wrong signature or marker
    kOtherKind,        // a kind the screen does not list
    kUnreadableVersion,  // newer than the program or older than the kind's minimum
    kNotCampaign,      // the screen lists campaign files only
    kBadHeaderBlock,   // its length passes the file's end or the cap
    kBadHeader,        // the scenario header record is refused
};

// The largest scenario-header block read.
inline constexpr std::uint32_t kMostHeaderBlockBytes = 16u << 20;

// Reads the entry from the stream's position (a game file's start). kindB
// below 0 accepts kind A alone; with campaignOnly a file whose campaign
// flag is 0 is left out.
LoadGameEntryResult ReadLoadGameEntry(Stream& file, std::int32_t kindA, std::int32_t kindB, bool campaignOnly,
                                      LoadGameEntry& entry);
