#include "app/MainLoop.h"

#include "app/AppController.h"
#include "app/ui/WidgetKeys.h"
#include "os/OsWindow.h"
#include "os/VirtualKeys.h"
#include "platform/Environment.h"

bool gWindowProcActive = false;
bool gTakeAnotherMessage = false;
std::int32_t gHeldKey = 0;
bool gHeldKeyNumpad = false;
std::int32_t gMouseButtonState = 0;
void (*gSwapFrameBuffers)() = nullptr;

namespace {

// Cursor position from the bottom left of the screen (the os layer flips y).
void ReadCursor(std::int32_t& x, std::int32_t& y) { OsGetCursorPos(x, y); }

void ReadModifierKeys() {
    gEnvironment->SetModifierKeys(OsIsKeyDown(vk::kShift), OsIsKeyDown(vk::kControl), OsIsKeyDown(vk::kMenu));
}

// The keypad key that types c, 0 when none does.
int KeypadKeyOfChar(std::int32_t c) {
    if (c >= '0' && c <= '9') return vk::kNumpad0 + (c - '0');
    switch (c) {
    case '*': return vk::kMultiply;
    case '+': return vk::kAdd;
    case '-': return vk::kSubtract;
    case '.': return vk::kDecimal;
    case '/': return vk::kDivide;
    default: return 0;
    }
}

void HandleChar(std::int32_t c) {
    // The default button and the focused text field take Enter and typed
    // characters first.
    if (OfferCharacterToWidgets(c)) return;
    const int keypad = KeypadKeyOfChar(c);
    const bool numpad = keypad != 0 && OsIsKeyDown(keypad);
    PressKey(c, numpad);
}

void HandleButton(OsMessageKind kind, std::int32_t x, std::int32_t y) {
    std::int32_t event = -1;
    std::int32_t& s = gMouseButtonState;
    switch (kind) {
    case OsMessageKind::kLeftDown:
        if (s == 0) {
            s = 1;
            event = 2;
        } else if (s == 2) {
            s = 1;
        }
        break;
    case OsMessageKind::kLeftDoubleClick:
        if (s == 0) {
            s = 2;
            event = 3;
        } else if (s == 1) {
            s = 2;
        }
        break;
    case OsMessageKind::kLeftUp:
        if (s == 1 || s == 2) {
            s = 0;
            event = 4;
        }
        break;
    case OsMessageKind::kRightDown:
    case OsMessageKind::kRightDoubleClick:
        if (s == 0) {
            s = 3;
            event = 5;
        }
        break;
    case OsMessageKind::kRightUp:
        if (s == 3) {
            s = 0;
            event = 6;
        }
        break;
    default:
        break;
    }
    if (event >= 0) gEnvironment->DispatchMouse(event, x, y);
}

void HandleActivation(bool active) {
    // Sound buffers lost while the program was in the background go; the
    // next priority passes make them again.
    if (active) gEnvironment->Sound().DropLostBuffers();
    if (!active && gMouseButtonState != 0) {
        const std::int32_t release = gMouseButtonState == 3 ? 6 : 4;
        gMouseButtonState = 0;
        std::int32_t x = 0, y = 0;
        ReadCursor(x, y);
        gEnvironment->DispatchMouse(release, x, y);
    }
    if (gAppController != nullptr) gAppController->Activate(active);
    gEnvironment->SetActive(active);
    if (!active) OsMinimiseWindow(gEnvironment->Window());
}

}  // namespace

std::int32_t ProgramKeyOfVirtualKey(int key) {
    if (key >= vk::kF1 && key <= vk::kF1 + 11) return 256 + (key - vk::kF1);
    switch (key) {
    case vk::kHome: return 1;
    case vk::kEnd: return 4;
    case vk::kInsert: return 5;
    case vk::kPrior: return 11;
    case vk::kNext: return 12;
    case vk::kLeft: return 28;
    case vk::kRight: return 29;
    case vk::kUp: return 30;
    case vk::kDown: return 31;
    case vk::kDelete: return 127;
    default: return 0;
    }
}

void PressKey(std::int32_t code, bool numpad) {
    if (gAppController != nullptr && gAppController->KeyDown(code, numpad, false)) {
        gHeldKey = code;
        gHeldKeyNumpad = numpad;
    }
}

void WindowProc(const OsMessage& m) {
    if (!gWindowProcActive || gEnvironment == nullptr) return;
    switch (m.kind) {
    case OsMessageKind::kActivate:
        HandleActivation(m.active);
        break;
    case OsMessageKind::kKeyDown: {
        const std::int32_t code = ProgramKeyOfVirtualKey(m.key);
        if (code != 0) {
            PressKey(code, false);
        } else {
            // Its character follows as the next message.
            gTakeAnotherMessage = true;
        }
        break;
    }
    case OsMessageKind::kChar:
        HandleChar(m.key);
        break;
    case OsMessageKind::kSysChar: {
        std::int32_t c = m.key;
        if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
        if (gAppController != nullptr) gAppController->SystemKey(c);
        break;
    }
    case OsMessageKind::kLeftDown:
    case OsMessageKind::kLeftUp:
    case OsMessageKind::kLeftDoubleClick:
    case OsMessageKind::kRightDown:
    case OsMessageKind::kRightUp:
    case OsMessageKind::kRightDoubleClick:
        HandleButton(m.kind, m.x, m.y);
        break;
    case OsMessageKind::kMouseWheel:
        if (gAppController != nullptr) {
            // A signed 16-bit delta, as the window system reports it.
            const std::int32_t delta = m.wheel < -32768 ? -32768 : (m.wheel > 32767 ? 32767 : m.wheel);
            gAppController->MouseWheel(delta);
        }
        break;
    case OsMessageKind::kClose:
        // Closing the window ends the program the way its own exit does.
        gEnvironment->SetRunning(false);
        break;
    case OsMessageKind::kKeyUp:
    case OsMessageKind::kMouseMove:
        break;
    }
}

void RunMainLoop() {
    Environment& env = *gEnvironment;
    if (!env.Running()) return;
    for (;;) {
        env.PumpFrame();
        if (gAppController != nullptr) gAppController->Update(env.FrameStep());
        std::int32_t x = 0, y = 0;
        ReadCursor(x, y);
        ReadModifierKeys();
        env.DispatchMouse(0, x, y);

        gTakeAnotherMessage = true;
        while (gTakeAnotherMessage) {
            gTakeAnotherMessage = false;
            OsMessage message;
            if (OsPeekMessage(message)) {
                gHeldKey = 0;
                WindowProc(message);
            } else if (env.Inactive()) {
                if (gAppController == nullptr || gAppController->CanSleepWhenMinimised()) OsWaitMessage();
            } else if (gHeldKey != 0) {
                if (env.IsKeyDown(gHeldKey, gHeldKeyNumpad)) {
                    if (gAppController == nullptr || !gAppController->KeyDown(gHeldKey, gHeldKeyNumpad, true))
                        gHeldKey = 0;
                } else {
                    gHeldKey = 0;
                }
            }
        }
        if (!env.Running()) break;

        if (gAppController != nullptr) gAppController->Poll(env.Inactive(), x, y);
        if (!env.Inactive()) {
            env.TickWidgets();
            env.DeleteClosedWidgets();
        }
        const bool drawn = env.DrawFrame(x, y);
        if (gAppController != nullptr) gAppController->EndFrame(env.Inactive(), x, y);
        if (!env.Inactive()) env.Sound().Update();
        // The lens flares over a drawn frame, before the swap.
        if (drawn) env.DrawLensFlares();
        if (drawn && gSwapFrameBuffers != nullptr) gSwapFrameBuffers();
    }
}

void RenderFrameWithoutInput() {
    std::int32_t x = 0, y = 0;
    ReadCursor(x, y);
    ReadModifierKeys();
    if (gEnvironment->DrawFrame(x, y) && gSwapFrameBuffers != nullptr) gSwapFrameBuffers();
}

void DrainWindowMessages() {
    OsMessage message;
    for (int i = 0; i < 99 && OsPeekMessage(message); ++i) {
        if (message.kind == OsMessageKind::kClose && gEnvironment != nullptr) gEnvironment->SetRunning(false);
    }
}

void ResetMainLoopState() {
    gWindowProcActive = false;
    gTakeAnotherMessage = false;
    gHeldKey = 0;
    gHeldKeyNumpad = false;
    gMouseButtonState = 0;
    gSwapFrameBuffers = nullptr;
}
