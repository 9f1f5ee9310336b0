#pragma once
// Fixture for drawing things that fly through a battle (rounds, thrown
// charges) on the headless Mesa context: a battle of the given phase row
// looked at by the scene camera, a white texture, texturing on, and a 2 m
// square body facing the camera with its origin at its bottom middle, to
// give as a model; the ids and the generator are cleared around each test.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "model/RigidMesh.h"
#include "platform/Random.h"
#include "support/SceneGlTest.h"

class FlyingObjectGlTest : public SceneGlTest {
protected:
    explicit FlyingObjectGlTest(std::int32_t phaseRow) : SceneGlTest(128), phaseRow_(phaseRow) {}
    void SetUp() override {
        SceneGlTest::SetUp();
        ClearIdRegistries();
        ResetRandom();
        battle = std::make_unique<Battle>(phaseRow_);
        battle->camera = &camera;
        white = SolidTexture(0xffffffffu);
        glEnable(GL_TEXTURE_2D);
        body.name = "body";
        body.textureName = "body texture";
        body.positions = {-1, 0, 0, 1, 0, 0, 1, 0, 2, -1, 0, 2};
        body.normals = {0, -32767, 0, 0, -32767, 0, 0, -32767, 0, 0, -32767, 0};
        body.texCoords = {0, 0, 1, 0, 1, 1, 0, 1};
        body.indices = {0, 1, 2, 0, 2, 3};
        body.maxVertexIndex = 3;
        body.FitBoundsToPositions();
    }
    void TearDown() override {
        if (body.displayList != 0) glDeleteLists(body.displayList, 1);
        glDisable(GL_TEXTURE_2D);
        battle.reset();
        ClearIdRegistries();
        ResetRandom();
        SceneGlTest::TearDown();
    }
    bool Lit(const Vector3& p) { return RedAt(p) > 80; }

    std::unique_ptr<Battle> battle;
    TextureRef white;
    RigidMesh body;

private:
    std::int32_t phaseRow_;
};
