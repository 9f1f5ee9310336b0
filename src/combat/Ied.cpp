/*
 * Runs an explosive device from being armed to its explosion, along with its saved record, network
 * message, orders and display. The state field drives it: an armed device becomes firing or a dud,
 * and Update turns firing into exploded and creates the explosion. Orders only set the target;
 * Update later looks for a triggerman, checks that his side knows the target and decides whether
 * to fire. A nearby blast skips those checks and sets the firing state directly. Devices read from
 * a record need ResolveIds after ReadSaved, as their target is read but not yet resolved.
 */
#include "combat/Ied.h"

#include <cmath>
#include <memory>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/Combatant.h"
#include "battle/OrderMessage.h"
#include "battle/UnitIdentity.h"
#include "combat/Explosion.h"
#include "combat/IedKinds.h"
#include "combat/LaidObjects.h"
#include "gfx/TextureCache.h"
#include "map/BattleMap.h"
#include "model/MeshResource.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "platform/Stream.h"
#include "platform/StringTable.h"
#include "soldier/Soldier.h"
#include "unit/Nationalities.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/GroundBearing.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypeKinds.h"

Ied::Ied(bool armed) : ForceElement(kIed), IedIdEntry(this) { SetArmed(armed); }

// Takes no id, unlike the other constructors; ReadSaved registers the stored one.
Ied::Ied(FromRecord) : ForceElement(kIed) {}

Ied::Ied(std::int32_t iedKind, std::int32_t side, std::int32_t nation, std::int32_t serviceBranch,
         std::int32_t aiGroup)
    : ForceElement(kIed), IedIdEntry(this) {
    identity.side = side;
    identity.nation = nation;
    identity.serviceBranch = serviceBranch;
    identity.reinforcementGroup = 0;
    identity.aiGroup = static_cast<std::int8_t>(aiGroup);
    // A kind outside the table falls back to 1, since kind is later used to look up sizes and
    // triggers.
    kind = iedKind >= 0 && iedKind < kIedKindCount ? iedKind : 1;
    FinishSetUp(true);
    PlaceNearMapCorner(*this);
}

// Needs kind and identity to be set already: the model and its bounds follow from the kind, and
// the battle assigns the device to an AI group. Without intoList the armed state is not reported
// to the battle.
void Ied::FinishSetUp(bool intoList) {
    if (intoList) SetArmed(state != kExploded);
    // A random phase spreads the devices' checks over the period instead of running them all in
    // the same step.
    updateTimer.StartRandomPhase(kUpdatePeriodMs);
    const IedSizeInfo& size = SizeOf(kind);
    model.Load(std::string("ied-") + size.sizeName, true);
    model.SetTextureAll(std::string("ied-") + size.textureName, -2, kTextureGeneratedMipmaps);
    // The stand-in of a missing model has no size: the device keeps its own.
    if (model.currentModel != nullptr && model.currentModel->bounds.sphere.radius > 0.0f) {
        bounds.radius = model.currentModel->bounds.sphere.radius;
        boundsOffset = model.currentModel->bounds.sphere.centre;
    }
    UpdateBounds();
    if (gBattle != nullptr) gBattle->AssignToAiGroup(this);
}

void IedName(std::int32_t kind, std::string& out) {
    // Kinds count from 1 here and the strings from 0, so kind 1 reads entry 0.
    out = gEnvironment != nullptr ? gEnvironment->Strings().Lookup("ied name", kind - 1) : std::string();
}

void Ied::Describe(std::string& out, bool longForm) const {
    IedName(kind, out);
    if (!longForm || gEnvironment == nullptr) return;
    if (state == kDud) {
        out += ' ';
        out += gEnvironment->Strings().Lookup("ied text", 0);
    } else if (state == kArmed && target.kind != TargetRef::kNone) {
        out += ' ';
        out += gEnvironment->Strings().Lookup("ied text", 1);
    }
}

namespace {

// Messages are in the current layout.
constexpr std::int32_t kMessageVersion = 52;

// Rejects infinities and NaN, which would otherwise spread from the position into the bounds and
// every distance test.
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
    // One, two and five bits fill exactly one byte. ReadSaved takes them in the same order, so a
    // wider field or a new one changes the record; five bits hold stored ids up to 31.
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
    // The identity comes first in the record, so it is read into a local and copied to the device
    // once the rest has proved readable.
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
    // Id 0 stands for a device saved without an id and leaves it unregistered; any other id must
    // be free to claim.
    if (id != 0 && !ied->RegisterStored(ied.get(), id)) return nullptr;
    ied->identity = identity;
    ied->FinishSetUp(false);
    return ied.release();
}

void Ied::ResolveIds() { target.ResolveIds(); }

void Ied::WriteStateMessage(Stream& stream) const {
    const std::int32_t id = Id();
    stream.WriteI16(static_cast<std::int16_t>(id == -1 ? 0 : id));
    // Outside network play the message ends after the id, and ReadStateMessage stops at the same
    // point. Both sides must branch alike or the stream gets out of step.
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
        // With only an id in the message, applying it means reporting the device to the battle as
        // armed; its own fields stay as they are.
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
    // Everything is read and checked before this point, so a bad message changes nothing, and a
    // call without apply still consumes the whole message.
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

const IedSizeInfo& Ied::SizeOf(std::int32_t iedKind) { return IedSizeOf(iedKind); }

bool Ied::AnyKnows(const std::vector<Team*>& teams, const Combatant* object) {
    for (Team* team : teams) {
        if (team->GetContact(object, nullptr)) return true;
    }
    return false;
}

// One living vehicle with a jammer component within kJammerRange is enough.
bool Ied::Jammed() const {
    if (gBattle == nullptr) return false;
    std::vector<Combatant*> near;
    gBattle->CollectTargetsInRadius(position, kJammerRange, 2, 1.0f, 0.0f, near);
    for (Combatant* object : near) {
        if (!object->IsAlive()) continue;
        Vehicle* vehicle = object->AsVehicle();
        if (vehicle != nullptr && vehicle->FindComponentOfClass(VehicleComponentClass::kIedJammer)) return true;
    }
    return false;
}

// Returns true only in the call in which the device explodes. The target checks wait for the
// timer, but the firing state is tested on every call, so a device set off by a blast does not
// wait for its period.
bool Ied::Update() {
    if (state == kArmed && updateTimer.IsDue()) {
        bool fire = false;
        if (target.kind != TargetRef::kNone && gBattle != nullptr) {
            const float reach = SizeOf(kind).triggerRadius;
            std::vector<Team*> teams;
            switch (target.kind) {
                case TargetRef::kVehicle: {
                    Combatant* vehicle = target.GetCombatant();
                    // The distance is tested before the search for a triggerman, so that search is
                    // skipped while the vehicle is out of reach. The search also fills the teams
                    // that AnyKnows asks.
                    if (vehicle != nullptr && (vehicle->Position() - position).Length() <= reach &&
                        FindTriggerman(teams, false)) {
                        fire = AnyKnows(teams, vehicle) && TargetNotApproaching(*vehicle);
                    }
                    break;
                }
                case TargetRef::kUnit: {
                    Vector3 centre;
                    if (target.unit == nullptr || !target.unit->GetCentre(centre)) break;
                    // Reach is measured to the unit's centre, not to its soldiers. After that, a
                    // single soldier who is known and not approaching is enough to fire.
                    if ((centre - position).Length() > reach || !FindTriggerman(teams, false)) break;
                    std::vector<Soldier*> members;
                    target.unit->GetSoldiers(members, false);
                    for (Soldier* soldier : members) {
                        if (AnyKnows(teams, soldier) && TargetNotApproaching(*soldier)) {
                            fire = true;
                            break;
                        }
                    }
                    break;
                }
                case TargetRef::kFireAtWill: {
                    std::vector<Combatant*> near;
                    gBattle->CollectTargetsInRadius(position, reach, identity.side, 0.0f, 1.0f, near);
                    if (near.empty() || !FindTriggerman(teams, false)) break;
                    for (Combatant* object : near) {
                        // Known and not approaching must hold for the same object; one known
                        // target still closing in does not fire the device because another has
                        // passed.
                        if (object->IsAlive() && AnyKnows(teams, object) && TargetNotApproaching(*object)) {
                            fire = true;
                            break;
                        }
                    }
                    break;
                }
                default: break;
            }
        }
        if (fire && IedTriggerOf(kind).jammable) {
            const float u = RandomUniform();
            // A draw below the miss chance gets past any jammer without searching for one. A
            // jammed device stays armed and draws again at its next check.
            if (u >= kJammerMissChance && Jammed()) fire = false;
        }
        // Rolled only once the device is really set off, so waiting or being jammed never makes it
        // a dud. When the roll gives firing, the explosion follows further down in this same call.
        if (fire) RollDud();
        updateTimer.Restart(true);
    }
    if (state != kFiring) return false;
    // Changed before the explosion is made: OnBlast ignores an exploded device, so its own blast
    // cannot set it off again.
    state = kExploded;
    const IedSizeInfo& size = SizeOf(kind);
    Explosion(position, size.totalWeight, size.charge, false, false, 0, 2, 0, 0);
    return true;
}

// Whether sight is needed and how far away the triggerman may be depend on the kind's trigger. The
// teams found go into out, and firstOnly is for callers that need just a yes or no.
bool Ied::FindTriggerman(std::vector<Team*>& out, bool firstOnly) {
    if (gBattle == nullptr) return false;
    const IedTriggerInfo& trigger = IedTriggerOf(kind);
    constexpr std::int32_t kDeviceEyeLevel = 4;
    gBattle->FindTriggermanTeams(identity.side, trigger.needsSight, position, trigger.triggermanRange, firstOnly, out,
                                 kDeviceEyeLevel, true);
    return !out.empty();
}

// Tells only that the device is armed and has a triggerman now; target, jammers and the dud chance
// play no part.
bool Ied::CanBeTriggered() {
    if (state != kArmed) return false;
    std::vector<Team*> teams;
    return FindTriggerman(teams, true);
}

// Holds fire while a target is still closing in, so that the device goes off as it draws level or
// stops. Objects that stand still, or are neither vehicle nor soldier, count as not approaching.
bool Ied::TargetNotApproaching(Combatant& object) const {
    if (!object.IsMoving(true)) return true;
    float heading = 0.0f;
    Vector3 from;
    if (Vehicle* vehicle = object.AsVehicle()) {
        heading = vehicle->Heading(false);
        from = vehicle->position;
    } else if (Soldier* soldier = object.AsSoldier()) {
        heading = soldier->Heading(true);
        from = soldier->position;
    } else {
        return true;
    }
    // Wrapping matters where angles jump: a bearing of 3.0 and a heading of -3.0 differ by 6.0,
    // which wraps to about -0.28, nearly straight at the device. A device 30 degrees off the
    // heading is still being approached, one at 100 degrees is not.
    const float d = WrappedPi(GroundBearing(from, position) - heading);
    constexpr float kBesideAngle = 1.3962634f;  // 80 degrees
    return std::fabs(d) >= kBesideAngle;
}

void Ied::RollDud() {
    const float u = RandomUniform();
    // With a dud chance of 0.1, a draw of 0.05 gives a dud and 0.4 fires.
    state = u < IedTriggerOf(kind).dudChance ? kDud : kFiring;
}

void Ied::OnBlast(const Explosion& explosion) {
    if (state != kArmed && state != kDud) return;
    // Reaches 1.1 times the crater value: a crater of 3 sets off devices closer than 3.3 m, duds
    // included. Only the state changes here; the explosion comes with the device's next Update, so
    // chained blasts do not nest.
    if (0.5f * 2.2f * explosion.crater > (explosion.point - position).Length()) state = kFiring;
}

void Ied::SetAnyTarget() {
    // The order is sent to the host and also applied here, so this machine shows the new target at
    // once.
    if (ForwardsOrdersToHost()) {
        MemoryStream payload(8);
        WriteOrderId(payload, Id());
        ForwardOrder(kIedAnyTargetMessage, payload);
    }
    target = TargetRef{};
    target.kind = TargetRef::kFireAtWill;
}

void Ied::SetTargetUnit(Unit* unit) {
    // Starting from an empty reference clears whatever the previous target left behind.
    target = TargetRef{};
    target.kind = TargetRef::kUnit;
    target.unit = unit;
}

void Ied::SetTargetVehicle(Vehicle* vehicle) { target = TargetRef::ForCombatant(vehicle, TargetRef::kVehicle); }

// Refused in the editor preview, and for a device that is not armed or has no triggerman at the
// moment. A unit takes precedence over a vehicle, and with neither the device fires at will.
// Targets of the local side are refused.
bool Ied::GiveOrder(Unit* unit, Vehicle* vehicle) {
    if (gBattle == nullptr || gBattle->PhaseStage() == kEditorPreviewStage || !CanBeTriggered()) return false;
    BattleHost* host = GetBattleHost();
    const std::int32_t localSide = host != nullptr ? host->LocalSide() : 0;
    if (unit != nullptr && unit->identity.side == localSide) return false;
    if (vehicle != nullptr && vehicle->identity.side == localSide) return false;
    // No message carries a named target to the host: the host would never
    // fire at what this machine's target line showed.
    if ((unit != nullptr || vehicle != nullptr) && ForwardsOrdersToHost()) return false;
    if (unit != nullptr) {
        SetTargetUnit(unit);
    } else if (vehicle != nullptr) {
        SetTargetVehicle(vehicle);
    } else {
        SetAnyTarget();
    }
    return true;
}

// Returns 0 for nothing to show, 1 for a device that fires at will and 2 for a named target. The
// point is written only for 2, and only when out is given.
std::int32_t Ied::TargetMarker(Vector3* out) {
    if (target.kind == TargetRef::kNone || state != kArmed) return 0;
    if (target.kind == TargetRef::kFireAtWill) return 1;
    if (out != nullptr) target.GetAimPoint(*out, true, false, false, nullptr, 2);
    return 2;
}

void Ied::MoveTo(const Vector3& point, bool strict) {
    if (strict) {
        const BattleMap* map = gBattle != nullptr ? gBattle->map : nullptr;
        // The test is written as a negated range so that a NaN coordinate, which fails every
        // comparison, is refused too.
        if (map == nullptr || !(point.x >= 0.0f && point.x < map->width && point.y >= 0.0f && point.y < map->height)) {
            return;
        }
    }
    // The height of the given point is ignored; the device is laid on the ground at x and y.
    position = Vector3{point.x, point.y, LaidGroundHeight(point.x, point.y)};
    UpdateBounds();
}

// ---- showing ----

bool Ied::IsVisible() { return IsLaidObjectVisible(*this, identity.side, triggered != 0); }

void Ied::Draw(float opacity) {
    // Cleared first, so a hidden device does not keep the mark of an earlier frame.
    drawn = false;
    if (!IsVisible()) return;
    DrawLaidObject(*this, model, IsMarkedElement(this), opacity);
}

// Key 0 is answered with true alone and key 1 with the side. A null out still tells whether the
// key is known.
bool Ied::Query(std::int32_t key, std::int32_t* out) {
    if (key == 0) return true;
    if (key != 1) return false;
    if (out != nullptr) *out = identity.side;
    return true;
}

void Ied::OnClick() {
    if (BattleHost* host = GetBattleHost()) host->ClickIed(this);
}

bool Ied::IsSelected() {
    BattleHost* host = GetBattleHost();
    return host != nullptr && host->SelectedElement() == static_cast<ForceElement*>(this);
}
