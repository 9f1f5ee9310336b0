#pragma once
// The base of every 2D interface element: screens, windows, panels, labels,
// text fields, buttons, lists and the 3D views that host a scene.
//
// Widgets form one tree. Its root is the Environment's full-screen root
// widget; the root's children are the open windows, the first being the
// current screen and every later one a window opened over it (popups,
// dialogs). Positions are screen pixels with the origin at the bottom left
// and y growing upward; a widget stores its position absolute, while
// constructors and MoveTo take it relative to the parent and MouseEvent
// receives points relative to the widget's own bottom-left corner.
//
// Drawing is partial: a widget is drawn in the three frames after it was
// invalidated (or in every frame when it always redraws) and the screen is
// not cleared in between, so every buffer of the swap chain sees the change.
// Invalidating anything also redraws the windows open over the screen, and a
// window is drawn in every frame in which something under it was (an
// always-redrawing screen would otherwise paint over the windows above it).
//
// Everything runs on the program's one thread, inside the frame loop.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Image;
class Stream;

class Widget {
public:
    // Mouse event codes as the Environment routes them.
    static constexpr int kMove = 0;
    static constexpr int kLeave = 1;         // the pointer moved on to another widget
    static constexpr int kLeftPress = 2;
    static constexpr int kLeftDoubleClick = 3;
    static constexpr int kLeftRelease = 4;
    static constexpr int kRightPress = 5;    // also a right double-click
    static constexpr int kRightRelease = 6;
    static constexpr int kLeftOutside = 7;   // left press or double-click outside the topmost window
    static constexpr int kRightOutside = 8;  // right press outside the topmost window
    // Capture argument of MouseEvent: nobody, this widget, another widget.
    static constexpr int kNoCapture = 0;
    static constexpr int kCaptureHere = 1;
    static constexpr int kCaptureElsewhere = 2;
    // Frames a widget is drawn after an invalidation.
    static constexpr int kDrawnFrames = 3;
    // WindowIndex of a widget without parent.
    static constexpr std::uint32_t kNoWindow = 999999;

    // parent null: the root, or no parent at all for the very first widget
    // (which becomes the root). A negative x or y centres the widget in its
    // parent on that axis; a negative width or height takes the parent's.
    // With keepInside the widget is moved into the parent's rectangle (a
    // widget larger than its parent is aligned to the parent's start).
    Widget(Widget* parent, int x, int y, int width, int height, bool alwaysRedraw, bool flat, bool keepInside);

    // ---- the twelve virtual operations, in this order ----
    // Show or hide. Showing redraws (the root when the widget lies in a
    // window over the screen), hiding redraws the parent.
    virtual void SetVisible(bool visible);
    // Enable or disable input; a change redraws the widget.
    virtual void SetEnabled(bool enabled);
    // 3D drawing hook of views that host a scene (pass 1 shadow depth, 2
    // main shadow-receiving, 0 final).
    virtual void DrawScene(int pass);
    // Draws the widget itself (not its children): the background rectangle
    // when filled, then the image.
    virtual void Draw();
    // Called before a scene's final pass.
    virtual void PrepareScene();
    // One mouse event at (x, y) relative to the widget's bottom left.
    virtual void MouseEvent(int code, int x, int y, int capture);
    // Nothing calls it; does nothing.
    virtual void Reserved(int a, int b, int c, int d);
    // Told each time the widget is invalidated.
    virtual void OnInvalidated();
    // Periodic callback (see SetTickPeriod).
    virtual void Tick();
    // Handles a command id; true ends its way up the tree.
    virtual bool HandleCommand(int id);
    // Offers a command id to this widget, then to each ancestor; the root
    // hands what nobody handled to the current AppController. Id 0 is
    // ignored.
    virtual void SendCommand(int id);
    // Deletes the children (last first), the image unless shared, and takes
    // the widget out of its parent.
    virtual ~Widget();

    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // ---- the tree ----
    // The root widget; null before the first widget is made or after the
    // root was deleted.
    static Widget* Root() { return sRoot; }
    Widget* Parent() const { return parent_; }
    const std::vector<Widget*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    // Appends a child (drawn last, hit first); no redraw.
    void AddChild(Widget* child);
    // Takes a child out of the children and redraws this widget (nothing
    // while this widget is being destroyed).
    void RemoveChild(Widget* child);
    // Out of the parent; the root is redrawn first when the widget lies in a
    // window over the screen.
    void Detach();
    // Moves the widget under another parent (the root for null) and redraws.
    void SetParent(Widget* parent);
    // This widget or one of its descendants.
    bool Contains(const Widget* other) const;
    // Visible, and every ancestor visible.
    bool IsShown() const;
    // Enabled, not closing, every ancestor accepting, and in the topmost
    // window.
    bool AcceptsInput() const;
    // Index of the window (root child) the widget lies in; 0 while only the
    // screen is open; kNoWindow for a widget without parent.
    std::uint32_t WindowIndex() const;
    // The nearest of this widget and its ancestors that is not transparent.
    Widget* OpaqueAncestor();

    // ---- position and size ----
    int X() const { return x_; }
    int Y() const { return y_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Relative to the parent (absolute without one); the descendants move
    // along. No redraw: callers redraw.
    void MoveTo(int x, int y);
    // Adds a delta to the widget and all its descendants.
    void Shift(int dx, int dy);
    // The point is inside: left and bottom edges inclusive, right and top
    // exclusive (screen coordinates).
    bool ContainsPoint(int screenX, int screenY) const;

    // ---- redraw ----
    // The next three frames draw the widget (and the windows open over the
    // screen). Nothing for a widget that is not shown.
    void Invalidate();
    // Invalidates the root instead when the widget lies in a window over
    // the screen (or is the root).
    void InvalidateOrRoot();
    int FramesDrawn() const { return framesDrawn_; }
    bool AlwaysRedraw() const { return alwaysRedraw_; }
    bool Flat() const { return flat_; }

    // ---- flags and looks ----
    bool Visible() const { return visible_; }
    bool Enabled() const { return enabled_; }
    bool Closing() const { return closing_; }
    bool Transparent() const { return transparent_; }
    bool Filled() const { return filled_; }
    bool CapturesMouseOnPress() const { return capturesMouse_; }
    // Hides the widget, marks it closing and tells the Environment; it is
    // deleted at the end of the frame.
    void Close();
    void CloseChildren();
    void SetColourRgb(float r, float g, float b);
    void SetColour(const float rgb[3]) { SetColourRgb(rgb[0], rgb[1], rgb[2]); }
    const float* Colour() const { return colour_; }
    void SetAlpha(float alpha) { alpha_ = alpha; }
    float Alpha() const { return alpha_; }
    void SetFilled(bool filled);
    void SetTransparent() { transparent_ = true; }
    // A left press on this widget gives it the mouse capture.
    void SetCapturesMouse() { capturesMouse_ = true; }

    // ---- image ----
    // Someone else's image (not deleted with the widget); atCorner draws it
    // at the bottom left at its own size, else centred.
    void SetSharedImage(Image* image, bool atCorner);
    void SetOwnedImage(std::unique_ptr<Image> image, bool atCorner);
    // The resource name + ".bmp", owned.
    void SetImageByName(const std::string& name, int rectangleMode, bool atCorner);
    // byteCount bytes of the stream (its whole size for 0 or less), owned.
    void SetImageFromStream(std::int32_t byteCount, Stream& stream, int rectangleMode, bool atCorner);
    Image* GetImage() const { return image_; }

    // ---- ticks ----
    // ms between Tick calls; -1 every frame; 0 never.
    void SetTickPeriod(std::int32_t ms);
    std::int32_t TickPeriod() const { return tickPeriod_; }
    bool HasTickingDescendants() const { return hasTickingDescendants_; }

    // ---- the tree walks the Environment drives ----
    // MouseEvent with the screen point turned into widget coordinates.
    void MouseEventAt(int code, int screenX, int screenY, int capture);
    // The deepest shown, input-accepting widget under the point receives the
    // event and is answered; null when the point is outside.
    Widget* DeliverMouse(int code, int screenX, int screenY, const Widget* captureHolder);
    // Draws this widget and its subtree (see the file comment); true when
    // anything of it was drawn.
    bool DrawTree(bool forced);
    // Ticks this widget and walks into subtrees that hold ticking widgets.
    void TickTree();
    // Deletes the closing widgets below this one.
    void DeleteClosed();

    // ---- GL set-ups for drawing the widget ----
    // Viewport on the widget, pixel projection offset by 0.375, lighting,
    // texturing, depth and culling off, flat shading.
    void Begin2D() const;
    // Viewport on the widget, texturing, depth and back-face culling on,
    // smooth shading, default material; the projection is left to the widget.
    void Begin3D() const;
    // Begin2D on another rectangle (screen coordinates), for clipping.
    static void Begin2DOn(int x, int y, int width, int height);

protected:
    // Fields a subclass may change directly (it then redraws itself).
    float colour_[3] = {0.0f, 0.0f, 0.0f};
    float alpha_ = 1.0f;

    // Subclasses resize themselves (a label to its font, a text block to its
    // lines); no redraw.
    void SetSize(int width, int height);
    void SetPositionAbsolute(int x, int y);

private:
    void MarkTickingAncestors();
    void DeleteImage();

    static Widget* sRoot;

    Widget* parent_ = nullptr;
    std::int32_t tickPeriod_ = 0;
    std::uint32_t lastTick_ = 0;
    std::int16_t x_ = 0;
    std::int16_t y_ = 0;
    std::int16_t width_ = 0;
    std::int16_t height_ = 0;
    std::uint8_t framesDrawn_ = 0;
    bool hasTickingDescendants_ = false;
    bool closing_ = false;
    bool beingDestroyed_ = false;
    bool capturesMouse_ = false;
    bool visible_ = true;
    bool enabled_ = true;
    bool flat_ = true;
    bool alwaysRedraw_ = false;
    bool filled_ = false;
    bool transparent_ = false;
    bool imageShared_ = false;
    bool imageAtCorner_ = false;
    Image* image_ = nullptr;
    std::vector<Widget*> children_;
};
