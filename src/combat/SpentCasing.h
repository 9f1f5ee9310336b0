#pragma once
// A cartridge case thrown out by a small arm's shot: a small world object
// of the battle's casing pool that falls until it meets the ground, drawn as
// a textured triangular prism and seen only by the side it is shown to. It
// is decoration only: nothing collides with it and it is never saved; once
// on the ground it is finished and the step gives its slot back.
#include <cstdint>

#include "model/WorldObject.h"

class SpentCasing final : public WorldObject {
public:
    // Casing types are the calibres (whole mm) of the rounds; a type outside
    // 1 to this ejects nothing (events carry the type).
    static constexpr std::int32_t kLargestCasingType = 200;
    static bool IsCasingType(std::int32_t type) { return type >= 1 && type <= kLargestCasingType; }

    SpentCasing();
    ~SpentCasing() = default;

    // The prism of a calibre c in mm: above 20 mm drawn as c / (1.2 x
    // sqrt(c / 20)); radius 0.0009 x c, half-length 1.8 x the radius.
    void SetSize(float calibre);
    void SetCasingType(std::int32_t type) { SetSize(static_cast<float>(type)); }
    // Below the ground surface it is finished and moves no more; otherwise
    // it falls (9.8 m/s^2) and the motion pass moves it.
    bool StepMotion(std::uint32_t ms) override;
    // The prism in the battle's casing texture, for its side only.
    void Draw(float opacity) override;

    float radius = 0.0f;
    float halfLength = 0.0f;
    // 0 or 1: only that side sees it; 2 both.
    std::int32_t side = 2;
};
