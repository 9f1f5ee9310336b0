#pragma once
// Shows movie pictures in the program window: each picture is drawn with the
// window's current GL context as one textured quad over a black screen and
// the window's buffers are swapped. The GL state the rest of the program
// keeps (matrices, bound texture, enables) is put back after each picture.
#include <cstdint>

struct OsWindow;

// A rectangle in window pixels with the origin at the top left; right and
// bottom lie just outside it.
struct OsScreenRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const OsScreenRect&) const = default;
};

class OsMovieScreen {
public:
    OsMovieScreen() = default;
    // Frees the picture texture when the context it was made in is current.
    ~OsMovieScreen();
    OsMovieScreen(const OsMovieScreen&) = delete;
    OsMovieScreen& operator=(const OsMovieScreen&) = delete;

    // Draws rgb (width x height x 3 bytes, rows from the top) into rect of a
    // screenWidth x screenHeight window and swaps the window's buffers (a
    // null window: drawn into the current context only, as tests read it).
    // False, drawing nothing, without a current GL context.
    bool Show(OsWindow* window, const std::uint8_t* rgb, int width, int height, const OsScreenRect& rect,
              int screenWidth, int screenHeight);

private:
    unsigned texture_ = 0;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    const void* context_ = nullptr;  // the context the texture lives in
};
