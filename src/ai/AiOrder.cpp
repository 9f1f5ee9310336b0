#include "ai/AiOrder.h"

void InitAiOrder(AiOrder& order) {
    const std::int32_t tag = order.tag;
    order = AiOrder{};
    order.tag = tag;
}
