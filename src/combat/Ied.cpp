#include "combat/Ied.h"

#include "battle/Battle.h"
#include "combat/Explosion.h"

Ied::Ied(bool armed) : ForceElement(kIed), IedIdEntry(this) { SetArmed(armed); }

void Ied::SetArmed(bool armed) {
    if (gBattle != nullptr) gBattle->SetIedArmed(armed, this);
}

const Ied::Size& Ied::SizeOf(std::int32_t iedKind) {
    static constexpr Size kSizes[4] = {
        {21.0f, 3.1f, 3.0f}, {63.0f, 9.4f, 5.0f}, {203.0f, 30.4f, 7.5f}, {250.0f, 105.0f, 11.0f}};
    const std::int32_t size = iedKind >= 1 && iedKind <= 12 ? (iedKind - 1) % 4 : 0;
    return kSizes[size];
}

bool Ied::Update() {
    if (state != kFiring) return false;
    state = kExploded;
    const Size& size = SizeOf(kind);
    Explosion(position, size.totalWeight, size.charge, false, false, 0, 2, 0, 0);
    return true;
}

void Ied::OnBlast(const Explosion& explosion) {
    if (state != kArmed && state != kDud) return;
    if (0.5f * 2.2f * explosion.crater > (explosion.point - position).Length()) state = kFiring;
}

void Ied::MoveTo(const Vector3& point, bool /*check*/) { position = point; }
