#pragma once
// The black smoke that rises from a burning vehicle: an effect puff of the
// black smoke texture row that lives 30 s, grows from 0.15 m to about 12 m,
// fades from full to nothing and wanders by a degree every 600 ms while it
// rises, faster as it grows. While the battle records events it is posted
// (event 67) with its position, velocity and opacity scale.
#include <cstdint>

#include "combat/EffectPuff.h"

class SmokeColumn final : public EffectPuff {
public:
    static constexpr std::int32_t kTextureKind = 6;
    static constexpr std::int32_t kLifeMs = 30000;

    // A column at position moving at velocity (none: straight up at 1 m/s).
    SmokeColumn(const Vector3& position, const Vector3* velocity, float opacityScale);
    // A column made from a record (ReadEffectPuff): not filed in the
    // battle's list and not posted.
    struct FromRecord {};
    SmokeColumn(FromRecord, const Vector3& position, const Vector3& velocity, float opacityScale);
    ~SmokeColumn() override = default;

    // The step's animation: the drift with the wind (at 0.4), UpdateLook,
    // and the velocity turned and scaled to 0.6 x size.
    bool OnAdvance(std::int32_t ms) override;
    // Size (half width and height, bounds) and intensity by age.
    void UpdateLook() override;

    // Its size (m) and intensity (before the opacity scale) at an age in ms.
    static float SizeAt(float ageMs);
    static float IntensityAt(float ageMs);

protected:
    std::uint8_t RecordType() const override { return 0; }

private:
    SmokeColumn(const Vector3& position, const Vector3* velocity, float opacityScale, Filing filing);
};
