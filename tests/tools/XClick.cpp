// A helper of the smoke tests: clicks the left button at a point of the X
// screen, as a player would, in the window that lies there; or holds a key
// down in the window at a point for a time.
// Usage: smoke_click <x> <y>   (pixels from the top left of the screen)
//        smoke_click key <x> <y> <keysym name> <ms>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <cstdio>
#include <cstdlib>

namespace {

// The deepest window at (x, y) of the root, and the point inside it.
Window WindowAt(Display* display, Window root, int x, int y, int& wx, int& wy) {
    Window at = root;
    wx = x;
    wy = y;
    for (;;) {
        Window child = 0;
        int cx = 0, cy = 0;
        if (!XTranslateCoordinates(display, root, at, x, y, &cx, &cy, &child)) return at;
        wx = cx;
        wy = cy;
        if (child == 0) return at;
        at = child;
    }
}

void Send(Display* display, Window window, Window root, int type, int x, int y, int rootX, int rootY) {
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.display = display;
    event.xbutton.window = window;
    event.xbutton.root = root;
    event.xbutton.subwindow = 0;
    event.xbutton.time = CurrentTime;
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.x_root = rootX;
    event.xbutton.y_root = rootY;
    event.xbutton.button = Button1;
    event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    event.xbutton.same_screen = True;
    XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    XFlush(display);
}

void SendKey(Display* display, Window window, Window root, int type, unsigned keycode) {
    XEvent event{};
    event.xkey.type = type;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = root;
    event.xkey.time = CurrentTime;
    event.xkey.keycode = keycode;
    event.xkey.same_screen = True;
    XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    XFlush(display);
}

// The pointer moved to (x, y) of the screen: the window there and the
// point inside it.
Window PointAt(Display* display, Window root, int x, int y, int& wx, int& wy) {
    XWarpPointer(display, 0, root, 0, 0, 0, 0, x, y);
    XSync(display, False);
    return WindowAt(display, root, x, y, wx, wy);
}

// Holds the key down in the window at (x, y) for ms milliseconds. A name
// of several keysyms joined by '+' ("Alt_L+q") presses them in order and
// releases them in the reverse order.
int HoldKey(Display* display, int x, int y, const char* keysymNames, int ms) {
    std::vector<unsigned> keycodes;
    std::string names = keysymNames;
    for (std::size_t start = 0; start <= names.size();) {
        std::size_t end = names.find('+', start + 1);
        if (end == std::string::npos) end = names.size();
        const std::string name = names.substr(start, end - start);
        const KeySym keysym = XStringToKeysym(name.c_str());
        const unsigned keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
        if (keycode == 0) {
            std::fprintf(stderr, "smoke_click: no key %s\n", name.c_str());
            return 2;
        }
        keycodes.push_back(keycode);
        start = end + 1;
    }
    const Window root = DefaultRootWindow(display);
    int wx = 0, wy = 0;
    const Window window = PointAt(display, root, x, y, wx, wy);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    for (const unsigned keycode : keycodes) {
        SendKey(display, window, root, KeyPress, keycode);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    for (auto it = keycodes.rbegin(); it != keycodes.rend(); ++it) {
        SendKey(display, window, root, KeyRelease, *it);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return 0;
}

// A left click at (x, y) in the window there.
int Click(Display* display, int x, int y) {
    const Window root = DefaultRootWindow(display);
    int wx = 0, wy = 0;
    const Window window = PointAt(display, root, x, y, wx, wy);
    Send(display, window, root, ButtonPress, wx, wy, x, y);
    Send(display, window, root, ButtonRelease, wx, wy, x, y);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool key = argc == 6 && std::strcmp(argv[1], "key") == 0;
    if (!key && argc != 3) {
        std::fprintf(stderr, "usage: smoke_click <x> <y> | smoke_click key <x> <y> <keysym> <ms>\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "smoke_click: no X display\n");
        return 1;
    }
    const int result = key ? HoldKey(display, std::atoi(argv[2]), std::atoi(argv[3]), argv[4], std::atoi(argv[5]))
                           : Click(display, std::atoi(argv[1]), std::atoi(argv[2]));
    XSync(display, False);
    XCloseDisplay(display);
    return result;
}
