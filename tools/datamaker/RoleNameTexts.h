#pragma once
// The soldiers' role names among the "name" lines: each role's text line
// holds the role's own name (the first role naming a line gives its text).
#include <cstdint>
#include <map>
#include <string>

namespace datamaker {

// Adds the role names to the texts by line (a line already holding a text
// keeps it).
void AddRoleNameTexts(std::map<std::int32_t, std::string>& texts);

}  // namespace datamaker
