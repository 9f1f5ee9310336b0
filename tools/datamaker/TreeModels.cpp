#include "TreeModels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ModelTools.h"
#include "PictureTools.h"
#include "model/RigidMesh.h"

namespace fs = std::filesystem;

namespace datamaker {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kGoldenAngle = 2.39996323f;
constexpr std::int32_t kLeafSide = 64;
constexpr std::int32_t kBarkSide = 64;
constexpr std::int32_t kTwigSide = 32;
constexpr std::int32_t kImpostorSide = 64;

// What one model looks like. Each model is as tall as its species' impostor
// is wide, so the impostor that stands in for it far away keeps its size.
struct TreeShape {
    const char* name;
    float height;
    float trunkHalf;  // half the trunk's width at the foot
    float crownBase;  // where the branches start
    float crownRadius;
    bool conifer;     // the crown narrows to the top instead of rounding
    int twigs;
    int branchTwigs;
    float twigHalf;
    // The leaf parameters the trunk carries.
    float leafSize, placementRandom, placementPush, perBranchTwig, perTwig;
    const char* bark;
    const char* twig;  // empty for the bushes: their twigs take the bark
    int colours;       // the tree species whose colours the impostor shows
};

const TreeShape kShapes[] = {
    {"tree1", 4.1f, 0.12f, 1.4f, 1.8f, false, 12, 2, 0.22f, 1.1f, 0.35f, 0.9f, 1.0f, 3.8f, "tree1-bark", "tree1-twig", 0},
    {"tree2", 2.7f, 0.08f, 0.9f, 1.25f, false, 8, 1, 0.18f, 0.9f, 0.3f, 0.8f, 1.0f, 3.8f, "tree2-bark", "tree2-twig", 1},
    {"tree3", 5.4f, 0.16f, 1.8f, 2.4f, false, 14, 2, 0.25f, 1.3f, 0.4f, 1.0f, 1.0f, 3.8f, "tree3-bark", "tree3-twig", 2},
    {"tree4", 6.9f, 0.22f, 2.2f, 3.1f, false, 18, 2, 0.3f, 1.5f, 0.45f, 1.2f, 1.0f, 3.8f, "tree4-bark", "tree4-twig", 3},
    {"tree5", 7.1f, 0.15f, 1.2f, 1.8f, true, 16, 2, 0.22f, 1.2f, 0.3f, 0.9f, 1.0f, 3.8f, "tree5-bark", "tree5-twig", 4},
    {"tree6", 5.9f, 0.1f, 1.0f, 0.9f, true, 10, 1, 0.18f, 1.0f, 0.25f, 0.7f, 1.0f, 3.8f, "tree6-bark", "tree6-twig", 5},
    {"bush1", 1.4f, 0.04f, 0.2f, 0.7f, false, 5, 1, 0.12f, 0.6f, 0.15f, 0.4f, 0.5f, 3.0f, "tree1-bark", "", 3},
    {"bush2", 1.3f, 0.04f, 0.15f, 0.75f, false, 5, 1, 0.12f, 0.6f, 0.15f, 0.4f, 0.5f, 3.0f, "tree2-bark", "", 1},
    {"bush3", 1.15f, 0.03f, 0.1f, 0.55f, false, 4, 1, 0.1f, 0.5f, 0.12f, 0.35f, 0.5f, 3.0f, "tree5-bark", "", 0},
};

// Colours (0xRRGGBB) of the six tree species' textures.
struct SpeciesColours {
    std::uint32_t bark, twig, leavesA, leavesB;
};
const SpeciesColours kColours[6] = {
    {0x5a4632, 0x4e5a2e, 0x3f6e2a, 0x58792c},  // tree1
    {0x6b5a48, 0x566432, 0x4b7a34, 0x6a8236},  // tree2
    {0x4a3c30, 0x48542c, 0x2f5e26, 0x47682a},  // tree3
    {0x504438, 0x4a5a30, 0x3a6a30, 0x52703a},  // tree4
    {0x5e4a36, 0x3c4a2a, 0x2c4e2c, 0x345a30},  // tree5
    {0x76705e, 0x52602e, 0x5c8a3a, 0x7c9440},  // tree6
};

float Red(std::uint32_t rgb) { return static_cast<float>((rgb >> 16) & 0xFF) / 255.0f; }
float Green(std::uint32_t rgb) { return static_cast<float>((rgb >> 8) & 0xFF) / 255.0f; }
float Blue(std::uint32_t rgb) { return static_cast<float>(rgb & 0xFF) / 255.0f; }

std::uint32_t Shaded(std::uint32_t rgb, float shade, float alpha) {
    return PackPixel(Red(rgb) * shade, Green(rgb) * shade, Blue(rgb) * shade, alpha);
}

// A box along +x from the trunk, turned about the vertical by angle.
void TurnedBox(BoxMesh& mesh, const Vector3& lo, const Vector3& hi, float angle) {
    const std::size_t first = mesh.positions.size();
    mesh.Box(lo, hi, kWholePicture);
    const float c = std::cos(angle), s = std::sin(angle);
    for (std::size_t i = first; i < mesh.positions.size(); ++i) {
        for (Vector3* v : {&mesh.positions[i], &mesh.normals[i]}) {
            const float x = v->x, y = v->y;
            v->x = x * c - y * s;
            v->y = x * s + y * c;
        }
    }
}

// The trunk in three tapering pieces up to the top of the tree, or (the
// level of detail) one piece.
BoxMesh Trunk(const TreeShape& shape, bool simple) {
    BoxMesh trunk;
    if (simple) {
        trunk.Box({-shape.trunkHalf, -shape.trunkHalf, 0.0f}, {shape.trunkHalf, shape.trunkHalf, shape.height},
                  kWholePicture);
        return trunk;
    }
    const float third = shape.height / 3.0f;
    for (int k = 0; k < 3; ++k) {
        const float half = shape.trunkHalf * (1.0f - 0.3f * static_cast<float>(k));
        trunk.Box({-half, -half, third * static_cast<float>(k)}, {half, half, third * static_cast<float>(k + 1)},
                  kWholePicture);
    }
    return trunk;
}

// Where twig i of the crown sits: up the crown in a spiral, as far out as
// the crown's outline at its height allows.
Vector3 TwigPoint(const TreeShape& shape, int i, float& angle, float& reach) {
    const float f = (static_cast<float>(i) + 0.5f) / static_cast<float>(shape.twigs);
    const float top = shape.height - shape.leafSize * 0.6f;
    const float z = shape.crownBase + f * (top - shape.crownBase);
    reach = shape.conifer ? shape.crownRadius * (1.0f - f) * 0.85f + 0.15f
                          : shape.crownRadius * (0.35f + 0.45f * std::sin(kPi * f));
    angle = static_cast<float>(i) * kGoldenAngle;
    return {reach * std::cos(angle), reach * std::sin(angle), z};
}

void SetProperty(RigidMesh* mesh, const char* key, float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    mesh->properties[key] = text;
}

bool WriteTreeModel(const fs::path& folder, const TreeShape& shape, bool lod) {
    const std::string twigTexture = shape.twig[0] != '\0' ? shape.twig : shape.bark;
    // The bark goes on texture group 0; the twig texture on group 1 when the
    // species has one, else the twigs are barked too.
    const float twigGroup = shape.twig[0] != '\0' ? 1.0f : 0.0f;
    std::vector<RigidMesh*> parts;
    RigidMesh* trunk = Part(parts, "trunk", "", shape.bark, Trunk(shape, lod));
    trunk->material.extra = 0.0f;
    SetProperty(trunk, "leafsize", shape.leafSize);
    SetProperty(trunk, "leafplacementrandom", shape.placementRandom);
    SetProperty(trunk, "leafplacementpush", shape.placementPush);
    SetProperty(trunk, "leavesperbranchtwig", shape.perBranchTwig);
    SetProperty(trunk, "leavespertwig", shape.perTwig);

    BoxMesh branches;
    const float branchHalf = std::max(0.02f, shape.trunkHalf * 0.35f);
    for (int i = 0; i < shape.twigs; i += lod ? 2 : 1) {
        float angle = 0.0f, reach = 0.0f;
        const Vector3 at = TwigPoint(shape, i, angle, reach);
        TurnedBox(branches, {0.0f, -branchHalf, at.z - branchHalf}, {reach, branchHalf, at.z + branchHalf}, angle);
    }
    RigidMesh* branchPart = Part(parts, "branches", "trunk", shape.bark, branches);
    branchPart->material.extra = 0.0f;
    if (!lod) {
        const Vector3 twigSize(shape.twigHalf, shape.twigHalf, shape.twigHalf * 0.6f);
        for (int i = 0; i < shape.twigs; ++i) {
            float angle = 0.0f, reach = 0.0f;
            const Vector3 at = TwigPoint(shape, i, angle, reach);
            RigidMesh* twig = Part(parts, "twig" + std::to_string(i + 1), "branches", twigTexture,
                                   OneBox(at - twigSize, at + twigSize, kWholePicture));
            twig->material.extra = twigGroup;
        }
        // Small twigs close to the trunk, inside the crown.
        for (int j = 0; j < shape.branchTwigs; ++j) {
            const float f = 0.3f + 0.4f * static_cast<float>(j) / static_cast<float>(shape.branchTwigs);
            const float z = shape.crownBase + f * (shape.height - shape.crownBase) * 0.8f;
            const float angle = 1.0f + static_cast<float>(j) * kPi;
            const Vector3 at(0.35f * shape.crownRadius * std::cos(angle), 0.35f * shape.crownRadius * std::sin(angle),
                             z);
            RigidMesh* twig = Part(parts, "branch twig" + std::to_string(j + 1), "trunk", twigTexture,
                                   OneBox(at - Vector3(0.1f, 0.1f, 0.06f), at + Vector3(0.1f, 0.1f, 0.06f),
                                          kWholePicture));
            twig->material.extra = twigGroup;
        }
    }
    const std::string name = lod ? std::string(shape.name) + "-lod-1" : shape.name;
    return WriteModel(folder / (name + ".mdr"), parts);
}

// ---- pictures ----

bool WriteBark(const fs::path& folder, int species) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kBarkSide) * kBarkSide);
    for (std::int32_t y = 0; y < kBarkSide; ++y) {
        for (std::int32_t x = 0; x < kBarkSide; ++x) {
            // Grooves run up the trunk: fine across, long along.
            const float grooves = WrappingNoise(x, y / 8, kBarkSide, 16, 11 + static_cast<std::uint32_t>(species));
            const float grain = WrappingNoise(x, y, kBarkSide, 8, 21 + static_cast<std::uint32_t>(species));
            pixels[static_cast<std::size_t>(y) * kBarkSide + x] =
                Shaded(kColours[species].bark, 0.6f + 0.5f * grooves * 0.7f + 0.3f * grain, 1.0f);
        }
    }
    return WritePicture24(folder / ("tree" + std::to_string(species + 1) + "-bark.bmp"), kBarkSide, kBarkSide, pixels);
}

bool WriteTwig(const fs::path& folder, int species) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kTwigSide) * kTwigSide);
    for (std::int32_t y = 0; y < kTwigSide; ++y) {
        for (std::int32_t x = 0; x < kTwigSide; ++x) {
            const float n = WrappingNoise(x, y, kTwigSide, 4, 31 + static_cast<std::uint32_t>(species));
            pixels[static_cast<std::size_t>(y) * kTwigSide + x] = Shaded(kColours[species].twig, 0.7f + 0.5f * n, 1.0f);
        }
    }
    return WritePicture24(folder / ("tree" + std::to_string(species + 1) + "-twig.bmp"), kTwigSide, kTwigSide, pixels);
}

// A spray of seven leaves around the picture's centre, each an ellipse
// along its own direction; outside them the picture is clear, so the
// leaves are cut out by the alpha test.
bool WriteLeaves(const fs::path& folder, int species, bool second) {
    const std::uint32_t colour = second ? kColours[species].leavesB : kColours[species].leavesA;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kLeafSide) * kLeafSide, 0u);
    const float c = (static_cast<float>(kLeafSide) - 1.0f) * 0.5f;
    const float turn = second ? 0.45f : 0.0f;
    for (std::int32_t y = 0; y < kLeafSide; ++y) {
        for (std::int32_t x = 0; x < kLeafSide; ++x) {
            const float px = (static_cast<float>(x) - c) / c;
            const float py = (static_cast<float>(y) - c) / c;
            bool inside = false;
            float along = 0.0f;
            for (int k = 0; k < 7 && !inside; ++k) {
                const float a = turn + static_cast<float>(k) * (2.0f * kPi / 7.0f);
                const float reach = k % 2 == 0 ? 0.5f : 0.38f;
                const float cx = std::cos(a) * reach, cy = std::sin(a) * reach;
                const float u = (px - cx) * std::cos(a) + (py - cy) * std::sin(a);
                const float v = -(px - cx) * std::sin(a) + (py - cy) * std::cos(a);
                if ((u / 0.42f) * (u / 0.42f) + (v / 0.2f) * (v / 0.2f) <= 1.0f) {
                    inside = true;
                    along = std::abs(v) < 0.025f ? 0.8f : 1.0f;  // the midrib a little darker
                }
            }
            if (!inside) continue;
            const float n = WrappingNoise(x, y, kLeafSide, 8, 41 + static_cast<std::uint32_t>(species) * 2 + (second ? 1 : 0));
            pixels[static_cast<std::size_t>(y) * kLeafSide + x] = Shaded(colour, (0.75f + 0.4f * n) * along, 1.0f);
        }
    }
    const std::string name = "tree" + std::to_string(species + 1) + (second ? "-leaves-b.bmp" : "-leaves-a.bmp");
    return WritePicture32(folder / name, kLeafSide, kLeafSide, pixels);
}

// The whole tree seen from the side in a square as wide as the tree is
// tall, its foot at the bottom middle: the trunk, and the crown's outline
// filled with leaf colours.
bool WriteImpostor(const fs::path& folder, const TreeShape& shape) {
    const SpeciesColours& colours = kColours[shape.colours];
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kImpostorSide) * kImpostorSide, 0u);
    const float h = shape.height;
    const float crownTop = h;
    // The rounded crowns' ragged rim reaches 1.07 times their radii: held
    // inside the square.
    constexpr float kRim = 1.07f;
    const float crownWide = std::min(shape.crownRadius + shape.leafSize * 0.3f, 0.49f * h / kRim);
    const float crownMiddle = (shape.crownBase + 0.98f * h) * 0.5f;
    const float crownHalf = (0.98f * h - shape.crownBase) * 0.5f / kRim;
    for (std::int32_t y = 0; y < kImpostorSide; ++y) {
        for (std::int32_t x = 0; x < kImpostorSide; ++x) {
            const float wx = ((static_cast<float>(x) + 0.5f) / kImpostorSide - 0.5f) * h;
            const float wz = (static_cast<float>(y) + 0.5f) / kImpostorSide * h;
            const float n = WrappingNoise(x, y, kImpostorSide, 8, 61 + static_cast<std::uint32_t>(shape.colours));
            bool crown = false;
            if (shape.conifer) {
                const float f = (wz - shape.crownBase) / (crownTop - shape.crownBase);
                crown = f >= 0.0f && f <= 1.0f && std::abs(wx) <= (shape.crownRadius + 0.3f) * (1.0f - f) * (0.85f + 0.3f * n);
            } else {
                const float dx = wx / crownWide;
                const float dz = (wz - crownMiddle) / crownHalf;
                crown = dx * dx + dz * dz <= 0.75f + 0.4f * n;
            }
            std::uint32_t& pixel = pixels[static_cast<std::size_t>(y) * kImpostorSide + x];
            if (crown) {
                pixel = Shaded(n > 0.5f ? colours.leavesB : colours.leavesA, 0.7f + 0.45f * n, 1.0f);
            } else if (std::abs(wx) <= std::max(shape.trunkHalf, h / kImpostorSide) && wz <= crownMiddle) {
                pixel = Shaded(colours.bark, 0.9f, 1.0f);
            }
        }
    }
    return WritePicture32(folder / (std::string(shape.name) + "bb.bmp"), kImpostorSide, kImpostorSide, pixels);
}

}  // namespace

bool MakeTreeModels(const fs::path& data) {
    const fs::path folder = data / "trees";
    for (const TreeShape& shape : kShapes) {
        if (!WriteTreeModel(folder, shape, false) || !WriteTreeModel(folder, shape, true) ||
            !WriteImpostor(folder, shape)) {
            return false;
        }
    }
    for (int species = 0; species < 6; ++species) {
        if (!WriteBark(folder, species) || !WriteTwig(folder, species) || !WriteLeaves(folder, species, false) ||
            !WriteLeaves(folder, species, true)) {
            return false;
        }
    }
    return true;
}

}  // namespace datamaker
