#pragma once
// The named parts that skeleton bones and keyframe tracks are made of. A
// part is known by the interned id of its name (ResourceManager::NameId,
// creating the id when the name is new), so bone names of the form "bip"
// and two digits share the "bip01" ids of every skeleton. A linked part also
// names its parent part (0 for none).
//
// Record: the name as a string (u16 length + bytes); a linked part follows
// it with its parent's name (empty for none).
#include <cstdint>
#include <string>

class Stream;

class ScenePart {
public:
    ScenePart() = default;
    virtual ~ScenePart() = default;

    // Reads the name and interns it (through the Environment's resources; 0
    // without an Environment). False when the stream ends first.
    virtual bool Read(Stream& stream);
    // The record of a part of that name.
    static void Write(Stream& stream, const std::string& name);

    std::uint32_t nameId = 0;
};

class LinkedScenePart : public ScenePart {
public:
    // The name, then the parent's name (empty: parentId 0).
    bool Read(Stream& stream) override;
    static void Write(Stream& stream, const std::string& name, const std::string& parentName);

    std::uint32_t parentId = 0;
};

// The interned id of a part name, created when new; 0 without an
// Environment.
std::uint32_t ScenePartNameId(const std::string& name);
