/*
 * Reads and writes the name records of scene parts, turning names into ids on reading. A linked
 * part handles its own name through the base class first and its parent's second, in both
 * directions.
 */
#include "model/ScenePart.h"

#include "platform/Environment.h"
#include "platform/Stream.h"

std::uint32_t ScenePartNameId(const std::string& name) {
    return gEnvironment != nullptr ? gEnvironment->Resources().NameId(name, true) : 0;
}

bool ScenePart::Read(Stream& stream) {
    std::string name;
    if (!stream.ReadString(name)) return false;
    nameId = ScenePartNameId(name);
    return true;
}

void ScenePart::Write(Stream& stream, const std::string& name) { stream.WriteString(name); }

bool LinkedScenePart::Read(Stream& stream) {
    if (!ScenePart::Read(stream)) return false;
    std::string parent;
    if (!stream.ReadString(parent)) return false;
    // Testing for the empty name first keeps it from being interned as a parent.
    parentId = parent.empty() ? 0 : ScenePartNameId(parent);
    return true;
}

void LinkedScenePart::Write(Stream& stream, const std::string& name, const std::string& parentName) {
    ScenePart::Write(stream, name);
    stream.WriteString(parentName);
}
