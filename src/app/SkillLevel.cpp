#include "app/SkillLevel.h"

const SkillLevel kSkillLevels[kSkillLevelCount] = {
    {0, {1, 0, 1, 1, 0, 0, 0, 0}, 0.5f, 1.0f, 90, 1.0f, {0.14f, 0.126f, 0.084f}, 0},
    {1, {1, 0, 1, 1, 0, 0, 0, 0}, 0.5f, 1.0f, 90, 1.0f, {0.14f, 0.126f, 0.084f}, 1},
    {2, {0, 0, 1, 1, 0, 1, 0, 0}, 0.7f, 1.0f, 60, 0.6f, {0.14f, 0.126f, 0.084f}, 1},
    {3, {0, 1, 0, 1, 1, 1, 1, 1}, 1.01f, 0.8f, 30, 0.2f, {0.112f, 0.1008f, 0.084f}, 1},
};

const SkillLevel& SkillLevelRow(std::int32_t level) {
    if (level < 0) level = 0;
    if (level >= kSkillLevelCount) level = kSkillLevelCount - 1;
    return kSkillLevels[level];
}
