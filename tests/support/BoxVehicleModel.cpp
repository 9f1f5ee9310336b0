/*
 * Builds box meshes by hand and hangs them on a vehicle's levels of detail. The meshes sit in one
 * static list, and the model nodes hold plain pointers to them. GiveBoxModel comes first, as it
 * replaces the levels; AddBoxPart only adds to the roots it finds.
 */
#include "support/BoxVehicleModel.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "model/ModelNode.h"
#include "model/RigidMesh.h"
#include "vehicle/Vehicle.h"

namespace {

std::vector<std::unique_ptr<RigidMesh>>& Meshes() {
    // The list holds pointers, so its growth never moves a mesh and addresses handed out earlier
    // stay valid.
    static std::vector<std::unique_ptr<RigidMesh>> meshes;
    return meshes;
}

RigidMesh* BoxMesh(const Vector3& h, const Vector3& centre = Vector3(0.0f, 0.0f, 0.0f),
                   const std::string& name = "hull") {
    auto mesh = std::make_unique<RigidMesh>();
    mesh->jointFrame.SetIdentity();
    mesh->inverseJointFrame.SetIdentity();
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the corner number pick the positive side in x, y and z: corner 5
        // (binary 101) lies at +x, -y, +z of the centre.
        mesh->positions.push_back(centre.x + ((i & 1) != 0 ? h.x : -h.x));
        mesh->positions.push_back(centre.y + ((i & 2) != 0 ? h.y : -h.y));
        mesh->positions.push_back(centre.z + ((i & 4) != 0 ? h.z : -h.z));
        for (int k = 0; k < 3; ++k) mesh->normals.push_back(0);
    }
    // Two triangles per face, by the corners' bits.
    const std::uint16_t faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    // Each face is split along its first and third corners: {0, 2, 6, 4} gives 0, 2, 6 and 0, 6,
    // 4. Six faces make 36 indices.
    for (const auto& f : faces) {
        for (const std::uint16_t i : {f[0], f[1], f[2], f[0], f[2], f[3]}) mesh->indices.push_back(i);
    }
    mesh->maxVertexIndex = 7;
    mesh->texCoords.assign(16, 0.0f);
    mesh->name = name;
    mesh->FitBoundsToPositions();
    Meshes().push_back(std::move(mesh));
    return Meshes().back().get();
}

}  // namespace

void GiveBoxModel(Vehicle& vehicle, const Vector3* halfSize) {
    const Vector3 h = halfSize != nullptr ? *halfSize : vehicle.hullHalfSize;
    vehicle.lodModels.clear();
    for (int level = 0; level < 2; ++level) {
        VehicleModelState model;
        model.root = std::make_unique<ModelNode>();
        RigidMesh* mesh = BoxMesh(h);
        model.root->variants.push_back(mesh);
        model.root->firstModel = mesh;
        model.root->currentModel = mesh;
        // At least one slot, so that the root can take slot 0 even while the vehicle has no mount
        // states; one is added below in that case.
        model.mountNodes.assign(std::max<std::size_t>(vehicle.mountStates.size(), 1), nullptr);
        model.mountNodes[0] = model.root.get();
        vehicle.lodModels.push_back(std::move(model));
    }
    vehicle.posedFlags.assign(vehicle.lodModels.size(), 0);
    if (vehicle.mountStates.empty()) vehicle.mountStates.resize(1);
    if (vehicle.type != nullptr) vehicle.MapAllNodesToMounts();
    vehicle.UpdateBounds();
}

std::vector<ModelNode*> AddBoxPart(Vehicle& vehicle, const std::string& name, const Vector3& centre,
                                   const Vector3& halfSize) {
    std::vector<ModelNode*> nodes;
    for (VehicleModelState& model : vehicle.lodModels) {
        // A level without a root adds no entry, so the result can be shorter than lodModels.
        if (model.root == nullptr) continue;
        nodes.push_back(model.root->AddChildForMesh(BoxMesh(halfSize, centre, name)));
    }
    return nodes;
}
