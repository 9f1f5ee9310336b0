#pragma once
// The real program under its own virtual X server (1024 x 768 x 24), driven
// step by step by a smoke test: screenshots are taken as often as the test
// asks until one shows the state it waits for, so that a slow start or a
// slow load (a loaded machine, the sanitizer build) only takes longer, and
// clicks go to the program's window through the click helper. The
// program is ended with SIGTERM when the session goes, if the test did not
// end it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "support/ScreenShot.h"

class Image;
class TempBaseFolder;

class SmokeSession {
public:
    // Starts the program copied into folder (CopyProgramAndData) under
    // xvfb-run; clickHelper is the smoke_click program.
    SmokeSession(const TempBaseFolder& folder, std::string clickHelper);
    ~SmokeSession();
    SmokeSession(const SmokeSession&) = delete;
    SmokeSession& operator=(const SmokeSession&) = delete;

    // False when the X server or the program did not come up.
    bool Started() const { return started_; }
    // The screen now; an invalid shot when it could not be taken.
    Shot Take();
    // Screens every half second until one satisfies awaited or the time is
    // up; that screen (or the last one taken) goes to out, and it is kept as
    // <name>.png in the folder (and in the folder WARGAME_SMOKE_SHOTS names,
    // when set). True when awaited held.
    bool WaitFor(const std::string& name, const std::function<bool(const Shot&)>& awaited, Shot& out,
                 std::chrono::seconds limit = std::chrono::seconds(90));
    // Waits for the demo splash, clicks it away and waits for the main
    // menu's background; false when the program or the menu did not come.
    bool ReachMenu();
    // A left click at (x, y) from the top left of the screen.
    void Click(int x, int y);
    // The key (an X keysym name, "a"; several joined by '+' are pressed in
    // order, "Alt_L+q") held down for ms milliseconds in the window at
    // (x, y) from the top left; returns when it is released.
    void HoldKey(int x, int y, const std::string& keysym, int ms);
    // SIGTERM to the program; its exit code, or -1000 when it did not end.
    int End();
    // The program's and xvfb-run's output.
    std::string Log() const;

private:
    std::string Run(const std::string& command) const;

    const TempBaseFolder& folder_;
    std::string clickHelper_;
    std::string display_;
    std::string xauthority_;
    std::string pid_;
    bool started_ = false;
    bool ended_ = false;
    int shots_ = 0;
};

// The share of the rectangle's pixels (x, y from the bottom left of the
// screen) that differ clearly from a picture shown with its bottom left at
// (atX, atY).
double DifferingShareAt(const Shot& shot, const Image& picture, int atX, int atY, int x0, int y0, int w, int h);
// The share of a rectangle's pixels (x, y from the bottom left) that are
// not black.
double LitShare(const Shot& shot, int x0, int y0, int w, int h);
// The mean colour of a rectangle (x, y from the bottom left), R | G << 8 |
// B << 16.
std::uint32_t MeanColour(const Shot& shot, int x0, int y0, int w, int h);
// A picture of the data folder the program reads (null when missing).
std::unique_ptr<Image> DataPicture(const TempBaseFolder& folder, const std::string& relative);
