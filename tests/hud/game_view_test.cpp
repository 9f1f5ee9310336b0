// The game view's flash of explosions: only a fireball in view flashes it,
// by the charge weight weakened beyond 2.5 m from its edge, and a weaker
// flash never lowers a stronger one.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/Camera.h"
#include "hud/GameView.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"

namespace {

TEST(GameViewFlash, AFireballInViewFlashesByWeightAndDistance) {
    OsFakeBackend fake;
    Environment environment{nullptr};
    GameView view(nullptr, 0, 0, 100, 100);
    PerspectiveCamera camera;  // at the origin, looking north

    view.FlashForExplosion(2.0f, Vector3{0.0f, -50.0f, 0.0f}, 1.0f, camera);
    EXPECT_EQ(view.FlashLevel(), 0.0f) << "behind the camera";

    view.FlashForExplosion(0.5f, Vector3{0.0f, 13.5f, 0.0f}, 1.0f, camera);  // 12.5 m from its edge
    EXPECT_NEAR(view.FlashLevel(), 0.5f * std::pow(2.5f / 12.5f, 1.5f), 1e-6f);

    view.FlashForExplosion(0.3f, Vector3{0.0f, 3.0f, 0.0f}, 1.0f, camera);  // within 2.5 m: the weight
    EXPECT_FLOAT_EQ(view.FlashLevel(), 0.3f);
    view.FlashForExplosion(0.1f, Vector3{0.0f, 3.0f, 0.0f}, 1.0f, camera);
    EXPECT_FLOAT_EQ(view.FlashLevel(), 0.3f) << "a weaker flash leaves the stronger";
}

}  // namespace
