// The Environment's part in the re-creation of window and GL context after
// the intro. Kept apart so that code without a GL context links without it.
#include "app/GlContext.h"
#include "os/OsMessageBox.h"
#include "platform/Environment.h"

void Environment::RestoreGlContext() {
    if (!RecreateWindowAndGlContext(window_)) OsFatalExit(kGlInitFailureMessage);
}
