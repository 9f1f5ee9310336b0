// Name interning and bone levels of the resource manager.
#include "platform/ResourceManager.h"

namespace {

// One counter for the whole program: ids are 1, 2, 3, ... and never reused.
std::uint32_t gLastNameId = 0;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void ResetNameIdCounter() { gLastNameId = 0; }

std::string NormalisedBoneName(const std::string& name) {
    if (name.size() < 5 || name.compare(0, 3, "bip") != 0 || !IsDigit(name[3]) || !IsDigit(name[4])) return name;
    if (name[3] == '0' && name[4] == '1') return name;
    std::string normal = name;
    normal[3] = '0';
    normal[4] = '1';
    return normal;
}

std::uint32_t ResourceManager::NameId(const std::string& name, bool create) {
    if (!create) {
        const auto found = nameIds_.find(name);
        return found == nameIds_.end() ? 0 : found->second;
    }
    const std::string key = NormalisedBoneName(name);
    const auto found = nameIds_.find(key);
    if (found != nameIds_.end()) return found->second;
    const std::uint32_t id = ++gLastNameId;
    nameIds_.emplace(key, id);
    return id;
}

bool ResourceManager::NameOfId(std::uint32_t id, std::string& name) const {
    for (const auto& [text, value] : nameIds_) {
        if (value == id) {
            name = text;
            return true;
        }
    }
    name.clear();
    return false;
}

void ResourceManager::SetBoneLevel(const std::string& name, std::int32_t level, bool keep) {
    if (!keep) boneLevels_.clear();
    boneLevels_.emplace(name, level);
}

std::int32_t ResourceManager::BoneLevelOfId(std::uint32_t id) const {
    std::string name;
    if (!NameOfId(id, name)) return 0;
    const auto found = boneLevels_.find(name);
    return found == boneLevels_.end() ? 0 : found->second;
}
