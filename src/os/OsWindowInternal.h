#pragma once
// The records behind the os layer's opaque window and cursor handles; shared
// by the backends, seen by nobody else.
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Cursor;

struct OsWindow {
    SDL_Window* sdl = nullptr;
    std::string title;
};

struct OsCursor {
    SDL_Cursor* sdl = nullptr;
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<std::uint32_t> pixels;  // as given: rows from the bottom up
};
