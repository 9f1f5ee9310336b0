#pragma once
// The item records of the battle's weapon-object list: each item's record
// begins with its type byte, which names the class (Item::TypeByte), and
// ReadItem builds the right object from it. Soldiers and vehicles name
// their items by id; the items themselves are stored once, in that list.
//
// The records come from other players' files: an unknown type byte or a
// record its class refuses yields null, with nothing registered or listed
// (a refused record refuses the battle section).
#include <cstdint>
#include <memory>

class Item;
class Stream;

// The smallest item record: the type byte and an equipment body.
inline constexpr std::uint32_t kSmallestItemRecordBytes = 7;

// Reads the type byte and the record after it, as a file of fileVersion
// stores it (only a mount's identity and combatant parts follow the
// version). A type byte of 8 or more consumes only itself.
std::unique_ptr<Item> ReadItem(Stream& stream, std::int32_t fileVersion);
