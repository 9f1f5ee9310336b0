#include "battle/DebrisBurst.h"

void DebrisBurst::Update(std::uint32_t ms) {
    age_ = ms > lifeMs_ - age_ ? lifeMs_ : age_ + ms;
    if (age_ >= lifeMs_) finished = true;
}
