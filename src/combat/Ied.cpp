#include "combat/Ied.h"

#include <cmath>
#include <memory>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/OrderMessage.h"
#include "battle/UnitIdentity.h"
#include "combat/Explosion.h"
#include "combat/IedKinds.h"
#include "platform/MemoryStream.h"
#include "platform/Stream.h"
#include "unit/Nationalities.h"

Ied::Ied(bool armed) : ForceElement(kIed), IedIdEntry(this) { SetArmed(armed); }

Ied::Ied(FromRecord) : ForceElement(kIed) {}

namespace {

// Messages are in the current layout.
constexpr std::int32_t kMessageVersion = 52;

bool ReadFinitePoint(Stream& stream, Vector3& point) {
    return stream.ReadFloat(point.x) && stream.ReadFloat(point.y) && stream.ReadFloat(point.z) &&
           std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

// The targets a device can wait for.
bool IsIedTarget(std::int32_t kind) {
    return kind == TargetRef::kNone || kind == TargetRef::kFireAtWill || kind == TargetRef::kUnit ||
           kind == TargetRef::kVehicle;
}

}  // namespace

void Ied::Write(Stream& stream) const {
    ForceElement::Write(stream);
    WorldObject::WriteState(stream);
    stream.WriteBits(triggered != 0 ? 1u : 0u, 1);
    stream.WriteBits(static_cast<std::uint32_t>(state), 2);
    stream.WriteBits(static_cast<std::uint32_t>(IedKindId(kind)), 5);
    stream.FlushBits();
    const std::int32_t id = Id();
    stream.WriteI16(static_cast<std::int16_t>(id == -1 ? 0 : id));
    target.Write(stream);
}

Ied* Ied::ReadSaved(Stream& stream, std::int32_t fileVersion) {
    UnitIdentity identity;
    if (!identity.Read(stream, fileVersion, kNationalityCount)) return nullptr;
    std::unique_ptr<Ied> ied(new Ied(FromRecord{}));
    if (!ied->WorldObject::ReadState(stream) || !stream.LoadBits(1)) return nullptr;
    ied->triggered = static_cast<std::int32_t>(stream.ReadBits(1));
    ied->state = static_cast<std::int32_t>(stream.ReadBits(2));
    ied->kind = IedKindFromId(static_cast<std::int32_t>(stream.ReadBits(5)));
    std::int16_t id = 0;
    if (!stream.ReadI16(id) || !ied->target.Read(stream, fileVersion) || !IsIedTarget(ied->target.kind)) {
        return nullptr;
    }
    if (id != 0 && !ied->RegisterStored(ied.get(), id)) return nullptr;
    ied->identity = identity;
    return ied.release();
}

void Ied::ResolveIds() { target.ResolveIds(); }

void Ied::WriteStateMessage(Stream& stream) const {
    const std::int32_t id = Id();
    stream.WriteI16(static_cast<std::int16_t>(id == -1 ? 0 : id));
    if (!InNetworkPlay()) return;
    stream.WriteBits(triggered != 0 ? 1u : 0u, 1);
    stream.WriteBits(static_cast<std::uint32_t>(state), 2);
    stream.FlushBits();
    stream.WriteFloat(position.x);
    stream.WriteFloat(position.y);
    stream.WriteFloat(position.z);
    target.Write(stream);
}

bool Ied::ReadStateMessage(Stream& stream, bool apply) {
    std::int16_t id = 0;
    if (!stream.ReadI16(id)) return false;
    Ied* ied = FindIedById(id);
    if (ied == nullptr) return false;
    if (!InNetworkPlay()) {
        if (apply && gBattle != nullptr) gBattle->SetIedArmed(true, ied);
        return true;
    }
    if (!stream.LoadBits(1)) return false;
    const std::int32_t known = static_cast<std::int32_t>(stream.ReadBits(1));
    const std::int32_t state = static_cast<std::int32_t>(stream.ReadBits(2));
    Vector3 at;
    TargetRef target;
    if (!ReadFinitePoint(stream, at) || !target.Read(stream, kMessageVersion) || !IsIedTarget(target.kind)) {
        return false;
    }
    if (!apply) return true;
    target.ResolveIds();
    ied->triggered = known;
    ied->state = state;
    ied->position = at;
    ied->target = target;
    ied->UpdateBounds();
    return true;
}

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

void Ied::SetAnyTarget() {
    if (ForwardsOrdersToHost()) {
        MemoryStream payload(8);
        WriteOrderId(payload, Id());
        ForwardOrder(kIedAnyTargetMessage, payload);
    }
    target = TargetRef{};
    target.kind = TargetRef::kFireAtWill;
}

void Ied::MoveTo(const Vector3& point, bool /*check*/) { position = point; }
