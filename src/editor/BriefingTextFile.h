#pragma once
// A side's six briefing texts as one text file ("txt"): the texts' bytes in
// order, each of the first five followed by the separator CR LF CR LF "^"
// CR LF CR LF. No header and no escape: a caret inside a text splits it
// when the file is read back.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int kBriefingTextSections = 6;
using BriefingTexts = std::array<std::string, kBriefingTextSections>;

// The file's bytes for the texts.
std::string BriefingTextFileBytes(const BriefingTexts& texts);

// The texts a file's bytes hold. Each section takes bytes until a caret;
// bytes below 32 other than TAB, LF and CR are dropped. After the caret
// that ends one of the first five sections, the carets, blanks, TABs, CRs
// and LFs that follow are skipped (so a run of separators and the blank
// lines around it count as one, and sections 2 to 6 never start with white
// space). A caret in the sixth section ends the reading. Sections the bytes
// do not reach are empty.
BriefingTexts ParseBriefingTextFile(const std::uint8_t* bytes, std::size_t size);
