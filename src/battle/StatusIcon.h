#pragma once
// The small billboard that rises over a soldier who falls or routs. It is
// taken from the battle's status-icon pool and kept in its status-icon list;
// each simulation step fades it in and out by its age and keeps it over the
// object it marks, and once its time is up it is finished and goes back to
// the pool.
#include <cstdint>

#include "model/Sprite.h"

class Terrain;

struct StatusIconKind {
    // Stretches the hold and the fade-out: the age is divided by it once the
    // fade-in is over.
    float timeScale;
    float size;
    float heightOffset;
    const char* name;
};
// Row 0 the casualty icon, row 1 the rout icon.
inline constexpr StatusIconKind kStatusIconKinds[] = {
    {1.0f, 1.2f, 0.0f, "casualty"},
    {5.0f, 2.0f, 0.8f, "rout"},
};
inline constexpr std::int32_t kStatusIconKindCount = 2;

// The opacity of an icon of the time scale at the age (game ms): 0 up to
// 1.6 s, rising to 1 at 3.8 s, then on the scaled age (age / time scale, cut
// to whole ms) 1 up to 6.8 s, falling to 0 at 9 s; past that 0 and finished.
float StatusIconOpacity(std::uint32_t age, float timeScale, bool& finished);

class StatusIcon final : public Sprite {
public:
    StatusIcon();
    ~StatusIcon() = default;

    // One step's fade and placement at the game time: the opacity from the
    // age, then x and y those of the marked object (where it stands when it
    // has none), z the ground there (0 without ground) plus the icon's own
    // height; the bounds follow.
    void FadeAndPlace(std::uint32_t now, const Terrain* ground);
    // The sprite at the given opacity times its own; nothing while that is
    // not above 0.
    void Draw(float opacity) override;

    float opacity = 0.0f;
    // Height of the centre above the ground under the marked object.
    float height = 0.0f;
    // Row of kStatusIconKinds.
    std::int32_t kind = 0;
    // The world object it stands over, or null.
    const WorldObject* over = nullptr;
};
