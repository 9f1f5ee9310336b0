#pragma once
// Billboards: a world object drawn as one textured quad (the sun and moon,
// tree impostors, status icons, flashes, markers), and the frame tables that
// the frame-animated kinds (AnimatedSprite.h, PuffSprite.h) step through.
//
// Facing modes: 0 the quad faces against the view direction (screen-aligned);
// 1 it faces the eye point (in the shadow depth pass the light's); 2 it keeps
// its axis and turns about it toward the eye; 3 it is set by the object's
// orientation (its normal is the local +x). The quad's corners are
// position -/+ side x halfWidth -/+ up x halfHeight.
//
// Sprites are deleted through their concrete class, like every world object.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/Material.h"
#include "gfx/TextureRef.h"
#include "platform/Vector3.h"
#include "model/WorldObject.h"

// One texture per frame; the battle owns its tables (one per effect
// texture), sprites only point at them.
using FrameTable = std::vector<TextureRef*>;

// count entries: baseName followed by 001, 002, ... (three digits), or
// baseName alone for a count of 1; loaded with the mip mode kind, clamped to
// the edge. Entries held before are released first.
void BuildFrameTable(FrameTable& table, const std::string& baseName, int count, int kind);
// Releases every entry's texture (last first) and empties the table.
void ReleaseFrameTable(FrameTable& table);
// The name of frame i (from 1) of a table of count frames.
std::string FrameTextureName(const std::string& baseName, int i, int count);

class Sprite : public WorldObject {
public:
    // A bare quad: the default material and no texture, size or set-up (the
    // ground markers, which their drawing code shapes each time).
    Sprite();
    Sprite(std::int32_t facingMode, float width, float height, const std::string& textureName, const Vector3* axis,
           bool mirrored, bool additive);
    // Releases the texture it holds.
    virtual ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // Stores the arguments: no colour, the axis (0, 0, 1) when none is given,
    // the half sizes, bounds around the quad, and the texture when named.
    void SetUp(std::int32_t facingMode, float width, float height, const std::string& textureName,
               const Vector3* axis, bool mirrored, bool additive);
    // Releases the texture held and loads the named one (kind is the mip
    // mode, clamped to the edge); with blendAsAlphaTest a blended texture is
    // drawn alpha-tested. Without texture reduction unless the class allows it.
    void SetTexture(const std::string& name, int kind, bool blendAsAlphaTest);
    // Below 1 the quad is drawn grey (b, b, b) (b held at 0 or more); 1 or
    // more drops the colour.
    void SetBrightness(float b);
    // White drops the colour; anything else draws the quad in it.
    void SetColour(const Vector3& c);
    // Rests the quad's bottom edge on p.
    void SetBasePoint(const Vector3& p);
    // Keeps the quad's size seen from the current camera between the two
    // angles (degrees) by resizing it (aspect kept).
    void ClampAngularSize(float size, float minDegrees, float maxDegrees);

    // The quad's corners in drawing order and its normal, for the eye (the
    // active camera's: the light's in the shadow depth pass; view direction
    // for mode 0).
    void QuadCorners(const Vector3& eye, const Vector3& viewDirection, Vector3 corners[4], Vector3& normal) const;
    // Texture coordinates of the corners (mirrored left to right when set).
    void QuadTextureCoordinates(float coordinates[4][2]) const;

    void Draw(float opacity) override;
    // Loads a texture into a record as SetTexture does (clamped to the edge,
    // reduced only when allowed): for a sprite made later, on a thread
    // without the cache, that takes the record over as its texture.
    static void LoadTexture(TextureRef& ref, const std::string& name, int kind, bool allowReduction);
    // Slot 20: whether the textures may be loaded reduced.
    virtual bool AllowsTextureReduction();

    std::int32_t facingMode = 0;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    Vector3 axis{0.0f, 0.0f, 1.0f};
    TextureRef texture;
    Material material;
    bool mirrored = false;
    bool additive = false;
    bool hasColour = false;
    Vector3 colour{1.0f, 1.0f, 1.0f};

protected:
    // Bounds radius around the quad, offset 0.
    void SizeBounds();
    // The blend factors, material, texture and alpha mode and colour of a
    // draw; answers the alpha mode in force.
    int BeginDrawState(float opacity);
    void EndDrawState(int alphaMode);
};
