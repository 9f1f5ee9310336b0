#pragma once
// The kinds of game file, indexed by the kind byte of a file's header: each
// with its three-letter extension and the lowest format version the load
// screen accepts. Kinds 5 (preferences) and 6 (text) only lend their
// extension; they are not containers.
//
// Header, 33 bytes little-endian: the 16-byte signature, the marker byte 1,
// the kind byte, the i16 format version, the compressed flag, the u32
// required-modules word, the campaign flag, 7 reserved zero bytes.
#include <cstdint>

class FilePath;
class Stream;

struct GameFileKind {
    char extension[4];
    std::int32_t minimumVersion;
    std::int32_t unused;
};

constexpr std::int32_t kGameFileKindCount = 7;
extern const GameFileKind kGameFileKinds[kGameFileKindCount];

constexpr std::int32_t kScenarioKind = 0;
constexpr std::int32_t kSetUpBattleKind = 1;
constexpr std::int32_t kBattleKind = 2;
constexpr std::int32_t kTurnFileKind = 3;
constexpr std::int32_t kCampaignKind = 4;
constexpr std::int32_t kPreferencesKind = 5;
constexpr std::int32_t kTextKind = 6;

// The format version this program writes, and the newest it reads.
constexpr std::int32_t kGameFileVersion = 52;

constexpr std::uint32_t kGameFileSignatureBytes = 16;
constexpr std::uint32_t kGameFileHeaderBytes = 33;
extern const std::uint8_t kGameFileSignature[kGameFileSignatureBytes];

// 0 to 6 for the seven kinds' extensions, 8 for any other path.
std::int32_t FileKindOfPath(const FilePath& path);

// True when the next 16 bytes are the signature (the stream moves past them).
bool ReadFileSignature(Stream& stream);
void WriteFileSignature(Stream& stream);
// The whole 33-byte header (the reserved bytes zero).
void WriteGameFileHeader(Stream& stream, std::int32_t kind, std::int32_t version, bool compressed,
                         std::uint32_t modules, bool campaign);
