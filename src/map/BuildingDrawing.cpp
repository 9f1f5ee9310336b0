// Drawing a building in the scene's passes, with distance levels of detail
// (BuildingDetail.h), back-facing sides skipped, cut-away interiors, roofs,
// floors, the shadow shell, rubble and the falling pieces of a collapse.
//
// Models are placed in world coordinates by the model assembly, so every
// model is drawn at the current view matrix; the building's position is
// passed for the shadow range only.
#include <GL/gl.h>

#include <algorithm>
#include <memory>

#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "gfx/MeshDrawing.h"
#include "gfx/QuadBatch.h"
#include "map/BattleQueries.h"
#include "map/Building.h"
#include "map/BuildingDetail.h"
#include "map/BuildingTables.h"
#include "model/ModelNode.h"
#include "model/TransparentQueue.h"
#include "platform/Environment.h"

namespace {

constexpr int kPreviewStage = 2;
constexpr float kGroundFloorLift = 0.005f;
// The shadow shell: walls from a metre below the base up to nearly the
// height without roof, the roof's edge drawn in toward the centre, and a
// thin ring about the base.
constexpr float kShellFoot = 1.0f;
// A share of the way from each corner to the centre, not a length: 0.3 leaves an opening that the
// closing quad in the middle fills.
constexpr float kShellRoofInset = 0.3f;
constexpr float kShellRingHalfHeight = 0.1f;
constexpr float kShellRingPull = 0.015f;


bool ShadowDepthPass() { return gShadowPassMode == 1; }

int Stage() { return gBattleQueries != nullptr ? gBattleQueries->PhaseStage() : 0; }

bool DrawsShadows() { return gBattleQueries == nullptr || gBattleQueries->DrawsShadows(); }

// Without a camera the eye is the world origin, so callers can measure distances without a null
// check of their own.
Vector3 Eye() {
    const Camera* camera = DrawingViewCamera();
    return camera != nullptr ? camera->eye : Vector3{0.0f, 0.0f, 0.0f};
}

// Both one-draw flags: the node and its children are left out of the next
// draw.
void HideOnce(ModelNode* node) {
    if (node != nullptr) node->skipOwnModelOnce = node->skipChildrenOnce = true;
}

void SetDrawFlag(ModelNode* node, bool drawn) {
    if (node != nullptr) node->drawEnabled = drawn;
}

// Takes only x and y from the point and sets the height apart, so the same footprint corner serves
// for any floor, wall edge or shell level.
BatchVertex Corner(const Vector3& p, float z, float u, float v) {
    BatchVertex vertex;
    vertex.position = Vector3{p.x, p.y, z};
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

Vector3 Toward(const Vector3& from, const Vector3& to, float share) { return from + (to - from) * share; }

// Blacks the lights out for a scope and gives them their colours back.
class LightsBlackedOut {
public:
    // The null pointer doubles as the "off" state: the destructor restores colours only where this
    // object blacked them out. Scopes must not nest, because the inner one would give the lights
    // their colours back while the outer is still open.
    explicit LightsBlackedOut(bool on) : lights_(on && gEnvironment != nullptr ? &gEnvironment->Lights() : nullptr) {
        if (lights_ != nullptr) lights_->BlackOutLights();
    }
    ~LightsBlackedOut() {
        if (lights_ != nullptr) lights_->ReapplyLightColours();
    }
    LightsBlackedOut(const LightsBlackedOut&) = delete;
    LightsBlackedOut& operator=(const LightsBlackedOut&) = delete;

private:
    LightSet* lights_;
};

// Culling off for a scope.
class CullingOff {
public:
    // The mode in force is read before culling is switched off, so the destructor returns to
    // whatever the caller had set.
    CullingOff() : mode_(CurrentCullMode()) { SetCullMode(0); }
    ~CullingOff() { SetCullMode(mode_); }
    CullingOff(const CullingOff&) = delete;
    CullingOff& operator=(const CullingOff&) = delete;

private:
    int mode_;
};

}  // namespace

// The battle's view camera comes first, the environment's current camera second. The result can
// still be null, and callers here check for that.
const Camera* DrawingViewCamera() {
    if (gBattleQueries != nullptr) {
        if (const Camera* camera = gBattleQueries->ViewCamera()) return camera;
    }
    return gEnvironment != nullptr ? gEnvironment->CurrentCamera() : nullptr;
}

float CameraSpeedFactor() {
    const Camera* camera = DrawingViewCamera();
    // A missing camera, or a field of view that is zero, negative or NaN, counts as factor 1.
    // Otherwise a narrower view raises the factor: 38 gives 1, 19 gives 2.
    if (camera == nullptr || !(camera->verticalFov > 0.0f)) return 1.0f;
    return 38.0f / camera->verticalFov;
}

// ---- passes ----

void Building::Draw(float opacity) {
    // One entry point serves all passes, and the global pass flags choose the branch. The tests
    // run in order and each branch returns, so picking wins over the transparent pass, and that
    // over the shadow passes. Rubble leaves here at once; DrawRubbleAndPieces draws what remains
    // of it.
    if (IsRubble()) return;
    if (gPicking) {
        DrawExterior();
        // Picking lays only the ground floor here, with the lights left alone.
        DrawFloors(1.0f, false, true);
        const bool ctrl = gEnvironment != nullptr && gEnvironment->Ctrl();
        if (interiorShown || (ctrl && Stage() == kPreviewStage)) DrawInterior(false);
        return;
    }
    // This has to be tested before the opacity check below: a faded building drawn while
    // gDrawingTransparent is set would otherwise only be queued again.
    if (gDrawingTransparent) {
        DrawFloors(opacity, true, false);
        DrawFacades(opacity);
        return;
    }
    if (gShadowPassMode == 1) {
        DrawExterior();
        DrawShadowShell();
        return;
    }
    if (gShadowPassMode == 2) {
        DrawExterior();
        return;
    }
    if (opacity < 1.0f) {
        QueueTransparentObject(*this, opacity);
        return;
    }
    // DrawInterior and DrawExterior draw the same facade models, each with other nodes hidden. The
    // one-draw flags set for the one must be used up by its own draw before the other sets its
    // flags.
    DrawInterior(true);
    DrawFloors(1.0f, true, false);
    DrawExterior();
}

// A conservative test: false means the box is surely out of view, while true may also be returned
// for a box just outside the frustum. The sphere check comes first because it can spare the eight
// corners and the plane loop.
bool Building::IsInView(Camera& camera) {
    if (!camera.frustumValid) camera.ExtractFrustum();
    if (!outerBox.IntersectsSphere(camera.frustumSphere)) return false;
    Vector3 points[8];
    outerBox.GetCorners(points);
    // The camera's own plane count is capped so that the loop cannot run past the plane array.
    const int planes = std::min(camera.planeCount, static_cast<std::int32_t>(Camera::kMaxPlanes));
    for (int i = 0; i < planes; ++i) {
        const Plane& plane = camera.planes[i];
        // The box is rejected only if all eight corners lie behind the same plane. Corners behind
        // different planes prove nothing, since the box may still reach across the view. A corner
        // exactly on a plane counts as inside.
        bool allOutside = true;
        for (const Vector3& p : points) {
            if (plane.normal.Dot(p) + plane.d >= 0.0f) {
                allOutside = false;
                break;
            }
        }
        if (allOutside) return false;
    }
    return true;
}

// ---- walls ----

void Building::DrawExterior() {
    const Vector3 eye = Eye();
    // With the interior shown and the eye outside the footprint, the walls would hide the rooms,
    // so roof and facades are left out together. The shadow depth pass still needs them, and an
    // eye inside the building keeps its walls.
    const bool leaveWallsOut = interiorShown && !ShadowDepthPass() && !footprintBox.IntersectsPoint(eye);
    if (!leaveWallsOut) DrawFacades(1.0f);
    if (DrawsWallDetails(gPicking, ShadowDepthPass(), ZoomScaledDistance((position - eye).Length()))) {
        DrawWallDetails();
    }
}

// Goes side by side and, within a side, storey by storey, so the facing test is made once for each
// side. Detail is chosen by v, but the bypass of the facing test uses the plain distance d.
void Building::DrawFacades(float opacity) {
    const Vector3 eye = Eye();
    const float d = (position - eye).Length();
    const float v = ZoomScaledDistance(d);
    const bool depthPass = ShadowDepthPass();
    const bool nearDetail = v < (depthPass ? BuildingDetail::kNearDetailInShadowDepth : BuildingDetail::kNearDetail);
    const bool sideExtras = v < BuildingDetail::kSideExtras;
    const std::int32_t mode = FacadeDetailMode(interiorShown, depthPass, v);
    const bool everySide = DrawsEverySide(depthPass, d);
    // The drawEnabled flags outlast a draw, unlike the one-draw flags. Transparent and picking
    // draws do not set them, so there the doors and windows stay as an earlier draw left them.
    const bool setsFlags = !gDrawingTransparent && !gPicking;
    // In this case a side without a facade model still gets a quad, so that a click can hit it.
    const bool pickQuads = gPicking && Stage() == kPreviewStage;

    DrawRoof(true, opacity);

    // The clamp keeps the index valid when the visible count is negative or exceeds the storeys
    // held.
    const std::int32_t visible =
        std::clamp(VisibleStoreyCount(), 0, static_cast<std::int32_t>(storeys.size()));
    for (std::int32_t i = 0; i < 4; ++i) {
        const bool facing = SideFacesEye(sidePlanes[i], eye, everySide);
        for (std::int32_t j = 0; j < visible; ++j) {
            BuildingStorey& storey = storeys[static_cast<std::size_t>(j)];
            BuildingSide& side = storey.sides[i];
            ModelNode* facade = side.facadeModel.get();
            if (facade == nullptr) {
                if (pickQuads) DrawFarQuad(j, i, nullptr);
                continue;
            }
            // Comes before the facing test, so the balcony of a side turned away from the eye is
            // drawn too.
            if (ModelNode* balcony = side.balconyModel.get(); balcony != nullptr && sideExtras) {
                balcony->Draw(&position, opacity);
            }
            const std::int32_t sideMode = SideDetailMode(mode, side.layout);
            // A breached storey keeps its sides that face away, because they can be seen through
            // the hole.
            if (!facing && storey.breached == 0) continue;
            // In building mode 1 an ordinary side gets the quad here and its openings below, while
            // a rubble-hole side has been set back to mode 0 and skips the quad. In mode 2 both
            // get the quad and stop there.
            if (sideMode >= kFacadeQuadAndOpenings) {
                DrawFarQuad(j, i, facade->textureSlots.empty() ? nullptr : &facade->textureSlots[0]);
            }
            if (sideMode > kFacadeQuadAndOpenings) continue;
            // These nodes have draws of their own: the detail node in DrawWallDetails, the inner
            // ones in DrawInterior. They must be hidden before each facade draw, since the flags
            // hold for one draw only.
            for (ModelNode* node : {side.detailNode, side.wallInteriorNode, side.doorInteriorNode,
                                    side.windowInteriorNode}) {
                HideOnce(node);
            }
            if (setsFlags) {
                // An open side loses its door mesh, and an occupied storey its window meshes.
                SetDrawFlag(side.doorNode, !side.open);
                SetDrawFlag(side.windowNode, storey.occupied == 0);
            }
            // The quad stands for the wall itself; its doors and windows
            // are still drawn over it.
            if (sideMode == kFacadeQuadAndOpenings) facade->skipOwnModelOnce = true;
            facade->Draw(&position, opacity);
            if (nearDetail) {
                for (auto& opening : side.openingModels) {
                    if (ModelNode* model = opening.get()) model->Draw(&position, opacity);
                }
            }
        }
    }

    // Storeys whose upper neighbours fell show their broken walls on top.
    if (visible < storeyCount && visible < static_cast<std::int32_t>(storeys.size())) {
        // The index equals the visible count, so this is the lowest storey that no longer stands:
        // with 3 storeys and 2 visible it is storeys[2]. The check above keeps it inside the
        // vector.
        for (BuildingSide& side : storeys[static_cast<std::size_t>(visible)].sides) {
            if (ModelNode* broken = side.rubbleWallModel.get()) broken->Draw(&position, opacity);
        }
    }
}

// Draws the facade models a second time with the wall, doors, windows and inner nodes suppressed,
// which leaves the detail node that DrawFacades hid. There is no facing test here, so sides turned
// away are drawn as well.
void Building::DrawWallDetails() {
    const std::int32_t visible =
        std::clamp(VisibleStoreyCount(), 0, static_cast<std::int32_t>(storeys.size()));
    for (std::int32_t j = 0; j < visible; ++j) {
        for (BuildingSide& side : storeys[static_cast<std::size_t>(j)].sides) {
            ModelNode* facade = side.facadeModel.get();
            if (facade == nullptr || side.detailNode == nullptr) continue;
            // Sides without a facade have no wall to carry details; the breached wall is the one
            // exception.
            if (LayoutHasNoFacade(side.layout) && side.layout != kRubbleHoleLayout) continue;
            facade->skipOwnModelOnce = true;
            for (ModelNode* node : {side.wallInteriorNode, side.doorNode, side.doorInteriorNode, side.windowNode,
                                    side.windowInteriorNode}) {
                HideOnce(node);
            }
            facade->Draw(&position, 1.0f);
        }
    }
}

void Building::DrawFarQuad(std::int32_t storey, std::int32_t side, const TextureRef* texture) {
    // The mask keeps the side within 0 to 3, and the modulo steps below wrap round the four
    // corners.
    const std::int32_t i = side & 3;
    // Both ends move along the neighbouring sides, which sets the quad back into the building,
    // parallel to its wall. For side 0, corner 0 moves toward corner 3 and corner 1 toward corner
    // 2; with neighbouring sides 10 m long that is 0.2 m.
    const Vector3 a = Toward(corners[i], corners[(i + 3) % 4], BuildingDetail::kFarQuadInset);
    const Vector3 b = Toward(corners[(i + 1) % 4], corners[(i + 2) % 4], BuildingDetail::kFarQuadInset);
    const float bottom = corners[0].z + static_cast<float>(storey) * storeyHeight;
    const float top = bottom + storeyHeight;
    BeginQuadBatch();
    // Without a texture a default TextureRef is set, so the quad does not take over the one bound
    // by an earlier batch.
    SetBatchTexture(texture != nullptr ? *texture : TextureRef{}, false);
    DrawBatchQuad(Corner(a, bottom, 0.0f, 0.0f), Corner(b, bottom, 1.0f, 0.0f), Corner(b, top, 1.0f, 1.0f),
                  Corner(a, top, 0.0f, 1.0f));
    EndQuadBatch();
}

// ---- floors, interior and roof ----

void Building::DrawFloors(float opacity, bool blackout, bool groundOnly) {
    const bool eyeOutside = !footprintBox.IntersectsPoint(Eye());
    // With the interior shown and the eye outside, only picking and the transparent pass go on to
    // lay floors.
    if (interiorShown && eyeOutside && !gPicking && !gDrawingTransparent) return;
    const FloorPlan plan = BuildingFloorPlan(damageState, storeyCount, groundOnly, gPicking && interiorShown && eyeOutside);
    // Lives to the end of the function, so the lights are still out when the batch is ended.
    const LightsBlackedOut dark(blackout);

    BeginQuadBatch();
    for (std::int32_t l = 0; l <= plan.topLevel; ++l) {
        const float z = Base() + static_cast<float>(l) * storeyHeight + (l == 0 ? kGroundFloorLift : 0.0f);
        // The ground level stays opaque while the rest fades. At opacity 0.4 with top level 2,
        // level 0 has alpha 1, the floor and ceiling of level 1 have 0.4, and the ceiling of level
        // 2 has 1.
        const float alpha = opacity < 1.0f && l > 0 ? opacity : 1.0f;
        if (plan.Floor(l)) {
            SetBatchMaterial(floorTexture, alpha, alpha < 1.0f);
            DrawBatchQuad(Corner(corners[0], z, 0.0f, 0.0f), Corner(corners[1], z, 1.0f, 0.0f),
                          Corner(corners[2], z, 1.0f, 1.0f), Corner(corners[3], z, 0.0f, 1.0f));
        }
        if (plan.Ceiling(l)) {
            // The top level's ceiling closes the building from below: opaque.
            const float ceilingAlpha = l == plan.topLevel ? 1.0f : alpha;
            SetBatchMaterial(ceilingTexture, ceilingAlpha, ceilingAlpha < 1.0f);
            // The corners run 0, 3, 2, 1, the reverse of the floor's order, which turns the quad
            // to face down. Each corner keeps its own texture coordinates.
            DrawBatchQuad(Corner(corners[0], z, 0.0f, 0.0f), Corner(corners[3], z, 0.0f, 1.0f),
                          Corner(corners[2], z, 1.0f, 1.0f), Corner(corners[1], z, 1.0f, 0.0f));
        }
    }
    EndQuadBatch();
}

void Building::DrawInterior(bool blackout) {
    const Camera* camera = DrawingViewCamera();
    const Vector3 eye = Eye();
    const std::int32_t standing =
        std::clamp(VisibleStoreyCount(), 0, static_cast<std::int32_t>(storeys.size()));

    // Works in two sweeps. The first gathers what the standing storeys show and settles one mode
    // for the building; the second cuts the storeys away by that mode, reusing the openStorey
    // entries of the first.
    InteriorScene scene;
    scene.interiorShown = interiorShown;
    scene.damageState = damageState;
    scene.plainDistance = (position - eye).Length();
    scene.zoomScaledDistance = ZoomScaledDistance(scene.plainDistance);
    const float nearDistance = camera != nullptr ? camera->nearDistance : 0.0f;
    // With speed factor 1, a height of 10 and a near distance of 2 this is 10 + 30 + 3 = 43; a
    // field of view of 19 doubles it to 86.
    scene.cutAwayDistance = CameraSpeedFactor() * (Height(true, false) + BuildingDetail::kCutAwayMargin +
                                                   BuildingDetail::kNearDistanceShare * nearDistance);
    // One entry for each storey up to index kMostStoreys; both loops stop at that bound so as not
    // to run past the array.
    bool openStorey[kMostStoreys + 1] = {};
    for (std::int32_t j = 0; j < standing && j <= kMostStoreys; ++j) {
        const BuildingStorey& storey = storeys[static_cast<std::size_t>(j)];
        for (const BuildingSide& side : storey.sides) {
            if (SideIsDamaged(side.sideExtra, side.layout) || LayoutHasNoFacade(side.layout)) openStorey[j] = true;
        }
        scene.anyBreached = scene.anyBreached || storey.breached != 0;
        scene.anyOccupied = scene.anyOccupied || storey.occupied != 0;
        scene.anyOpenSide = scene.anyOpenSide || openStorey[j];
    }
    const std::int32_t mode = InteriorViewMode(scene);
    if (mode == 0) return;

    // The lights go out whatever the argument says. The blackout argument only decides whether the
    // roof's inside is drawn, which picking leaves out.
    const LightsBlackedOut dark(true);
    if (blackout) DrawRoof(false, 1.0f);
    for (std::int32_t j = 0; j < standing && j <= kMostStoreys; ++j) {
        BuildingStorey& storey = storeys[static_cast<std::size_t>(j)];
        if (!StoreyCutAway(mode, j, standing, damageState, storey.occupied != 0, storey.breached != 0,
                           openStorey[j])) {
            continue;
        }
        for (BuildingSide& side : storey.sides) {
            ModelNode* facade = side.facadeModel.get();
            if (facade == nullptr) continue;
            // The reverse of DrawFacades: the wall itself and its outer nodes are hidden, so the
            // inner wall, door and window nodes remain.
            facade->skipOwnModelOnce = true;
            for (ModelNode* node : {side.detailNode, side.doorNode, side.windowNode}) HideOnce(node);
            // A damaged or breached side loses its inner door, as an occupied storey loses its
            // inner windows. Both flags stay set after this draw.
            SetDrawFlag(side.doorInteriorNode, !SideIsDamaged(side.sideExtra, side.layout));
            SetDrawFlag(side.windowInteriorNode, storey.occupied == 0);
            facade->Draw(&position, 1.0f);
        }
    }
}

void Building::DrawRoof(bool skipOwnMesh, float opacity) {
    // Only states 0 and 1 still have a roof, each with a model and an inner node of its own.
    if (damageState != 0 && damageState != 1) return;
    ModelNode* roof = damageState == 0 ? roofModel.get() : damagedRoofModel.get();
    ModelNode* inside = damageState == 0 ? roofInterior : damagedRoofInterior;
    if (roof == nullptr) return;
    // With skipOwnMesh the roof is drawn without its inside, except in the shadow depth pass,
    // which takes the whole model. Without it only the inside is drawn.
    if (skipOwnMesh) {
        if (!ShadowDepthPass()) HideOnce(inside);
    } else {
        // Without an inner node there is nothing to single out, and going on would draw the outer
        // roof.
        if (inside == nullptr) return;
        roof->DrawOnlyChildOnce(inside);
    }
    const CullingOff culling;
    const bool depthPass = ShadowDepthPass();
    if (depthPass) SetPolygonOffset(gPolygonOffset + 1);
    roof->Draw(&position, opacity);
    if (depthPass) SetPolygonOffset(gPolygonOffset - 1);
}

// ---- shadow shell ----

void Building::DrawShadowShell() {
    const float base = Base();
    // Lies a hundredth of the roof's height above the walls: with 9 m without roof and 12 m with
    // it, 8.91 + 0.12 = 9.03.
    const float top = base + 0.99f * Height(false, false) + 0.01f * Height(true, false);
    const float foot = base - kShellFoot;
    // The midpoint of two opposite corners, at the height of the shell's top so that the inner
    // corners stay level with it.
    const Vector3 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f, top};
    Vector3 inner[4];
    for (int i = 0; i < 4; ++i) inner[i] = Toward(Vector3{corners[i].x, corners[i].y, top}, centre, kShellRoofInset);

    BeginQuadBatch();
    SetBatchTexture(TextureRef{}, false);
    for (int i = 0; i < 4; ++i) {
        const Vector3& a = corners[i];
        const Vector3& b = corners[(i + 1) % 4];
        DrawBatchQuad(Corner(a, foot, 0, 0), Corner(b, foot, 1, 0), Corner(b, top, 1, 1), Corner(a, top, 0, 1));
        // The roof's edge, drawn in toward the centre...
        DrawBatchQuad(Corner(a, top, 0, 0), Corner(b, top, 1, 0), Corner(inner[(i + 1) % 4], top, 1, 1),
                      Corner(inner[i], top, 0, 1));
        // ...and the ring about the base, its ends pulled along the side.
        const Vector3 ra = Toward(a, b, kShellRingPull);
        const Vector3 rb = Toward(b, a, kShellRingPull);
        DrawBatchQuad(Corner(ra, base - kShellRingHalfHeight, 0, 0), Corner(rb, base - kShellRingHalfHeight, 1, 0),
                      Corner(rb, base + kShellRingHalfHeight, 1, 1), Corner(ra, base + kShellRingHalfHeight, 0, 1));
    }
    // The middle of the roof closes the shell.
    DrawBatchQuad(Corner(inner[0], top, 0, 0), Corner(inner[1], top, 1, 0), Corner(inner[2], top, 1, 1),
                  Corner(inner[3], top, 0, 1));
    EndQuadBatch();
}

// ---- rubble and collapse ----

void Building::DrawRubbleAndPieces() {
    // Beyond the range the collapse is not stepped either. Its stored time stands still, and the
    // next draw within range advances the pieces over the whole gap at once.
    if (!(ZoomScaledDistance((position - Eye()).Length()) <= BuildingDetail::kRubbleRange)) return;
    if (collapsePieces != nullptr) StepCollapsePieces();
    const bool shadows = DrawsShadows();
    // With shadows drawn, the broken walls appear in shadow passes 1 and 2 and in picking, and the
    // ordinary pass adds none. Without shadows the ordinary pass has to draw them.
    if (gShadowPassMode == 1 || gShadowPassMode == 2 || !shadows || gPicking) {
        if (!storeys.empty()) {
            for (BuildingSide& side : storeys[0].sides) {
                if (ModelNode* broken = side.rubbleWallModel.get()) broken->Draw(&position, 1.0f);
            }
        }
    }
    // Differs from the test above in leaving out pass 1, so the flat rubble quad is not drawn in
    // the shadow depth pass.
    if (gShadowPassMode == 2 || !shadows || gPicking) {
        const float z = Base() + kGroundFloorLift;
        BeginQuadBatch();
        SetBatchMaterial(rubbleTexture, 1.0f, false);
        DrawBatchQuad(Corner(corners[0], z, 0.0f, 0.0f), Corner(corners[1], z, 1.0f, 0.0f),
                      Corner(corners[2], z, 1.0f, 1.0f), Corner(corners[3], z, 0.0f, 1.0f));
        EndQuadBatch();
    }
}

void Building::StepCollapsePieces() {
    if (collapsePieces == nullptr) return;
    // Without an environment the stored time stands in for the clock, so the pieces are drawn but
    // do not move on.
    const std::uint32_t now = gEnvironment != nullptr ? gEnvironment->GameTime() : collapsePieces->time;
    bool anyActive = false;
    {
        const CullingOff culling;
        for (auto& pieces : collapsePieces->sides) {
            for (auto& piece : pieces) {
                if (piece == nullptr || !piece->IsActive()) continue;
                // Set before the piece advances, so a piece that ends in this step still counts.
                // The release below waits for a call that finds no active piece.
                anyActive = true;
                piece->Advance(collapsePieces->time, now);
                piece->Draw();
            }
        }
    }
    // Follows the loop, since every piece must advance from the same old time, and comes before
    // the reset, after which the pointer is null.
    collapsePieces->time = now;
    if (!anyActive) {
        collapsePieces.reset();
        // The bounds are taken anew once the pieces are gone.
        RefreshBounds();
    }
}
