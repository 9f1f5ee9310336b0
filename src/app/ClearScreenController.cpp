#include "app/ClearScreenController.h"

#include <GL/gl.h>

#include "os/OsGl.h"
#include "platform/Environment.h"

void ClearScreenController::PrepareDraw() {
    ++framesDrawn_;
    if (OsGlCurrentContext() == nullptr) return;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool ClearScreenController::KeyDown(std::int32_t code, bool, bool repeat) {
    if (code == 27 && !repeat && gEnvironment != nullptr) {
        gEnvironment->SetRunning(false);
        return true;
    }
    return false;
}
