// The terrain pass: culling on change, each visible patch drawn at its level
// with its texture layers blended in as few passes as the texture units
// allow, the far patches as single quads with the whole-map picture, the
// shadow darkening and the ground marks.
//
// Layer passes by texture units (L the patch's layers, B their blend
// textures, Part of the terrain's preparation in TerrainLayers.cpp):
// - one unit: the base, then per layer a pass that scales the frame by
//   (1 - alpha) and one that adds the layer where colour was removed, through
//   destination alpha (2n - 1 passes);
// - two units: the base, then per layer the layer under its alpha (n passes);
// - four units: pairs of layers mixed by the luminance of a third unit's
//   texture (about n / 2 passes), the cloud shadow on a spare unit.
// The cloud shadow otherwise takes a last pass that multiplies the frame.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "gfx/Camera.h"
#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "gfx/Material.h"
#include "gfx/ShadowRenderer.h"
#include "map/CloudShadowTexture.h"
#include "map/Terrain.h"
#include "map/TerrainNode.h"
#include "map/TerrainPatch.h"
#include "model/OverlayMesh.h"
#include "platform/Environment.h"

namespace {

constexpr float kPatchLodBias = -2.1f;
constexpr float kQuadLodBias = -2.8f;
constexpr std::int32_t kSide = Terrain::kCellsPerBlock;
// More than any level's geometry needs (level 4 stitched on every side
// takes 580).
constexpr std::size_t kMostPatchVertices = 1024;

void ActiveUnit(std::int32_t unit) {
    if (gGlActiveTextureARB != nullptr) gGlActiveTextureARB(static_cast<GLenum>(GL_TEXTURE0 + unit));
}

void ClientUnit(std::int32_t unit) {
    if (gGlClientActiveTextureARB != nullptr) gGlClientActiveTextureARB(static_cast<GLenum>(GL_TEXTURE0 + unit));
}

void LodBias(float bias) {
    if (gHasTextureLodBias) glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, bias);
}

void EnvMode(GLenum mode) { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(mode)); }

// The active unit as one combine stage: RGB by function of up to three
// sources (colours), alpha replaced from alphaSource.
void Combine(GLenum function, GLenum source0, GLenum source1, GLenum source2, GLenum alphaSource) {
    EnvMode(GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, static_cast<GLint>(function));
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, static_cast<GLint>(source0));
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    if (source1 != 0) {
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, static_cast<GLint>(source1));
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    }
    if (source2 != 0) {
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, static_cast<GLint>(source2));
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_COLOR);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, static_cast<GLint>(alphaSource));
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
}

// The previous unit's colour under this unit's texture alpha.
void CombineAlphaOfTexture() { Combine(GL_REPLACE, GL_PREVIOUS, 0, 0, GL_TEXTURE); }

bool SphereInView(const Camera& camera, const Sphere& sphere) {
    return camera.frustumSphere.IntersectsSphere(sphere) && camera.ClassifySphere(sphere) != 0;
}

// Draws one patch's layers; holds what every pass needs.
class LayerPasses {
public:
    explicit LayerPasses(TerrainPatch& patch) : patch_(patch), terrain_(*patch.terrain) {
        const std::size_t listed = std::max<std::size_t>(patch.layers.size(), 1);
        n_ = static_cast<std::int32_t>(std::min(listed, patch.blendTextures.size() + 1));
        if (patch.overview != 0) n_ = 1;
        cloud_ = terrain_.cloudShadow != nullptr && terrain_.cloudShadow->Texture() != 0;
    }

    void Draw() {
        switch (terrain_.textureUnits) {
            case 4:
                FourUnits();
                break;
            case 2:
                TwoUnits();
                break;
            default:
                OneUnit();
                break;
        }
    }

private:
    // Layer i of the list on the active unit (the overview picture for an
    // overview patch), enabled.
    void Layer(std::int32_t unit, std::int32_t i, GLenum mode) {
        EnableTextureUnit(unit);
        ActiveUnit(unit);
        if (patch_.overview != 0) {
            terrain_.BindLayerTexture(-1);
        } else {
            const std::int32_t index = patch_.layers.empty() ? 0 : static_cast<std::int32_t>(patch_.layers[i]);
            terrain_.BindLayerTexture(index);
        }
        EnvMode(mode);
    }

    // Blend texture of list entry i, spanning the patch.
    void Blend(std::int32_t unit, std::int32_t i) {
        EnableTextureUnit(unit);
        ActiveUnit(unit);
        glBindTexture(GL_TEXTURE_2D, patch_.blendTextures[static_cast<std::size_t>(i - 1)]);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glTranslatef(static_cast<float>(-patch_.col), static_cast<float>(-patch_.row), 0.0f);
        glMatrixMode(GL_MODELVIEW);
    }

    bool Cloud(std::int32_t unit) {
        if (!cloud_) return false;
        terrain_.BindCloudShadow(unit);
        EnvMode(GL_MODULATE);
        return true;
    }

    void CloudPass() {
        if (!cloud_) return;
        const bool lit = glIsEnabled(GL_LIGHTING) == GL_TRUE;
        if (lit) glDisable(GL_LIGHTING);
        ActiveUnit(0);
        terrain_.BindCloudShadow(0);
        EnvMode(GL_REPLACE);
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
        patch_.DrawPasses(true, 1);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (lit) glEnable(GL_LIGHTING);
    }

    void OneUnit() {
        Layer(0, 0, GL_MODULATE);
        patch_.DrawPasses(false, 1);
        for (std::int32_t i = 1; i < n_; ++i) {
            Blend(0, i);
            EnvMode(GL_REPLACE);
            glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
            patch_.DrawPasses(true, 1);
            Layer(0, i, GL_MODULATE);
            glBlendFunc(GL_ONE_MINUS_DST_ALPHA, GL_ONE);
            patch_.DrawPasses(true, 1);
        }
        if (cloud_) {
            CloudPass();
        } else if (n_ > 1) {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
    }

    void TwoUnits() {
        Layer(0, 0, GL_MODULATE);
        patch_.DrawPasses(false, 1);
        for (std::int32_t i = 1; i < n_; ++i) {
            Layer(0, i, GL_MODULATE);
            Blend(1, i);
            CombineAlphaOfTexture();
            patch_.DrawPasses(true, 2);
        }
        CloudPass();
    }

    // Units 0 to 2: layer k, layer k + 1 mixed in by the luminance of blend
    // entry k + 1 on unit 2, lit by the primary colour there.
    void MixedPair(std::int32_t k, GLenum firstMode) {
        Layer(0, k, firstMode);
        Layer(1, k + 1, GL_MODULATE);
        Combine(GL_INTERPOLATE, GL_TEXTURE, GL_PREVIOUS, GL_TEXTURE2, GL_TEXTURE);
        Blend(2, k + 1);
        Combine(GL_MODULATE, GL_PRIMARY_COLOR, GL_PREVIOUS, 0, GL_TEXTURE);
    }

    void FourUnits() {
        if (n_ <= 1) {
            Layer(0, 0, GL_MODULATE);
            patch_.DrawPasses(false, Cloud(1) ? 2 : 1);
            return;
        }
        if (n_ <= 3) {
            MixedPair(0, GL_REPLACE);
            patch_.DrawPasses(false, Cloud(3) ? 4 : 3);
            if (n_ == 3) {
                Layer(0, 2, GL_MODULATE);
                const std::int32_t next = Cloud(1) ? 2 : 1;
                Blend(next, 2);
                CombineAlphaOfTexture();
                patch_.DrawPasses(true, next + 1);
            }
            return;
        }
        const bool fogged = gFogEnabled;
        if (fogged) {
            glFogf(GL_FOG_DENSITY, gFogDensity / static_cast<float>(Terrain::FogDivisor(n_, cloud_)));
        }
        MixedPair(0, GL_REPLACE);
        patch_.DrawPasses(false, 3);
        std::int32_t k = 2;
        for (; k + 1 < n_; k += 2) {
            // Entry k mixes layer k + 1 into layer k; entry k + 1 is the
            // pair's alpha over what is drawn.
            Layer(0, k, GL_REPLACE);
            Layer(1, k + 1, GL_MODULATE);
            Combine(GL_INTERPOLATE, GL_TEXTURE, GL_PREVIOUS, GL_TEXTURE2, GL_TEXTURE);
            Blend(2, k);
            Combine(GL_MODULATE, GL_PRIMARY_COLOR, GL_PREVIOUS, 0, GL_TEXTURE);
            Blend(3, k + 1);
            CombineAlphaOfTexture();
            patch_.DrawPasses(true, 4);
        }
        if (k < n_) {
            Layer(0, k, GL_MODULATE);
            Blend(1, k);
            CombineAlphaOfTexture();
            patch_.DrawPasses(true, 2);
        }
        CloudPass();
        if (fogged) glFogf(GL_FOG_DENSITY, gFogDensity);
    }

    TerrainPatch& patch_;
    Terrain& terrain_;
    std::int32_t n_ = 1;
    bool cloud_ = false;
};

}  // namespace

// ---- the pass ----

std::int32_t Terrain::FogDivisor(std::int32_t layers, bool cloud) {
    if (layers < 4) return 1;
    return (layers + 1) / 2 + (cloud ? 1 : 0) + 2;
}

void Terrain::EnableDrawArrays() {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    if (MaterialLightingOn()) glEnableClientState(GL_NORMAL_ARRAY);
}

void Terrain::Draw() {
    culledLastDraw = false;
    if (gEnvironment == nullptr || root == nullptr) return;
    Camera* camera = gEnvironment->CurrentCamera();
    if (camera == nullptr) return;
    ShadowRenderer& shadows = gEnvironment->Shadows();

    // From outside the map the ground may be seen from below its edge.
    const std::int32_t cullMode = CurrentCullMode();
    const bool eyeOutside = borderBlocks == 0 && !Inside(camera->eye.x, camera->eye.y);
    if (eyeOutside) SetCullMode(0);

    if (cloudShadow != nullptr) cloudShadow->Update();
    culledLastDraw = CullPatches(*camera, shadows.ShadowDistanceSquared());

    DrawArrays& a = drawArrays;
    if (a.positions.size() < 3 * kMostPatchVertices) {
        a.positions.assign(3 * kMostPatchVertices, 0.0f);
        a.normals.assign(3 * kMostPatchVertices, 0);
        a.colours.assign(3 * kMostPatchVertices, 255);
        a.texCoords.assign(2 * kMostPatchVertices, 0.0f);
    }
    ActiveUnit(0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glScalef(cell, cell, 1.0f);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    material.Apply(1.0f);
    glVertexPointer(3, GL_FLOAT, 0, a.positions.data());
    glNormalPointer(GL_BYTE, 0, a.normals.data());
    glColorPointer(3, GL_UNSIGNED_BYTE, 0, a.colours.data());
    glEnableClientState(GL_VERTEX_ARRAY);
    if (MaterialLightingOn()) glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnable(GL_COLOR_MATERIAL);
    for (std::int32_t unit = textureUnits - 1; unit >= 0; --unit) {
        ActiveUnit(unit);
        ClientUnit(unit);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, a.texCoords.data());
        LodBias(kPatchLodBias);
    }

    drawArrays.darkPositions.clear();
    DrawPatchTree();

    for (std::int32_t unit = textureUnits - 1; unit >= 1; --unit) {
        ActiveUnit(unit);
        glDisable(GL_TEXTURE_2D);
        EnvMode(GL_MODULATE);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        ClientUnit(unit);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        LodBias(0.0f);
    }
    ActiveUnit(0);
    ClientUnit(0);
    glEnable(GL_TEXTURE_2D);
    EnvMode(GL_MODULATE);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisable(GL_COLOR_MATERIAL);
    DrawDarkening(shadows);
    if (eyeOutside) SetCullMode(cullMode);
    EnableDrawArrays();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();

    DrawSingleQuads();
    DrawGroundMarks(*camera);
}

void Terrain::DrawDarkening(ShadowRenderer& shadows) {
    std::vector<float>& positions = drawArrays.darkPositions;
    if (positions.empty()) return;
    // The shadow's texture generation takes the view alone (the patches draw
    // under a scale by the cell size).
    glPopMatrix();
    glPushMatrix();
    shadows.BeginDarkenPass();
    glMatrixMode(GL_MODELVIEW);
    glScalef(cell, cell, 1.0f);
    // Only positions: every other array is shorter than the list.
    glDisableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(positions.size() / 3));
    glVertexPointer(3, GL_FLOAT, 0, drawArrays.positions.data());
    shadows.EndDarkenPass();
    positions.clear();
}

void Terrain::DrawSingleQuads() {
    ActiveUnit(0);
    LodBias(kQuadLodBias);
    if (!singleQuadList.empty() && overviewTexture != 0) {
        EnvMode(GL_MODULATE);
        glBindTexture(GL_TEXTURE_2D, overviewTexture);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        const float spanX = static_cast<float>(overviewWidth) * overviewSamplesPerTexelX;
        const float spanY = static_cast<float>(overviewHeight) * overviewSamplesPerTexelY;
        const bool cloud = cloudShadow != nullptr && cloudShadow->Texture() != 0 && textureUnits > 3;
        if (cloud) {
            BindCloudShadow(1);
            glMatrixMode(GL_TEXTURE);
            glScalef(spanX / static_cast<float>(kSide), spanY / static_cast<float>(kSide), 1.0f);
            glMatrixMode(GL_MODELVIEW);
            EnvMode(GL_MODULATE);
            ActiveUnit(0);
        }
        // One call for all of them: each quad drawn on its own would cost
        // a draw of its own, and thousands are in view from height.
        DrawArrays& a = drawArrays;
        a.quadPositions.clear();
        a.quadNormals.clear();
        a.quadTexCoords.clear();
        const std::int32_t corners[4][2] = {{0, 0}, {kSide, 0}, {kSide, kSide}, {0, kSide}};
        for (const TerrainPatch* patch : singleQuadList) {
            for (const auto& c : corners) {
                const std::int32_t x = patch->x0 + c[0];
                const std::int32_t y = patch->y0 + c[1];
                std::int8_t n[3];
                NormalAt(x, y, n);
                a.quadNormals.insert(a.quadNormals.end(), n, n + 3);
                a.quadTexCoords.push_back(spanX > 0.0f ? static_cast<float>(x) / spanX : 0.0f);
                a.quadTexCoords.push_back(spanY > 0.0f ? static_cast<float>(y) / spanY : 0.0f);
                a.quadPositions.push_back(static_cast<float>(x) * cell);
                a.quadPositions.push_back(static_cast<float>(y) * cell);
                a.quadPositions.push_back(grid.At(x, y));
            }
        }
        glVertexPointer(3, GL_FLOAT, 0, a.quadPositions.data());
        glNormalPointer(GL_BYTE, 0, a.quadNormals.data());
        ClientUnit(0);
        glTexCoordPointer(2, GL_FLOAT, 0, a.quadTexCoords.data());
        if (cloud) {
            ClientUnit(1);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, 0, a.quadTexCoords.data());
        }
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(a.quadPositions.size() / 3));
        if (cloud) {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            ClientUnit(0);
        }
        if (cloud) {
            DisableTextureUnit(1);
            glMatrixMode(GL_TEXTURE);
            glLoadIdentity();
            glMatrixMode(GL_MODELVIEW);
            EnableTextureUnit(0);
        }
    }
    ActiveUnit(0);
    LodBias(0.0f);
}

void Terrain::DrawGroundMarks(const Camera& camera) {
    ShadowRenderer& shadows = gEnvironment->Shadows();
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    if (depthWrites == GL_TRUE) glDepthMask(GL_FALSE);
    shadows.BeginTerrainShadowUnits();
    for (auto it = patches.rbegin(); it != patches.rend(); ++it) {
        TerrainPatch* patch = *it;
        if (patch == nullptr || patch->decalLists == nullptr || patch->drawn == 0) continue;
        for (const auto& decal : patch->DecalsAt(patch->level)) {
            if (SphereInView(camera, decal->bounds)) decal->Draw(false);
        }
    }
    shadows.EndTerrainShadowUnits();
    SetPolygonOffset(0);
    if (depthWrites == GL_TRUE) glDepthMask(GL_TRUE);
    ActiveUnit(0);
    EnvMode(GL_MODULATE);
}

// ---- one patch ----

void TerrainPatch::NeighbourLevels(std::int32_t out[4]) const {
    const std::int32_t steps[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    for (std::int32_t side = 0; side < 4; ++side) {
        const TerrainPatch* n = terrain->PatchAt(col + steps[side][0], row + steps[side][1]);
        out[side] = n != nullptr ? n->level : kNoNeighbourLevel;
    }
}

void TerrainPatch::PrepareGeometry() {
    Terrain& t = *terrain;
    Terrain::DrawArrays& a = t.drawArrays;
    std::int32_t neighbours[4];
    NeighbourLevels(neighbours);
    BuildPatchGeometry(level, neighbours, a.geometry);
    const std::size_t capacity = a.texCoords.size() / 2;
    const std::size_t count = std::min(a.geometry.vertices.size(), capacity);
    const std::size_t stride = static_cast<std::size_t>(t.samplesX);
    const bool tinted = t.tint.size() >= 3 * static_cast<std::size_t>(t.sampleCount);
    const bool normals = t.normals.size() >= 3 * static_cast<std::size_t>(t.sampleCount);
    for (std::size_t i = 0; i < count; ++i) {
        const PatchVertex v = a.geometry.vertices[i];
        const std::int32_t x = std::min(x0 + v.x, t.samplesX - 1);
        const std::int32_t y = std::min(y0 + v.y, t.samplesY - 1);
        const std::size_t sample = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * stride;
        a.positions[3 * i] = static_cast<float>(x);
        a.positions[3 * i + 1] = static_cast<float>(y);
        a.positions[3 * i + 2] = t.grid.At(x, y);
        for (std::size_t k = 0; k < 3; ++k) {
            a.normals[3 * i + k] = normals ? t.normals[3 * sample + k] : std::int8_t(k == 2 ? 127 : 0);
            a.colours[3 * i + k] = tinted ? t.tint[3 * sample + k] : 255;
        }
        a.texCoords[2 * i] = static_cast<float>(x) / static_cast<float>(kSide);
        a.texCoords[2 * i + 1] = static_cast<float>(y) / static_cast<float>(kSide);
    }
    PatchTriangleIndices(a.geometry, count, a.indices);
}

void TerrainPatch::DrawGeometry() {
    const Terrain::DrawArrays& a = terrain->drawArrays;
    if (a.indices.empty()) return;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(a.indices.size()), GL_UNSIGNED_SHORT, a.indices.data());
}

void TerrainPatch::DrawPasses(bool blend, std::int32_t firstUnitOff) {
    if (blend) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    for (std::int32_t unit = std::max(firstUnitOff, 1); unit < terrain->textureUnits; ++unit) {
        DisableTextureUnit(unit);
    }
    DrawGeometry();
    if (blend) glDisable(GL_BLEND);
}

void TerrainPatch::Draw() {
    drawn = 1;
    Terrain& t = *terrain;
    if (t.drawArrays.texCoords.empty()) return;  // outside the terrain pass
    PrepareGeometry();
    LayerPasses(*this).Draw();
    if (beyondShadowRange != 0 || gEnvironment == nullptr) return;
    if (gEnvironment->Shadows().PassMode() != 2) return;
    // The darkening of every patch is one draw at the end of the pass
    // (Terrain::DrawDarkening): its triangles join the frame's list.
    Terrain::DrawArrays& a = t.drawArrays;
    for (const std::uint16_t i : a.indices) {
        const float* p = &a.positions[3 * static_cast<std::size_t>(i)];
        a.darkPositions.insert(a.darkPositions.end(), p, p + 3);
    }
}
