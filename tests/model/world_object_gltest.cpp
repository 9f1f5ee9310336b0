// The camera world objects test against: the light camera during the
// shadow depth pass, the main camera otherwise.
#include <GL/gl.h>

#include "gfx/ShadowRenderer.h"
#include "model/WorldObject.h"
#include "platform/Environment.h"
#include "support/SceneGlTest.h"

namespace {

class ActiveCameraTest : public SceneGlTest {};

}  // namespace

TEST_F(ActiveCameraTest, LightCameraOnlyInTheDepthPass) {
    environment->SetCurrentCamera(&camera);
    ASSERT_TRUE(Shadows().Create());
    EXPECT_EQ(WorldObject::ActiveCamera(), &camera);
    LightWith(0.2f, 0.8f, Vector3(-3000, -6000, 5000));
    Shadows().BeginFrame();
    ASSERT_EQ(Shadows().PassMode(), 1);
    EXPECT_EQ(WorldObject::ActiveCamera(), &Shadows().LightCamera());
    Shadows().EndDepthPass();
    EXPECT_EQ(WorldObject::ActiveCamera(), &camera);
    Shadows().EndFrame();
}
