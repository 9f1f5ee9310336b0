#pragma once
// The briefing: what each side's player reads before and during a battle,
// per side six texts and three pictures. It is the first record of a game
// file's stored scenario block; the editor keeps one for the scenario it
// edits.
//
// Record layout (little-endian; a string is a u16 length and its bytes):
// side 0's six texts, side 1's six texts, then side 0's three pictures and
// side 1's three, each a u32 byte count (0 for none) and that many bytes of a
// BMP file.
//
// Briefings come from other people's scenarios, so the reader trusts nothing:
// a picture size above the bytes left refuses the record, each picture is
// decoded from its own block (a damaged one becomes the placeholder and
// cannot shift what follows), and a refused record changes nothing.
//
// A game file keeps its briefing inside the stored scenario block: LZ code
// over run-length code over the records, the briefing first. Both decoders
// stop at the expansion cap (platform/Compression.h), so a hostile block
// cannot make the reader hold more than that.
#include <array>
#include <memory>
#include <string>

#include "gfx/Image.h"

class Stream;

class Briefing {
public:
    static constexpr int kTextCount = 6;
    static constexpr int kPictureCount = 3;

    // Text i of both sides is line i of "mission_briefing_defaults" in the
    // current language (empty without an Environment); no pictures.
    Briefing();
    Briefing(const Briefing&) = delete;
    Briefing& operator=(const Briefing&) = delete;

    // Replaces the twelve texts and reads the six pictures; a picture of byte
    // count 0 leaves its slot as it was. False, with nothing changed, when
    // the record is cut short or a picture size is above the bytes left.
    bool Read(Stream& stream);
    void Write(Stream& stream) const;

    // Reads the briefing from the start of a stored scenario block (the
    // whole block, from its start; it is left at its end). False, with
    // nothing changed, when either code is damaged or the record refused.
    bool ReadFromStoredScenario(Stream& stored);
    // The block ReadFromStoredScenario reads: this briefing, then the bytes
    // of what follows it in the scenario (none for null), coded.
    void WriteStoredScenario(Stream& stored, Stream* following) const;

    std::array<std::array<std::string, kTextCount>, 2> texts;
    std::array<std::array<std::unique_ptr<Image>, kPictureCount>, 2> pictures;
};
