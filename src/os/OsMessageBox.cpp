#include "os/OsMessageBox.h"

#include <cstdlib>

#include "os/OsBackend.h"

void OsShowErrorMessage(const std::string& text) { OsCurrentBackend().ShowErrorMessage(text); }

void OsFatalExit(const std::string& text) {
    OsCurrentBackend().ShowErrorMessage(text);
    std::_Exit(EXIT_FAILURE);
}
