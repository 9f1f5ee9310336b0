#include "ai/AiOrder.h"

#include <algorithm>

const AiPosture kAiPostures[kAiPostureCount] = {
    {0, 0.0f, 0, 0.95f, 0.95f},
    {1, 0.0f, 0, 1.2f, 1.6f},
    {2, 0.0f, 0, 1.8f, 2.2f},
    {3, 1000.0f, 0, 3.9f, 3.2f},
    {4, 600.0f, 0, 3.9f, 3.2f},
    {5, 300.0f, 0, 3.9f, 3.2f},
    {6, 150.0f, 0, 3.9f, 3.2f},
    {7, 75.0f, 0, 3.9f, 3.2f},
    {8, 0.0f, 1, 5.5f, 5.5f},
};

const AiSpeed kAiSpeeds[kAiSpeedCount] = {
    {0, 0.1f, 0.3f}, {1, 0.15f, 0.35f}, {2, 0.25f, 0.4f}, {3, 0.4f, 0.4f}, {4, 1.0f, 0.0f},
};

const AiPosture& AiPostureRow(std::int32_t posture) {
    return kAiPostures[std::clamp(posture, 0, kAiPostureCount - 1)];
}

const AiSpeed& AiSpeedRow(std::int32_t speed) { return kAiSpeeds[std::clamp(speed, 0, kAiSpeedCount - 1)]; }

void InitAiOrder(AiOrder& order) {
    const std::int32_t tag = order.tag;
    order = AiOrder{};
    order.tag = tag;
}
