/*
 * Reads the front of a game file field by field and stops at the first field that fails, answering
 * with the reason. The fields follow each other in the stream, so the order of the reads is the
 * file format itself. The caller's entry is filled in only after the last check, and its path is
 * left for the caller to set.
 */
#include "frontend/LoadGameEntry.h"

#include "app/GameFileKinds.h"
#include "frontend/ContentModules.h"
#include "platform/MemoryStream.h"
#include "platform/Stream.h"
#include "turns/ScenarioHeader.h"
#include "unit/Nationalities.h"

// Defaulted here and not in the header, because unique_ptr needs the complete ScenarioHeader to
// delete it and the header only declares that class.
LoadGameEntry::LoadGameEntry() = default;
LoadGameEntry::~LoadGameEntry() = default;
LoadGameEntry::LoadGameEntry(LoadGameEntry&&) noexcept = default;
LoadGameEntry& LoadGameEntry::operator=(LoadGameEntry&&) noexcept = default;

namespace {
constexpr std::uint32_t kReservedBytes = 7;
}  // namespace

LoadGameEntryResult ReadLoadGameEntry(Stream& file, std::int32_t kindA, std::int32_t kindB, bool campaignOnly,
                                      LoadGameEntry& entry) {
    using Result = LoadGameEntryResult;
    if (!ReadFileSignature(file)) return Result::kNotGameFile;
    std::uint8_t marker = 0;
    if (!file.ReadU8(marker) || marker != 1) return Result::kNotGameFile;
    std::int8_t kindByte = 0;
    if (!file.ReadI8(kindByte)) return Result::kNotGameFile;
    const std::int32_t kind = kindByte;
    // The kind byte is signed, so 0xFF reads as -1. The test on kindB keeps such a file from
    // matching a kindB of -1, which means no second kind.
    if (kind != kindA && (kindB < 0 || kind != kindB)) return Result::kOtherKind;
    // The kind indexes the kind table only once it is known to be a row.
    if (kind < 0 || kind >= kGameFileKindCount) return Result::kOtherKind;
    std::uint16_t version = 0;
    if (!file.ReadU16(version)) return Result::kNotGameFile;
    if (version > kGameFileVersion || version < kGameFileKinds[kind].minimumVersion) {
        return Result::kUnreadableVersion;
    }
    std::uint8_t compressed = 0;
    std::uint32_t modules = 0;
    std::uint8_t campaign = 0;
    if (!file.ReadU8(compressed) || !file.ReadU32(modules) || !file.ReadU8(campaign)) return Result::kNotGameFile;
    if (campaignOnly && campaign == 0) return Result::kNotCampaign;
    std::uint8_t reserved[kReservedBytes];
    // Read only to move the stream on: the block length follows these bytes directly.
    if (!file.ReadExact(reserved, kReservedBytes)) return Result::kNotGameFile;

    std::uint32_t length = 0;
    if (!file.ReadU32(length)) return Result::kBadHeaderBlock;
    // Both limits are tested before the buffer is made, so a false length of some gigabytes never
    // becomes an allocation.
    if (length > file.Remaining() || length > kMostHeaderBlockBytes) return Result::kBadHeaderBlock;
    MemoryStream block(length);
    block.CopyFrom(file, length);
    if (block.Size() != length) return Result::kBadHeaderBlock;
    // The copy filled the block from its start, and the header record must be parsed from that
    // same first byte.
    block.Seek(0, 0);
    auto header = std::make_unique<ScenarioHeader>();
    // Read as the file is loaded: under its own format version.
    if (!header->Read(block, version, kNationalityCount)) return Result::kBadHeader;

    // Nothing can fail from here on, so a refused file leaves the caller's entry as it was.
    entry.header = std::move(header);
    entry.modules = modules;
    entry.moduleCheck = FirstUnknownModule(modules);
    return Result::kListed;
}
