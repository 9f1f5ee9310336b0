#include "gfx/TexturedQuad.h"

#include <GL/gl.h>

#include <algorithm>

#include "gfx/GlHelpers.h"
#include "gfx/Material.h"

namespace {

const Material& WhiteMaterial() {
    static const Material white = gDefaultMaterial;
    return white;
}

}  // namespace

void TexturedQuad::Load(TextureCache& textures, std::int32_t quadWidth, std::int32_t quadHeight,
                        const std::string& name, bool clamp) {
    width = quadWidth;
    height = quadHeight;
    texture.Load(textures, name, clamp);
    rotation = 0.0f;
    mirrored = false;
}

void TexturedQuad::Load(std::int32_t quadWidth, std::int32_t quadHeight, const std::string& name, bool clamp) {
    width = quadWidth;
    height = quadHeight;
    texture.Load(name, clamp);
    rotation = 0.0f;
    mirrored = false;
}

void TexturedQuad::Draw(float x, float y, float alpha) const {
    const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
    if (!texturing) glEnable(GL_TEXTURE_2D);
    const int materialMode = WhiteMaterial().Apply(alpha);
    glBindTexture(GL_TEXTURE_2D, texture.texture);
    const int alphaMode = std::max(materialMode, static_cast<int>(texture.alphaMode));
    BeginAlphaMode(alphaMode);

    const float uLeft = mirrored ? 1.0f : 0.0f;
    const float uRight = mirrored ? 0.0f : 1.0f;
    const float left = static_cast<float>(-(width / 2));
    const float bottom = static_cast<float>(-(height / 2));
    const float right = left + static_cast<float>(width);
    const float top = bottom + static_cast<float>(height);

    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    if (rotation != 0.0f) glRotatef(rotation * 57.29578f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(uLeft, 0.0f);
    glVertex2f(left, bottom);
    glTexCoord2f(uLeft, 1.0f);
    glVertex2f(left, top);
    glTexCoord2f(uRight, 1.0f);
    glVertex2f(right, top);
    glTexCoord2f(uRight, 0.0f);
    glVertex2f(right, bottom);
    glEnd();
    glPopMatrix();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);

    if (!MaterialLightingOn()) glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    EndAlphaMode(alphaMode);
    if (!texturing) glDisable(GL_TEXTURE_2D);
}
