#pragma once
// The user's options record, kept in "Preferences.pfc" in the base folder:
// difficulty, play mode, display and sound choices, the per-player view
// toggles, the language, the quick-battle screen's choices and the last port
// typed on the join screen.
//
// File layout (little-endian, 482 bytes as written, every byte field signed):
//   i32 version (written as 2); bytes: skill level, play mode, toggle W, icon
//   level, toggle J, quality level, sound on, detail distance, show flavour
//   objects, multisample, foliage; i16 language code; byte vertical sync;
//   u16 count n (written as 80) and n u16 quick-battle values; bytes: pick
//   mode, high priority, toggle P, 2 - blast shake, skip intro, 0 when the
//   optional overlays are shown (else 1); u32 battle option; i16 join port;
//   byte swap sides; the join address as 4 bytes, first part first; 285
//   reserved zero bytes (files written before the swap byte and the address
//   held zero there, which reads as sides kept and no address).
// The GL start-up reads the record for its multisample flag before anything
// else exists (app/GlContext.h).
#include <cstdint>

class Stream;

class Preferences {
public:
    static constexpr std::int32_t kFileVersion = 2;
    static constexpr std::int32_t kQuickBattleCount = 80;
    static constexpr std::uint32_t kReservedBytes = 285;
    static constexpr std::uint32_t kJoinAddressBytes = 4;
    static constexpr std::uint32_t kFileBytes = 482;
    static constexpr std::uint32_t kMultisampleOffset = 13;

    // The defaults (pick mode as a stored 0 reads on the recorded GL vendor).
    Preferences();

    // Reads the file layout from the stream's position, upgrading older
    // versions; applies the record when apply is set. A record cut short
    // before its join port changes nothing and answers false.
    bool Read(Stream& stream, bool apply);
    // Writes the current layout: always version 2, 80 quick-battle values,
    // 482 bytes. The sound byte is soundOn: whoever writes the record on
    // exit first stores the sound device's state there.
    void Write(Stream& stream) const;
    // Puts the record into effect: sound device on or off, the terrain's
    // detail factor, the process priority, the swap interval.
    void Apply();

    // The pick mode that a stored value gives on the GL vendor recorded at
    // start-up: 2 unless the vendor is ATI; on ATI a stored 0 becomes 1.
    static std::int32_t PickModeFromStored(std::int32_t stored);

    std::int32_t skillLevel = 3;      // 0 to 3
    std::int32_t playMode = 0;        // 0 to 2 one machine, 3 e-mail, 4 network
    bool toggleW = true;
    std::int32_t iconLevel = 2;       // 0 to 2
    bool toggleJ = true;
    bool showFlavorObjects = true;
    // Off: trees are drawn without their leaves and impostors.
    bool foliage = true;
    bool toggleP = false;
    bool showOptionalOverlays = true;
    bool verticalSync = false;
    std::int32_t qualityLevel = 2;    // 0 to 6
    std::int32_t detailDistance = 3;  // 0 to 5
    bool multisample = false;
    bool highPriority = false;
    std::int32_t pickMode = 2;        // 1 or 2
    bool soundOn = true;
    bool skipIntro = false;
    std::int32_t blastShake = 2;      // 0 to 2
    std::int16_t languageCode = 0x4500;  // "E"
    std::int32_t quickBattle[kQuickBattleCount] = {};
    std::uint32_t battleOption = 0;
    // The last host typed on the join screen: the port (stored as 16 bits,
    // read as unsigned; 0 nothing stored) and the address, first part first.
    std::int16_t joinPort = 0;
    std::uint8_t joinAddress[kJoinAddressBytes] = {};
    // A battle started from a scenario gives each side the other's set-up
    // zone (and computer plans and support targets).
    bool swapSides = false;
};
