/*
 * Puts the current context into the baseline state, and must run after gHasMultisample and
 * gHasMultisampleFilterHint are set, since they guard the multisample calls.
 */
#include "gfx/GlDefaultState.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "gfx/GlCapabilities.h"
#include "gfx/Material.h"

void SetDefaultGlState() {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_FOG_COORDINATE_ARRAY);
    glDisable(GL_DITHER);
    if (gHasMultisample) glDisable(GL_MULTISAMPLE);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glDisable(GL_BLEND);
    // SetConstantAlpha restores this same pair when it is switched off, so the two places have to
    // change together.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glHint(GL_GENERATE_MIPMAP_HINT, GL_NICEST);
    if (gHasMultisampleFilterHint) glHint(GL_MULTISAMPLE_FILTER_HINT_NV, GL_DONT_CARE);
    // A new context holds GL's own material, not what the cache last sent.
    MarkMaterialCacheUnknown();
}
