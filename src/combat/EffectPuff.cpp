/*
 * Builds the smoke and dust puffs of the battle, decides which sight tests they count in, steers
 * them with the wind, and turns them into saved records and back. A filed puff goes straight into
 * the battle's smokeEffects list with DeleteParticleEffect as its deleter, while a puff read from
 * a record is left for the caller to file. WriteRecord and ReadEffectPuff must keep the same
 * fields in the same order, since nothing in the record marks where a field begins. The
 * constructor, the daylight and the wind steering also work without a battle and then use fixed
 * fallback values.
 */
#include "combat/EffectPuff.h"

#include <algorithm>

#include "battle/Battle.h"
#include "combat/ParticleEffects.h"
#include "combat/SmokeColumn.h"
#include "combat/SmokeEffect.h"
#include "model/FiniteFloatRecords.h"
#include "platform/Stream.h"

namespace {

constexpr float kStartSize = 0.01f;
constexpr std::int32_t kScreenAligned = 0;
constexpr float kWindShare = 0.7f;
constexpr std::int32_t kDriftPartMs = 100;
constexpr float kDriftRateScale = 0.000004f;
// The longest life or delay a record may give (about three days) and the
// latest creation time (about six): far beyond any battle, and short enough
// that the puff's times never overflow.
constexpr std::int32_t kMostRecordMs = 1 << 28;
// Creation, delay and life at their limits add up to 2^29 + 2^28 + 2^28 = 2^30 ms, half of the
// 2^31 at which a signed 32-bit time overflows.
constexpr std::int32_t kLatestRecordCreation = 1 << 29;
constexpr std::uint8_t kSmokeColumnRecord = 0;

// Which sight kind a smoke test counts: test 3 every puff, test 2 sight kind
// 1, any other test sight kind 0.
bool TestCounts(std::int32_t testKind, std::int32_t sightKind) {
    if (testKind == 3) return true;
    if (testKind == 2) return sightKind == 1;
    return sightKind == 0;
}

}  // namespace

EffectPuff::EffectPuff(const Vector3& where, std::int32_t kind, std::int32_t lifeMs, float opacity, bool obscures,
                       std::int32_t sight, float drag, float fall, std::int32_t delayMs, Filing filing)
    // The battle's effect textures come with its images; until then a puff
    // has no frames (it obscures and is saved, it draws nothing).
    : PuffSprite(kScreenAligned, kStartSize, kStartSize, gBattle != nullptr ? gBattle->EffectFrames(kind) : nullptr, false, lifeMs, 0.0f, drag, fall, delayMs),
      opacityScale(opacity),
      textureKind(kind),
      sightKind(sight),
      obscuresSight(obscures) {
    position = where;
    previousPosition = where;
    UpdateBounds();
    ApplyDaylight();
    // From here on the list owns the puff, so a filed puff must come from new and its maker must
    // not delete it.
    if (filing == Filing::kFiled && gBattle != nullptr) gBattle->lists.smokeEffects.Append(this, &DeleteParticleEffect);
}

bool EffectPuff::ObscuresSightAt(std::uint32_t now, std::int32_t testKind) const {
    return obscuresSight && AliveAt(now) && TestCounts(testKind, sightKind);
}

void EffectPuff::ApplyDaylight() {
    const float daylight = gBattle != nullptr ? gBattle->DaylightLevel() : 1.0f;
    // The 0.2 floor keeps smoke from turning fully black: daylight 0 gives 0.2, 0.5 gives 0.6, and
    // 1, also used without a battle, gives 1.
    SetBrightness(daylight * 0.8f + 0.2f);
}

void EffectPuff::DriftWithWind(std::int32_t ms, float rate) {
    const Vector3 wind = gBattle != nullptr ? gBattle->windVelocity : Vector3{0.0f, 0.0f, 0.0f};
    const Vector3 target = wind * kWindShare;
    // Each part closes the share f of the gap that is left, so the parts compound: 250 ms at rate
    // 1000 runs as 100, 100 and 50 ms with f 0.4, 0.4 and 0.2, leaving 0.6 x 0.6 x 0.8 = 0.288 of
    // the gap. The clamp lets a large rate land on the target but not overshoot it. With ms at 0
    // or below the velocity stays as it is.
    for (; ms > 0; ms -= kDriftPartMs) {
        const float f = std::clamp(static_cast<float>(std::min(kDriftPartMs, ms)) * rate * kDriftRateScale, 0.0f, 1.0f);
        velocity += (target - velocity) * f;
    }
}

// ---- saved record ----

void EffectPuff::WriteRecord(Stream& stream) const {
    stream.WriteU8(RecordType());
    stream.WriteI32(lifeEnd - lifeStart);
    stream.WriteI32(createdTime);
    stream.WriteI32(lifeStart - createdTime);
    stream.WriteFloat(drag / kDragScale);
    stream.WriteFloat(fallRate / kFallScale);
    stream.WriteU8(static_cast<std::uint8_t>(sightKind));
    stream.WriteU8(static_cast<std::uint8_t>(textureKind));
    stream.WriteFloat(opacityScale);
    WriteRecordVector(stream, position);
    WriteRecordVector(stream, velocity);
    // Written without a version test, so the record must be read with a fileVersion of at least
    // kObscuresVersion; otherwise the reader would take this byte for the start of the next field.
    stream.WriteU8(obscuresSight ? 1 : 0);
    WriteKindFields(stream);
}

EffectPuff* ReadEffectPuff(Stream& stream, std::int32_t fileVersion) {
    std::uint8_t type = 0;
    std::int32_t lifeMs = 0;
    std::int32_t created = 0;
    std::int32_t delayMs = 0;
    // Read only to move past their eight bytes and to refuse values that are not finite; neither
    // constructor below takes them.
    float dragAndFall[2];
    std::uint8_t sight = 0;
    std::uint8_t texture = 0;
    float opacity = 0.0f;
    Vector3 at;
    Vector3 v;
    if (!stream.ReadU8(type) || !stream.ReadI32(lifeMs) || !stream.ReadI32(created) || !stream.ReadI32(delayMs) ||
        !ReadFiniteFloats(stream, dragAndFall, 2) || !stream.ReadU8(sight) || !stream.ReadU8(texture) ||
        !ReadFiniteFloat(stream, opacity) || !ReadFiniteVector(stream, at) || !ReadFiniteVector(stream, v)) {
        return nullptr;
    }
    if (lifeMs < 0 || lifeMs > kMostRecordMs || delayMs < 0 || delayMs > kMostRecordMs || created < 0 ||
        created > kLatestRecordCreation || texture >= Battle::kEffectTextureCount) {
        return nullptr;
    }
    std::uint8_t obscures = 1;
    if (fileVersion >= EffectPuff::kObscuresVersion && !stream.ReadU8(obscures)) return nullptr;

    // Each branch reaches new only after the last field of its kind has been read and checked, so
    // a refused record leaves nothing to free.
    EffectPuff* puff = nullptr;
    if (type == kSmokeColumnRecord) {
        puff = new SmokeColumn(SmokeColumn::FromRecord{}, at, v, opacity);
    } else {
        float growth = 0.0f;
        std::uint8_t drift = 0;
        std::uint8_t side = SmokeEffect::kBothSides;
        // For an older file the side is not read and keeps kBothSides, which passes the range
        // test.
        if (!ReadFiniteFloat(stream, growth) || !stream.ReadU8(drift) ||
            (fileVersion >= EffectPuff::kVisibleSideVersion && !stream.ReadU8(side)) || side > SmokeEffect::kBothSides) {
            return nullptr;
        }
        auto* smoke = new SmokeEffect(SmokeEffect::FromRecord{}, at, texture, lifeMs, growth, drift, v, opacity,
                                      obscures != 0, sight, delayMs);
        smoke->visibleSide = side;
        puff = smoke;
    }
    // The saved creation time goes in before UpdateLook, so that size and intensity fit the puff's
    // age in the battle and not the moment of loading.
    puff->SetTimestamp(created);
    puff->UpdateLook();
    return puff;
}
