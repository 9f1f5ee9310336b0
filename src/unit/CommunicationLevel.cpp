/*
 * Holds the level table and clamps look-ups into it. Rows are found by position, so each must
 * stand at its level's index.
 */
#include "unit/CommunicationLevel.h"

const std::array<CommunicationLevel, kCommunicationLevelCount> kCommunicationLevels = {{
    {0, 1.0f, {0, 0}},
    {1, 0.9f, {1, 0}},
    {2, 0.85f, {2, 0}},
    {3, 0.7f, {2, 1}},
    {4, 0.6f, {2, 3}},
}};

const CommunicationLevel& CommunicationLevelRow(std::int32_t level) {
    if (level < 0) level = 0;
    if (level >= kCommunicationLevelCount) level = kCommunicationLevelCount - 1;
    return kCommunicationLevels[static_cast<std::size_t>(level)];
}
