// A building's models, put together from named pieces of the data: each
// side's facade with its doors, windows, balcony and broken wall, the roofs,
// and the floor and ceiling textures; and where each piece stands.
//
// Missing pieces are normal: a missing model leaves a node without models, a
// missing named node leaves its pointer null, a missing texture draws the
// cache's black picture. Nothing here fails on them.
#include <algorithm>
#include <cmath>

#include "app/AppController.h"
#include "gfx/BoundingVolumeSet.h"
#include "gfx/TextureCache.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/BuildingModelNames.h"
#include "map/BuildingTables.h"
#include "map/BuildingTypes.h"
#include "platform/Environment.h"
#include "platform/ResourceManager.h"

namespace {

constexpr float kDegrees = 0.0174532925f;
constexpr int kBuildingTextureKind = kTextureGeneratedMipmaps;

// Building textures load with the controller's second reduction column
// while the pieces are assembled, the first one again afterwards.
class AssemblyTextureReduction {
public:
    // The destructor sets mode 1 whatever was set before, so these guards do not nest: the end of
    // an inner one would also end the outer one's effect.
    AssemblyTextureReduction() { Set(2); }
    ~AssemblyTextureReduction() { Set(1); }
    // Copying is ruled out because the copy's destructor would switch the mode back too early.
    AssemblyTextureReduction(const AssemblyTextureReduction&) = delete;
    AssemblyTextureReduction& operator=(const AssemblyTextureReduction&) = delete;

private:
    static void Set(std::int32_t mode) {
        if (gAppController != nullptr) gAppController->textureReductionMode = mode;
    }
};

bool HasModel(const std::string& name) {
    return gEnvironment != nullptr && gEnvironment->Resources().HasMdrModel(name);
}

bool HasImage(const std::string& name) { return gEnvironment != nullptr && gEnvironment->Resources().HasImage(name); }

// The node exists even when no model is found under the name, so callers may use the result
// without a null test.
std::unique_ptr<ModelNode> LoadPiece(const std::string& name) {
    auto node = std::make_unique<ModelNode>();
    node->Load(name, true);
    return node;
}

// Texture slot 0 of one node, when there is one.
void TextureNode(ModelNode* node, const std::string& name) {
    if (node != nullptr) node->SetTexture(0, name, kBuildingTextureKind);
}

void ClearTransform(ModelInstance& model) {
    model.hasLocalTransform = false;
    model.localTransform.SetIdentity();
}

// The length of a model's current mesh along its local y axis.
float LengthAlongY(ModelNode& model) {
    const BoundingVolumeSet* bounds = model.ModelBounds();
    if (bounds == nullptr) return 0.0f;
    const float length = bounds->axisBox.ymax - bounds->axisBox.ymin;
    // A missing or empty extent counts as 0, which makes PlaceModels put the openings at the
    // middle of the side.
    return length > 0.0f ? length : 0.0f;
}

}  // namespace

// Turns a model about z (when the angle is not 0) and moves it to the point
// raised by the height; with reset its local transform is cleared first.
void PlaceBuildingModel(ModelInstance& model, const Vector3& point, float angle, float height, bool reset) {
    if (reset) ClearTransform(model);
    // The turn has to come before the move; turning afterwards would swing the model round the
    // origin instead of about its own axis.
    if (angle != 0.0f) {
        AffineMatrix turn;
        turn.SetRotationZ(angle);
        model.ApplyTransform(turn);
    }
    AffineMatrix move;
    move.SetTranslation(point.x, point.y, point.z + height);
    model.ApplyTransform(move);
}

void Building::FreeSideModels(std::int32_t storey, std::int32_t side) {
    if (storey < 0 || storey >= static_cast<std::int32_t>(storeys.size()) || side < 0 || side > 3) return;
    storeys[static_cast<std::size_t>(storey)].sides[side].ClearModels();
}

// Rebuilds all models of one side from its layout and the building's style. False means the side
// was left as it was: bad indices, no valid layout, or a facade model that is missing while force
// is off. The new models are not positioned here; PlaceModels does that.
bool Building::AssembleSide(std::int32_t sideIndex, std::int32_t storey, bool force) {
    if (storey < 0 || storey >= static_cast<std::int32_t>(storeys.size()) || sideIndex < 0 || sideIndex > 3) {
        return false;
    }
    BuildingSide& side = storeys[static_cast<std::size_t>(storey)].sides[sideIndex];
    if (!IsWallLayout(side.layout)) return false;
    const WallLayoutRow& row = kWallLayouts[side.layout];
    // A side without a facade is finished once its models are gone, unless it is a rubble hole,
    // which has a facade model of its own.
    if (row.noFacade != 0 && row.rubbleHole == 0) {
        side.ClearModels();
        return true;
    }
    const std::int32_t length = BuildingSideLength(type, sideIndex);
    const std::string base = std::to_string(length) + "-";
    const std::string facadeName = FacadeModelName(length, side.layout);
    // Tested before anything is cleared, so a missing facade leaves the side's present models
    // standing.
    if (!force && !HasModel(facadeName)) return false;

    side.ClearModels();
    side.facadeModel = LoadPiece(facadeName);
    for (std::int32_t k = 0; k < 5; ++k) {
        const std::int32_t part = row.parts[k].part;
        if (part <= 0 || part >= kWallPartCount || kWallParts[part].detailKind == 0) continue;
        // Opening k belongs to slot k of the layout, and slots without a detail stay null.
        // PlaceModels depends on the matching index to find each opening's position.
        side.openingModels[k] = LoadPiece(DetailModelName(variant, kWallParts[part].detailKind));
    }

    // Stays in force until the function returns, so it covers all the textures set below.
    const AssemblyTextureReduction reduction;
    if (side.balcony != 0) {
        side.balconyModel = LoadPiece(BalconyModelName(length, side.balcony));
        side.balconyModel->SetTextureAll(AppendFacadeStyle("balcony", facadeStyle), -1, kBuildingTextureKind);
    }
    const std::string stem = FacadeTextureStem(facadeStyle);
    const std::string exterior = FacadeExteriorTextureName(facadeStyle, storey, storeyCount);
    const std::string interior = stem + "interior";
    ModelNode& facade = *side.facadeModel;
    // The exterior picture goes on the whole facade first, and the named nodes then replace it on
    // their own parts. The other way round it would cover them again.
    facade.SetTextureAll(exterior, -1, kBuildingTextureKind);
    for (std::unique_ptr<ModelNode>& opening : side.openingModels) {
        if (opening == nullptr) continue;
        int group = -2;
        opening->LoadDefaultTextures(&group, kBuildingTextureKind);
    }
    // The node pointers kept from here on point into facadeModel, so they are valid only as long
    // as that model lives.
    side.wallInteriorNode = facade.FindNode("wall-interior");
    TextureNode(side.wallInteriorNode, interior);
    side.detailNode = facade.FindNode("detail");
    // A rubble hole uses one detail picture shared by all styles.
    TextureNode(side.detailNode, row.rubbleHole != 0 ? std::string("rubblewalldetail") : stem + "detail");
    side.doorNode = facade.FindNode("door");
    if (side.doorNode != nullptr) {
        const std::string door = AppendFacadeStyle("door ", facadeStyle);
        TextureNode(side.doorNode, door);
        // The inside of a door is looked up only when there is a door node, and it takes the same
        // picture as the outside.
        side.doorInteriorNode = facade.FindNode("door-interior");
        TextureNode(side.doorInteriorNode, door);
    }
    side.windowNode = facade.FindNode("window");
    if (side.windowNode != nullptr) {
        std::string window = AppendFacadeStyle(row.longWindows != 0 ? "longwindow " : "window ", facadeStyle);
        // Upper storeys have their own window picture where the data has one.
        if (storey > 0 && HasImage(window + "u")) window += "u";
        TextureNode(side.windowNode, window);
        side.windowInteriorNode = facade.FindNode("window-interior");
        TextureNode(side.windowInteriorNode, window);
    }
    // The broken wall is loaded along with the intact facade, so it is at hand when the storey is
    // damaged. It shares the exterior and interior pictures but takes the rubble detail.
    if (HasBrokenWallModel(storey, storeyCount)) {
        side.rubbleWallModel = LoadPiece(RubbleWallModelName(length));
        ModelNode& wall = *side.rubbleWallModel;
        wall.SetTextureAll(exterior, -1, kBuildingTextureKind);
        TextureNode(wall.FindNode("wall-interior"), interior);
        TextureNode(wall.FindNode("detail"), "rubblewalldetail");
    }
    return true;
}

void Building::RoofFootprint(std::int32_t& a, std::int32_t& b) const { RoofFootprintOf(type, facingOctant, a, b); }

void Building::AssembleRoof() {
    // The old roofs go before the rubble test, so a building that has become rubble ends up with
    // none. The interior pointers point into these models and have to be cleared with them.
    roofModel.reset();
    damagedRoofModel.reset();
    roofInterior = nullptr;
    damagedRoofInterior = nullptr;
    if (IsRubble() || !IsRoofType(roofType)) return;
    const AssemblyTextureReduction reduction;
    std::int32_t a = 0, b = 0;
    RoofFootprint(a, b);
    const std::int32_t model = kRoofTypes[roofType].model;
    // The intact and the damaged roof are both loaded, under names with the same footprint and
    // model number.
    roofModel = LoadPiece(RoofModelName(a, b, model, false));
    damagedRoofModel = LoadPiece(RoofModelName(a, b, model, true));
    ApplyRoofTextures();
}

// Textures the roofs already loaded, without loading the models again. The first style in the
// order that has a picture for this roof is used for both roofs; if none has one, the general
// texture is not set.
void Building::ApplyRoofTextures() {
    if (!IsRoofType(roofType)) return;
    const RoofTypeRow& row = kRoofTypes[roofType];
    // The count is raised to at least 1, as a count of 0 would give an empty order and no style
    // would be tried.
    for (const std::int32_t style : RoofTextureStyleOrder(facadeStyle, std::max(1, FacadeStyleCount()))) {
        const std::string name = RoofTextureName(row.texture, style);
        if (!HasImage(name)) continue;
        if (roofModel != nullptr) roofModel->SetTextureAll(name, -1, kBuildingTextureKind);
        if (damagedRoofModel != nullptr) damagedRoofModel->SetTextureAll(name, -1, kBuildingTextureKind);
        break;
    }
    // Done after the general texture, which would otherwise overwrite the special node's own
    // picture. Only the intact roof gets it.
    if (row.specialNode[0] != '\0' && roofModel != nullptr) {
        if (ModelNode* special = roofModel->FindNode(row.specialNode)) {
            special->SetTextureAll(row.nodeTexture, -2, kBuildingTextureKind);
        }
    }
    roofInterior = roofModel != nullptr ? roofModel->FindNode("roof-interior") : nullptr;
    damagedRoofInterior = damagedRoofModel != nullptr ? damagedRoofModel->FindNode("roof-interior") : nullptr;
}

namespace {

void LoadSurface(TextureRef& ref, const std::string& name) {
    if (gEnvironment == nullptr) return;
    TextureCache& textures = gEnvironment->Textures();
    // The old reference goes back to the cache before the new one is taken, so loading again does
    // not pile up references. Without an environment the reference stays unchanged.
    ref.Release(textures);
    ref.texture = textures.Texture(name, kBuildingTextureKind, kWrapClampToEdge, kWrapClampToEdge, 0.0f,
                                   &ref.alphaMode, &ref.width, &ref.height);
}

}  // namespace

void Building::LoadRubbleTexture() { LoadSurface(rubbleTexture, "ground rubble"); }

void Building::LoadSurfaceTextures() {
    // Rubble has no storeys to show, so it needs just the ground texture, loaded outside the
    // assembly reduction.
    if (IsRubble()) {
        LoadRubbleTexture();
        return;
    }
    {
        // The block ends this guard before AssembleRoof sets up its own.
        const AssemblyTextureReduction reduction;
        LoadSurface(floorTexture, "floor");
        LoadSurface(ceilingTexture, "ceiling");
    }
    AssembleRoof();
}

// Stands every piece of every side at its place. Transforms are cleared first, so this can be run
// again after the building or its models have changed.
void Building::PlaceModels() {
    const bool diagonal = IsBuildingType(type) && kBuildingTypes[type].diagonal != 0;
    for (std::int32_t i = 0; i < 4; ++i) {
        // Pieces stand at the middle of the side. The angle below comes to 270 degrees for side 0,
        // 0 for side 1, 90 for side 2 and 180 for side 3, with 45 more for a diagonal type.
        const Vector3 mid = (corners[i] + corners[(i + 1) % 4]) * 0.5f;
        // Each facade's local +x points out of the building.
        const float angle = (static_cast<float>((i + 3) % 4) * 90.0f + (diagonal ? 45.0f : 0.0f)) * kDegrees;
        for (std::size_t j = 0; j < storeys.size(); ++j) {
            BuildingSide& side = storeys[j].sides[i];
            const float height = static_cast<float>(j) * storeyHeight;
            for (ModelNode* model : {side.facadeModel.get(), side.balconyModel.get(), side.rubbleWallModel.get()}) {
                if (model != nullptr) PlaceBuildingModel(*model, mid, angle, height, true);
            }
            const float length = side.facadeModel != nullptr ? LengthAlongY(*side.facadeModel) : 0.0f;
            const WallLayoutRow* row = IsWallLayout(side.layout) ? &kWallLayouts[side.layout] : nullptr;
            for (std::int32_t k = 0; k < 5; ++k) {
                ModelNode* opening = side.openingModels[k].get();
                if (opening == nullptr || row == nullptr) continue;
                // An opening is first shifted along the wall in the facade's own axes and then
                // turned and moved with it. That is why PlaceBuildingModel is called without
                // reset, which would wipe out the shift. On a wall of length 8 a modelPosition of
                // 0.25 shifts it by 8 x -0.25 = -2.
                ClearTransform(*opening);
                AffineMatrix along;
                along.SetTranslation(0.0f, length * (row->parts[k].modelPosition - 0.5f), 0.0f);
                opening->ApplyTransform(along);
                PlaceBuildingModel(*opening, mid, angle, height, false);
            }
        }
    }
    PlaceRoof();
}

void Building::PlaceRoof() {
    const float top = Height(false, true);
    // Both roofs get the same place, so either can be drawn without moving it.
    for (ModelNode* roof : {roofModel.get(), damagedRoofModel.get()}) {
        if (roof == nullptr) continue;
        ClearTransform(*roof);
        AffineMatrix turn, move;
        // Each octant turns the roof by -45 degrees, so octant 2 gives -90. The turn comes before
        // the move, to keep it about the roof's own origin.
        turn.SetRotationZ(static_cast<float>(facingOctant) * -45.0f * kDegrees);
        roof->ApplyTransform(turn);
        move.SetTranslation(position.x, position.y, top);
        roof->ApplyTransform(move);
    }
}

// ---- facade styles ----

std::int32_t CountFacadeStyles(const ResourceManager& resources) {
    // A style counts when all five wall pictures and all three door and window pictures exist and
    // at least one roof type has a texture for it. Roofs lacking one are covered by
    // ApplyRoofTextures, which tries the other styles.
    const auto complete = [&resources](std::int32_t n) {
        const std::string stem = FacadeTextureStem(n);
        for (const char* part : {"interior", "exterior-bottom", "exterior-middle", "exterior-single", "exterior-top"}) {
            if (!resources.HasImage(stem + part)) return false;
        }
        for (const char* name : {"door ", "window ", "longwindow "}) {
            if (!resources.HasImage(AppendFacadeStyle(name, n))) return false;
        }
        for (const RoofTypeRow& roof : kRoofTypes) {
            if (resources.HasImage(RoofTextureName(roof.texture, n))) return true;
        }
        return false;
    };
    // Styles are numbered from 1 and counting stops at the first incomplete one: with 1, 2 and 4
    // complete the result is 2. The limit of 1000 bounds the loop.
    std::int32_t n = 1;
    while (n <= 1000 && complete(n)) ++n;
    // n is the first number that failed, hence the minus 1. The result is at least 1 even when no
    // style is complete.
    return std::max(1, n - 1);
}
