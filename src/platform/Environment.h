#pragma once
// The program's process-wide state: screen, clocks, input state, the widget
// tree's root, the base folder, and the services it owns. Reached through
// gEnvironment, which the constructor sets.
//
// The Environment belongs to the platform layer and owns the platform's
// services. What later layers keep here (the widget tree, the texture,
// animation and model caches, the lights, the cameras) it knows only by
// declaration: those members are defined in the folder of what they use and
// make their part on first use (see LaterPart below).
//
// Its members are defined in: platform/Environment.cpp (life cycle, clocks,
// input), platform/EnvironmentFiles.cpp (file services),
// platform/EnvironmentResources.cpp and EnvironmentSound.cpp (owned
// services), gfx/EnvironmentGraphics.cpp (lights, texture cache),
// model/EnvironmentModels.cpp (animation and model caches),
// app/EnvironmentGl.cpp (a new GL context), app/ui/EnvironmentFrame.cpp
// (activation, drawing a frame, the cursor) and app/ui/EnvironmentWidgets.cpp
// (widget tree, pointer routing, focus, default buttons, lens flares). Each
// group of declarations below is kept together.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/FilePath.h"  // file services
#include "platform/ResourceManager.h"  // owned services
#include "platform/SocketManager.h"    // owned services
#include "platform/SoundManager.h"     // owned services
#include "platform/StringTable.h"      // owned services

class Stream;  // file services
class Camera;  // cameras
class Image;
class LightSet;        // gfx
class ShadowRenderer;  // gfx
class TextureCache;    // gfx
class AnimationCache;  // model
class ModelCache;      // model
struct TextureRef;     // lens flares
class SceneSky;        // lens flares (app/ui/SceneLayers.h)
class TextField;  // widget tree
class Widget;     // widget tree
struct OsCursor;
struct OsWindow;

// An object of a later layer that the Environment keeps. The Environment
// sees only its declaration, so the code that makes it (in that layer's
// folder) hands over how to delete it: DeleteLaterPart<T> instantiated where
// T is complete.
template <typename T>
using LaterPart = std::unique_ptr<T, void (*)(T*)>;
template <typename T>
void DeleteLaterPart(T* part) {
    delete part;
}
template <typename T>
void DeleteLaterParts(T* parts) {
    delete[] parts;
}

class Environment {
public:
    // ---- life cycle, clocks, input (Environment.cpp); activation, pointer
    // ---- events and drawing a frame (app/ui) ----

    // Entries of the frame-time history.
    static constexpr int kFrameHistoryLength = 101;
    // Frames drawn with every widget forced after construction and after
    // each activation.
    static constexpr std::int32_t kRedrawFrames = 200;
    // The longest frame the clocks count, in ms.
    static constexpr std::uint32_t kMaxFrameDelta = 1000;

    // Sets gEnvironment; the screen size is read from the os layer.
    explicit Environment(OsWindow* window);
    ~Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    // Clocks. Real time is the precise clock at the last frame advance; the
    // frame step is what the game clock advanced by in the last frame.
    void AdvanceFrameClock();
    // Once per pass of the loop, first thing: the frame clock, then the
    // services that are pumped every frame.
    void PumpFrame();
    // The next frame counts n ms (after a long computation).
    void RestartFrameClock(std::uint32_t n);
    // The game clock jumps to ms (1 for 0: the game clock never reads 0).
    void SetGameTime(std::uint32_t ms);
    void SetClockRunning(bool running) { clockRunning_ = running; }
    bool ClockRunning() const { return clockRunning_; }
    std::uint32_t RealTime() const { return realTime_; }
    std::uint32_t FrameDelta() const { return frameDelta_; }
    std::uint32_t GameTime() const { return gameTime_; }
    std::uint32_t FrameStep() const { return frameStep_; }

    // Frame-time history: fills it as if frames had come at rate per second.
    void ResetFrameHistory(float rate);
    // Frames per second over the frames of the last span ms (at most 99).
    float FrameRateOverTime(std::uint32_t span) const;
    // Frames per second over the last n frames (1 to 100).
    float FrameRateOverFrames(std::uint32_t n) const;
    std::uint32_t HistoryIndex() const { return historyIndex_; }
    std::uint32_t HistoryEntry(int i) const { return frameHistory_[i]; }

    // Input.
    void SetModifierKeys(bool shift, bool ctrl, bool alt);
    bool Shift() const { return shift_; }
    bool Ctrl() const { return ctrl_; }
    bool Alt() const { return alt_; }
    // Whether the key that makes a program key code (with its numpad flag) is
    // held; see VirtualKeyOfCode.
    bool IsKeyDown(std::int32_t code, bool numpad) const;
    // The virtual-key code tested for a program key code; 0 for none.
    static int VirtualKeyOfCode(std::int32_t code, bool numpad);
    // A pointer event (app/ui/EnvironmentWidgets.cpp): 0 move, 2 left press, 3 left double-click, 4 left
    // release, 5 right press, 6 right release; x, y from the bottom left.
    void DispatchMouse(std::int32_t code, std::int32_t x, std::int32_t y);
    // Activation forces the widgets to be drawn again (app/ui/EnvironmentFrame.cpp).
    void SetActive(bool active);
    bool Inactive() const { return inactive_; }

    // The loop's running flag; cleared to end the program.
    bool Running() const { return running_; }
    void SetRunning(bool running) { running_ = running; }

    // Movie players alive; no frame is drawn while any is.
    std::int32_t MovieCount() const { return movieCount_; }
    void SetMovieCount(std::int32_t count) { movieCount_ = count; }

    // Widget tree (app/ui/EnvironmentWidgets.cpp) and drawing
    // (app/ui/EnvironmentFrame.cpp).
    void TickWidgets();
    void DeleteClosedWidgets();
    void MarkWidgetClosed() { widgetClosed_ = true; }
    // Draws one frame; false when none was drawn (inactive, or a movie plays).
    bool DrawFrame(std::int32_t x, std::int32_t y);
    bool Drawing() const { return drawing_; }
    std::int32_t RedrawCountdown() const { return redrawCountdown_; }
    // Shows the controller's cursor image, or hides the system cursor.
    void UpdateCursor();
    // After the intro: a new window and context; the fatal exit on failure
    // (app/EnvironmentGl.cpp).
    void RestoreGlContext();

    std::int32_t ScreenWidth() const { return screenWidth_; }
    std::int32_t ScreenHeight() const { return screenHeight_; }
    OsWindow* Window() const { return window_; }
    void SetWindow(OsWindow* window) { window_ = window; }

    // ---- file services (EnvironmentFiles.cpp) ----
    // Paths are relative to the base folder; these forward to gFileServices
    // (platform/FileServices.h), whose base folder the Environment sets at
    // start-up with SetFilesBaseFolder. See FileServices for each operation.
    void SetFilesBaseFolder(const FilePath& baseFolder);
    void ResolvePath(const FilePath& path, FilePath& full) const;
    void ListFolder(const FilePath& folder, std::vector<FilePath>& list,
                    const std::vector<std::string>* extensions, bool includeFolders,
                    bool lowerCase) const;
    bool CreateFolder(const FilePath& folder, bool replace) const;
    void ClearFolder(const FilePath& folder) const;
    bool RemoveFolder(const FilePath& folder) const;
    bool MovePath(const FilePath& path, const std::string& newName, bool replace) const;
    bool RemoveFile(const FilePath& path) const;
    std::uint32_t FileSize(const FilePath& path) const;
    bool PathExists(const FilePath& path, bool* isFolder = nullptr) const;
    Stream* OpenFile(const FilePath& path, bool buffered, bool create, bool deleteOnClose) const;
    Stream* OpenExistingFile(const FilePath& path, bool buffered) const;
    Stream* CreateNewFile(const FilePath& path, bool buffered) const;
    Stream* CreateStreamFile(const FilePath& path, bool buffered, bool deleteOnClose) const;
    Stream* CreateTempFile(bool buffered) const;

    // ---- owned services (added by the code that builds each one) ----

    // Resources and texts (EnvironmentResources.cpp): the index of "data"
    // (rebuilt by Resources().BuildIndex()) and the string table, which
    // ResetStringTable replaces by an empty one for a language (0: the
    // default) before the text resources are loaded again.
    ResourceManager& Resources() { return resources_; }
    StringTable& Strings();  // an empty default-language table until the first reset
    void ResetStringTable(std::uint16_t languageCode);
private:
    ResourceManager resources_;
    std::unique_ptr<StringTable> strings_;
public:

    // The caches over the resources, each made on first use: textures
    // (gfx/TextureCache.h, gfx/EnvironmentGraphics.cpp), animations and
    // model files (model/AnimationCache.h, model/ModelCache.h,
    // model/EnvironmentModels.cpp). They go just before the resources.
    TextureCache& Textures();
    AnimationCache& Animations();
    ModelCache& Models();
private:
    LaterPart<TextureCache> textures_{nullptr, nullptr};
    LaterPart<AnimationCache> animations_{nullptr, nullptr};
    LaterPart<ModelCache> models_{nullptr, nullptr};
public:

    // Network connections (platform/SocketManager.h), pumped every frame.
    SocketManager& Sockets() { return sockets_; }
private:
    SocketManager sockets_;
public:

    // Cameras (gfx/Camera.h): the camera whose projection and view GL holds,
    // which culling tests against (null when the next application must load
    // again), and the camera applied last. Cameras clear both when they go.
    Camera* CurrentCamera() const { return currentCamera_; }
    void SetCurrentCamera(Camera* camera) { currentCamera_ = camera; }
    Camera* AppliedCamera() const { return appliedCamera_; }
    void SetAppliedCamera(Camera* camera) { appliedCamera_ = camera; }
private:
    Camera* currentCamera_ = nullptr;
    Camera* appliedCamera_ = nullptr;
public:

    // The fixed-function lighting record (gfx/LightSet.h,
    // gfx/EnvironmentGraphics.cpp); made on first use, with GL lighting
    // switched off.
    LightSet& Lights();
private:
    LaterPart<LightSet> lights_{nullptr, nullptr};
public:

    // The sun-shadow renderer (gfx/ShadowRenderer.h); its target is made by
    // the battle's set-up and released when the game view closes.
    // Made on first use (gfx/EnvironmentGraphics.cpp).
    ShadowRenderer& Shadows();
private:
    LaterPart<ShadowRenderer> shadows_{nullptr, nullptr};
public:

    // Sound (EnvironmentSound.cpp): the sound engine on the host's default
    // device, running without sound when there is none; made by the
    // constructor and timed by this Environment's clocks.
    SoundManager& Sound();
    // The sound engine made again on the given device (null: none); every
    // caller-owned voice must be gone. Tests hand it a recording device.
    void UseSoundDevice(std::unique_ptr<OsSoundDevice> device);
private:
    void StartSound();
    std::unique_ptr<SoundClock> soundClock_;
    std::unique_ptr<SoundManager> sound_;
public:

    // ---- widget tree, focus, default buttons, pointer routing, drawing,
    // ---- lens flares (app/ui/EnvironmentWidgets.cpp) ----
    // The root widget (app/ui/Widget.h), full screen, made on first use (a
    // widget made without a parent asks for it first); its children are the
    // open windows, the first being the screen.
    Widget* Root() const;
    // The last window when a window is open over the screen, else null.
    Widget* TopModalWindow() const;
    bool IsWidgetAlive(const Widget* widget) const;
    void RedrawAll();
    void CloseAllWindows();
    // The widget holding the mouse capture (from a left press), or null.
    Widget* CapturedWidget() const { return captured_; }
    // A widget being destroyed: no capture, move or lens-flare reference
    // keeps pointing at it.
    void ForgetWidget(const Widget* widget);

    // Keyboard focus: every live text field in creation order; the focus is
    // meaningful only while that order is not empty.
    void AddTextField(TextField* field);
    void RemoveTextField(TextField* field);
    void SetFocusedTextField(TextField* field);
    // The focused field once it is checked to be alive, shown and accepting
    // input (the focus moves on otherwise); null when none can have it.
    TextField* FocusedTextField();
    void FocusNextTextField();
    const std::vector<TextField*>& TabOrder() const { return tabOrder_; }

    // The default-button stack: Enter presses its topmost live entry.
    void PushDefaultButton(Widget* button);
    void RemoveDefaultButton(Widget* button);
    Widget* DefaultButton();

    // Lens flares: the view that hosts this frame's flares, the window
    // positions of their sources and of the sun, and the four textures
    // ("lensflare " + "ring", "pinpoint", "medium", "even").
    static constexpr int kLensFlareTextures = 4;
    using LensFlareDrawer = void (*)(Widget& view, std::int32_t sunX, std::int32_t sunY,
                                     const std::vector<std::int32_t>& points);
    void LoadLensFlares(bool load);
    // The window position of a world point under the current matrices.
    void AddLensFlareSource(float x, float y, float z);
    // The view that hosts this frame's flares; the sky (when there is one)
    // then draws its horizon into the depth buffer, so that the flare's
    // occlusion test sees the horizon.
    void SetLensFlareView(Widget* view, SceneSky* sky);
    Widget* LensFlareView() const { return lensFlareView_; }
    const std::vector<std::int32_t>& LensFlarePoints() const { return lensFlarePoints_; }
    void SetSunScreenPosition(std::int32_t x, std::int32_t y) { sunX_ = x; sunY_ = y; }
    std::int32_t SunScreenX() const { return sunX_; }
    std::int32_t SunScreenY() const { return sunY_; }
    TextureRef& LensFlareTexture(int i);
    // The scene helpers install the flare drawing (app/ui/LensFlare.h);
    // without one nothing is drawn.
    void SetLensFlareDrawer(LensFlareDrawer drawer) { lensFlareDrawer_ = drawer; }
    // After a drawn frame, before the swap.
    void DrawLensFlares();
private:
    void DestroyRootWidget();   // destruction (tests make many Environments)
    void ResetLensFlareFrame(); // every frame: no view, no sources
    mutable LaterPart<Widget> root_{nullptr, nullptr};
    mutable bool makingRoot_ = false;
    Widget* captured_ = nullptr;
    Widget* lastMoveReceiver_ = nullptr;
    TextField* focusedField_ = nullptr;
    std::vector<TextField*> tabOrder_;
    std::vector<Widget*> defaultButtons_;
    Widget* lensFlareView_ = nullptr;
    std::vector<std::int32_t> lensFlarePoints_;
    std::int32_t sunX_ = 0;
    std::int32_t sunY_ = 0;
    LaterPart<TextureRef> lensFlareTextures_{nullptr, nullptr};  // kLensFlareTextures of them
    LensFlareDrawer lensFlareDrawer_ = nullptr;
public:

private:
    // ---- life cycle (Environment.cpp) ----

    // Where the owned services join the life cycle and the frame; each is
    // filled by the code that adds the service (Environment.cpp).
    void StartServices();       // construction: resource index, sockets, sound, string table, renderers
    void StopServices();        // destruction
    void PumpServices();        // every frame after the clock: socket pump, per-frame view state
    void DrawWidgets(bool forced);
    void ResetDrawState();      // after drawing: depth writes on, polygon offset off (app/ui/EnvironmentFrame.cpp)

    std::int32_t screenWidth_ = 0;
    std::int32_t screenHeight_ = 0;
    std::uint32_t realTime_ = 0;
    std::uint32_t frameDelta_ = 0;
    std::uint32_t gameTime_ = 0;
    std::uint32_t frameStep_ = 0;
    std::uint32_t historyIndex_ = 0;
    std::int32_t redrawCountdown_ = kRedrawFrames;
    std::int32_t movieCount_ = 0;
    bool clockRunning_ = true;
    bool inactive_ = false;
    bool running_ = true;
    bool drawing_ = false;
    bool widgetClosed_ = false;
    bool shift_ = false;
    bool ctrl_ = false;
    bool alt_ = false;
    bool cursorShown_ = true;
    std::uint32_t frameHistory_[kFrameHistoryLength] = {};
    OsWindow* window_ = nullptr;
    // Cursors made from the controller's images; looked up, never walked,
    // and never destroyed while the program runs. They are found by picture
    // and hot spot, not by the image's address: a reloaded image may take
    // the address of another one freed before it, and would show its cursor.
    struct CursorPicture {
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::int32_t hotX = 0;
        std::int32_t hotY = 0;
        std::vector<std::uint32_t> pixels;
        auto operator<=>(const CursorPicture&) const = default;
    };
    std::map<CursorPicture, OsCursor*> cursors_;
public:
};

extern Environment* gEnvironment;
