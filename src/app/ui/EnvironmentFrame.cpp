// The Environment's frame on the screen: activation, drawing one frame of the
// widget tree, the controller's cursor image and the GL state left after a
// frame.
#include <GL/gl.h>

#include "app/AppController.h"
#include "gfx/GlHelpers.h"
#include "gfx/Image.h"
#include "os/OsGl.h"
#include "os/OsInput.h"
#include "os/OsMessageBox.h"
#include "platform/Environment.h"

void Environment::SetActive(bool active) {
    if (active) {
        inactive_ = false;
        redrawCountdown_ = kRedrawFrames;
        RedrawAll();
    } else {
        inactive_ = true;
    }
}

bool Environment::DrawFrame(std::int32_t, std::int32_t) {
    if (inactive_ || movieCount_ > 0) return false;
    drawing_ = true;
    if (gAppController != nullptr) gAppController->PrepareDraw();
    const bool forced = redrawCountdown_ > 0;
    if (forced) --redrawCountdown_;
    DrawWidgets(forced);
    UpdateCursor();
    ResetDrawState();
    drawing_ = false;
    if (OsGlCurrentContext() != nullptr && glGetError() == GL_OUT_OF_MEMORY) {
        // The string table's "system error" text (a missing key reads as
        // three blanks), at most 254 characters.
        OsFatalExit(Strings().Lookup("system error", 0).substr(0, 254));
    }
    return true;
}

void Environment::ResetDrawState() {
    if (OsGlCurrentContext() == nullptr) return;
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    if (depthWrites == GL_FALSE) glDepthMask(GL_TRUE);
    SetPolygonOffset(0);  // GL_POLYGON_OFFSET_FILL off with it
}

void Environment::UpdateCursor() {
    std::int32_t hotX = 0, hotY = 0;
    Image* image = gAppController != nullptr ? gAppController->CursorImage(hotX, hotY) : nullptr;
    if (image != nullptr && image->Pixels() != nullptr && image->Width() > 0 && image->Height() > 0) {
        const std::uint32_t* pixels = image->Pixels();
        const std::size_t count = static_cast<std::size_t>(image->Width()) * static_cast<std::size_t>(image->Height());
        CursorPicture picture{image->Width(), image->Height(), hotX, hotY,
                              std::vector<std::uint32_t>(pixels, pixels + count)};
        auto found = cursors_.find(picture);
        if (found == cursors_.end()) {
            OsCursor* made = OsCreateColourCursor(pixels, image->Width(), image->Height(), hotX, hotY);
            found = cursors_.emplace(std::move(picture), made).first;
        }
        if (found->second != nullptr) OsSetCursor(found->second);
    }
    // The system cursor shows exactly while the controller supplies an image.
    if (image == nullptr && cursorShown_) {
        OsShowCursor(false);
        cursorShown_ = false;
    } else if (image != nullptr && !cursorShown_) {
        OsShowCursor(true);
        cursorShown_ = true;
    }
}
