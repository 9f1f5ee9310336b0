// A view's scene passes around the shadow renderer: the call order for each
// shadow mode with and without sky and terrain, and a view drawing world
// objects in the three passes of the real renderer.
#include "app/ui/ScenePasses.h"

#include <GL/gl.h>

#include <array>
#include <string>

#include "app/ui/SceneLayers.h"
#include "app/ui/Widget.h"
#include "gfx/GlHelpers.h"
#include "gfx/ShadowRenderer.h"
#include "model/WorldObject.h"
#include "platform/Environment.h"
#include "support/SceneGlTest.h"

namespace {

// Every double writes its calls into one log, as "name " words.
struct CallLog {
    std::string text;
    void Add(const std::string& call) { text += call + " "; }
};

class RecordingView final : public Widget {
public:
    explicit RecordingView(CallLog& log) : Widget(nullptr, 0, 0, 64, 64, true, false, false), log_(log) {}
    void DrawScene(int pass) override { log_.Add("scene" + std::to_string(pass)); }
    void PrepareScene() override { log_.Add("prepare"); }

private:
    CallLog& log_;
};

class RecordingSky final : public SceneSky {
public:
    explicit RecordingSky(CallLog& log) : log_(log) {}
    void Draw(Camera&) override { log_.Add("sky"); }
    void DrawGroundPlane(Camera&) override { log_.Add("ground"); }
    void DrawHorizonDepth() override { log_.Add("horizon"); }

private:
    CallLog& log_;
};

class RecordingTerrain final : public SceneTerrain {
public:
    explicit RecordingTerrain(CallLog& log) : log_(log) {}
    void Draw() override { log_.Add("terrain"); }
    void DrawOverlay(SceneSky* sky) override { log_.Add(sky != nullptr ? "overlay+sky" : "overlay"); }

private:
    CallLog& log_;
};

class RecordingShadows final : public ShadowPassSteps {
public:
    RecordingShadows(CallLog& log, ShadowRenderer::Target target) : log_(log), target_(target) {}
    ShadowRenderer::Target RenderTarget() const override { return target_; }
    void BeginFrame() override { log_.Add("begin"); }
    void EndDepthPass() override { log_.Add("endDepth"); }
    void BeginShadowedPass() override { log_.Add("beginShadowed"); }
    void EndShadowedPass() override { log_.Add("endShadowed"); }
    void EndFrame() override { log_.Add("end"); }

private:
    CallLog& log_;
    ShadowRenderer::Target target_;
};

class RecordingCamera final : public Camera {
public:
    RecordingCamera(CallLog& log, bool perspective) : log_(log), perspective_(perspective) {}
    void ApplyProjection(bool force) override { log_.Add(force ? "apply!" : "apply"); }
    bool IsPerspective() const override { return perspective_; }

private:
    CallLog& log_;
    bool perspective_;
};

using Target = ShadowRenderer::Target;

class ScenePassesTest : public SceneGlTest {};

TEST_F(ScenePassesTest, PassesRunInTheOrderOfEachShadowMode) {
    struct Case {
        const char* name;
        bool wanted;
        Target target;
        bool sky;
        bool terrain;
        bool perspective;
        const char* calls;
    } cases[] = {
        {"no shadows, nothing else", true, Target::kNone, false, false, true, "apply prepare scene2 scene0 "},
        {"no shadows with sky and terrain", true, Target::kNone, true, true, true,
         "sky ground prepare scene2 terrain overlay+sky scene0 "},
        {"shadows not wanted", false, Target::kFramebuffer, false, true, true,
         "apply prepare scene2 terrain overlay scene0 "},
        {"framebuffer", true, Target::kFramebuffer, false, false, true,
         "apply begin scene1 endDepth prepare beginShadowed scene2 endShadowed end scene0 "},
        {"framebuffer with sky and terrain", true, Target::kFramebuffer, true, true, true,
         "sky ground begin scene1 endDepth prepare beginShadowed scene2 endShadowed terrain end overlay+sky "
         "scene0 "},
        {"pbuffer with terrain", true, Target::kPbuffer, false, true, true,
         "apply begin scene1 endDepth prepare beginShadowed scene2 endShadowed terrain end overlay scene0 "},
        // The copy target draws its depth pass into the back buffer: the sky
        // comes after it.
        {"copy with sky and terrain", true, Target::kCopy, true, true, true,
         "apply ground begin scene1 endDepth sky prepare beginShadowed scene2 endShadowed terrain end "
         "overlay+sky scene0 "},
        {"copy without sky", true, Target::kCopy, false, false, true,
         "apply begin scene1 endDepth prepare beginShadowed scene2 endShadowed end scene0 "},
        // A flat lens shows no sky at all.
        {"orthographic with sky", true, Target::kNone, true, true, false,
         "apply prepare scene2 terrain overlay scene0 "},
        {"orthographic copy with sky", true, Target::kCopy, true, false, false,
         "apply begin scene1 endDepth prepare beginShadowed scene2 endShadowed end scene0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CallLog log;
        RecordingView view(log);
        RecordingSky sky(log);
        RecordingTerrain terrain(log);
        RecordingShadows shadows(log, c.target);
        RecordingCamera lens(log, c.perspective);
        EnableFog(std::array<float, 3>{0.5f, 0.5f, 0.5f}.data(), 0.01f, false);
        DrawScenePasses(view, c.wanted, lens, c.sky ? &sky : nullptr, c.terrain ? &terrain : nullptr, shadows);
        EXPECT_EQ(log.text, c.calls);
        EXPECT_FALSE(gFogEnabled);
        EXPECT_FALSE(glIsEnabled(GL_FOG));
    }
}

// A box-shaped world object that draws itself and notes the shadow pass it
// was drawn in.
class PassObject final : public WorldObject {
public:
    void Draw(float) override {
        passes += std::to_string(gShadowPassMode);
        glBegin(GL_QUADS);
        glVertex3f(-2, -2, 1);
        glVertex3f(2, -2, 1);
        glVertex3f(2, 2, 1);
        glVertex3f(-2, 2, 1);
        glEnd();
    }
    std::string passes;
};

// The view of a battle in miniature: every pass draws the caster, the
// receiver and the final-pass object as a game view would.
class WorldView final : public Widget {
public:
    WorldView() : Widget(nullptr, 0, 0, 64, 64, true, false, false) {}
    void DrawScene(int pass) override {
        if (pass == 1) caster.Draw(1.0f);
        if (pass == 2) {
            caster.Draw(1.0f);
            receiver.Draw(1.0f);
        }
        if (pass == 0) final.Draw(1.0f);
    }
    PassObject caster, receiver, final;
};

TEST_F(ScenePassesTest, AViewDrawsWorldObjectsInTheThreePassesOfTheRenderer) {
    ASSERT_TRUE(Shadows().Create());
    LightWith(0.2f, 0.8f, Vector3(-3000, -6000, 5000));
    const ShadowRenderer::Target target = Shadows().RenderTarget();
    ASSERT_NE(target, Target::kNone);
    WorldView view;
    DrawScenePasses(view, true, camera, nullptr, nullptr);
    EXPECT_EQ(view.caster.passes, "12");
    EXPECT_EQ(view.receiver.passes, "2");
    EXPECT_EQ(view.final.passes, "0");
    EXPECT_EQ(Shadows().PassMode(), 0);

    // Without shadows the same view draws everything once, outside any
    // shadow pass.
    WorldView plain;
    DrawScenePasses(plain, false, camera, nullptr, nullptr);
    EXPECT_EQ(plain.caster.passes, "0");
    EXPECT_EQ(plain.receiver.passes, "0");
    EXPECT_EQ(plain.final.passes, "0");
}

}  // namespace
