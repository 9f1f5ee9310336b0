#pragma once
// The optional content modules (extra nations and forces) that scenarios,
// saved games and network peers may require, and the check of a
// required-modules word against them.
//
// A game file's header and the network hello carry the word: bit 0 is
// module 1, bit 1 module 2; bits 2 and 3 name modules this table does not
// hold (a file or peer that needs one cannot be played here); higher bits
// are not looked at.
#include <array>
#include <cstdint>
#include <string>

struct ContentModule {
    char name[70];     // display name, zero-terminated
    char icon[20];     // icon image name
    char version[6];   // version text
};

// Row 0 stands for the game itself and is empty; rows 1 and 2 are the
// modules, whose icons the main menu and the load screen show.
inline constexpr int kContentModuleRows = 3;
extern const std::array<ContentModule, kContentModuleRows> gContentModules;

// The bits 0 to 3 in that order: -1 at the first set bit without a row (2
// or 3), else 0.
std::int32_t FirstUnknownModule(std::uint32_t word);
// The notice for a value of FirstUnknownModule: for a negative value
// "module warning" line 0, a blank and line 2; empty otherwise.
std::string ModuleWarningText(std::int32_t value);
