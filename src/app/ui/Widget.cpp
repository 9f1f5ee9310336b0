#include "app/ui/Widget.h"

#include <GL/gl.h>

#include <algorithm>

#include "app/AppController.h"
#include "gfx/Draw2D.h"
#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "gfx/Image.h"
#include "gfx/LightSet.h"
#include "gfx/Material.h"
#include "platform/Environment.h"
#include "platform/Stream.h"
#include "platform/TimeCompare.h"

Widget* Widget::sRoot = nullptr;

namespace {

std::int16_t Clamp16(int value) {
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

std::uint32_t RealNow() { return gEnvironment != nullptr ? gEnvironment->RealTime() : 0; }

// One axis of the placement: a negative position centres, keep-inside moves
// the far edge back to the parent's and then the start up to the parent's.
int PlaceOnAxis(int given, int size, const Widget* parent, bool horizontal, bool keepInside) {
    if (parent == nullptr) return given;
    const int parentStart = horizontal ? parent->X() : parent->Y();
    const int parentSize = horizontal ? parent->Width() : parent->Height();
    int position = given < 0 ? parentStart + (parentSize - size) / 2 : parentStart + given;
    if (keepInside) {
        if (position + size > parentStart + parentSize) position = parentStart + parentSize - size;
        if (position < parentStart) position = parentStart;
    }
    return position;
}

}  // namespace

Widget::Widget(Widget* parent, int x, int y, int width, int height, bool alwaysRedraw, bool flat, bool keepInside) {
    // The Environment's root is made on first use: before it.
    if (parent == nullptr && sRoot == nullptr && gEnvironment != nullptr) gEnvironment->Root();
    const bool makingRoot = sRoot == nullptr && parent == nullptr;
    if (parent == nullptr) parent = sRoot;
    parent_ = parent;
    flat_ = flat;
    alwaysRedraw_ = alwaysRedraw || (parent != nullptr && parent->alwaysRedraw_);
    if (parent != nullptr) {
        if (width < 0) width = parent->width_;
        if (height < 0) height = parent->height_;
    }
    width_ = Clamp16(width);
    height_ = Clamp16(height);
    x_ = Clamp16(PlaceOnAxis(x, width_, parent, true, keepInside));
    y_ = Clamp16(PlaceOnAxis(y, height_, parent, false, keepInside));
    if (makingRoot) {
        sRoot = this;
        return;
    }
    if (parent != nullptr) parent->children_.push_back(this);
    InvalidateOrRoot();
}

Widget::~Widget() {
    beingDestroyed_ = true;
    if (gEnvironment != nullptr) gEnvironment->ForgetWidget(this);
    DeleteImage();
    // Each child's destructor finds this widget being destroyed and leaves
    // the array alone; the loop shortens it.
    while (!children_.empty()) {
        Widget* child = children_.back();
        children_.pop_back();
        delete child;
    }
    Detach();
    if (sRoot == this) sRoot = nullptr;
}

// ---- virtual operations ----

void Widget::SetVisible(bool visible) {
    if (visible == visible_) return;
    if (visible) {
        visible_ = true;
        InvalidateOrRoot();
    } else {
        visible_ = false;
        if (parent_ != nullptr) parent_->Invalidate();
    }
}

void Widget::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Invalidate();
}

void Widget::DrawScene(int) {}

void Widget::Draw() {
    if (filled_) {
        if (!flat_) Begin2D();
        FillRect2D(0, 0, width_, height_, colour_, alpha_);
        if (!flat_) Begin3D();
    }
    if (image_ == nullptr) return;
    if (imageAtCorner_) {
        image_->Draw(0, 0, alpha_);
    } else {
        const int w = std::min(image_->Width(), static_cast<std::int32_t>(width_));
        const int h = std::min(image_->Height(), static_cast<std::int32_t>(height_));
        const int x = std::max(0, (width_ - image_->Width()) / 2);
        const int y = std::max(0, (height_ - image_->Height()) / 2);
        image_->DrawPart(x, y, 0, 0, w, h, alpha_);
    }
}

void Widget::PrepareScene() {}
void Widget::MouseEvent(int, int, int, int) {}
void Widget::Reserved(int, int, int, int) {}
void Widget::OnInvalidated() {}
void Widget::Tick() {}
bool Widget::HandleCommand(int) { return false; }

void Widget::SendCommand(int id) {
    if (id == 0) return;
    if (HandleCommand(id)) return;
    if (parent_ != nullptr) {
        parent_->SendCommand(id);
    } else if (gAppController != nullptr) {
        gAppController->HandleCommand(id);
    }
}

// ---- the tree ----

void Widget::AddChild(Widget* child) { children_.push_back(child); }

void Widget::RemoveChild(Widget* child) {
    if (beingDestroyed_) return;
    const auto found = std::find(children_.begin(), children_.end(), child);
    if (found != children_.end()) children_.erase(found);
    Invalidate();
}

void Widget::Detach() {
    if (parent_ == nullptr || parent_->beingDestroyed_) return;
    const std::uint32_t window = WindowIndex();
    if (window > 0 && window != kNoWindow && sRoot != nullptr) sRoot->Invalidate();
    Widget* parent = parent_;
    parent->RemoveChild(this);
    parent_ = nullptr;
}

void Widget::SetParent(Widget* parent) {
    if (parent == nullptr) parent = sRoot;
    if (parent == parent_ || parent == this || parent == nullptr) return;
    Detach();
    parent_ = parent;
    parent->children_.push_back(this);
    Invalidate();
}

bool Widget::Contains(const Widget* other) const {
    if (other == this) return true;
    for (const Widget* child : children_) {
        if (child->Contains(other)) return true;
    }
    return false;
}

bool Widget::IsShown() const {
    for (const Widget* w = this; w != nullptr; w = w->parent_) {
        if (!w->visible_) return false;
    }
    return true;
}

bool Widget::AcceptsInput() const {
    for (const Widget* w = this; w != nullptr; w = w->parent_) {
        if (!w->enabled_ || w->closing_) return false;
    }
    if (sRoot == nullptr) return true;
    // Compared as unsigned: with no window open nothing takes input.
    const std::uint32_t topmost = static_cast<std::uint32_t>(sRoot->ChildCount() - 1);
    return WindowIndex() >= topmost;
}

std::uint32_t Widget::WindowIndex() const {
    if (parent_ == nullptr) return kNoWindow;
    if (sRoot == nullptr || sRoot->ChildCount() <= 1) return 0;
    if (parent_ == sRoot) {
        const auto& windows = sRoot->children_;
        const auto found = std::find(windows.begin(), windows.end(), this);
        return found == windows.end() ? 0 : static_cast<std::uint32_t>(found - windows.begin());
    }
    return parent_->WindowIndex();
}

Widget* Widget::OpaqueAncestor() {
    Widget* w = this;
    while (w->transparent_ && w->parent_ != nullptr) w = w->parent_;
    return w;
}

// ---- position and size ----

void Widget::MoveTo(int x, int y) {
    const int baseX = parent_ != nullptr ? parent_->x_ : 0;
    const int baseY = parent_ != nullptr ? parent_->y_ : 0;
    Shift(baseX + x - x_, baseY + y - y_);
}

void Widget::Shift(int dx, int dy) {
    x_ = Clamp16(x_ + dx);
    y_ = Clamp16(y_ + dy);
    for (Widget* child : children_) child->Shift(dx, dy);
}

bool Widget::ContainsPoint(int screenX, int screenY) const {
    return screenX >= x_ && screenX < x_ + width_ && screenY >= y_ && screenY < y_ + height_;
}

void Widget::SetSize(int width, int height) {
    width_ = Clamp16(width);
    height_ = Clamp16(height);
}

void Widget::SetPositionAbsolute(int x, int y) { Shift(x - x_, y - y_); }

// ---- redraw ----

void Widget::Invalidate() {
    if (!IsShown()) return;
    framesDrawn_ = 0;
    OnInvalidated();
    if (sRoot == nullptr || sRoot->ChildCount() <= 1) return;
    // The windows open over the screen are redrawn with anything under them.
    for (int i = 1; i < sRoot->ChildCount(); ++i) {
        Widget* window = sRoot->children_[static_cast<std::size_t>(i)];
        window->framesDrawn_ = 0;
        window->OnInvalidated();
    }
}

void Widget::InvalidateOrRoot() {
    if (WindowIndex() > 0 && sRoot != nullptr) {
        sRoot->Invalidate();
    } else {
        Invalidate();
    }
}

// ---- flags and looks ----

void Widget::Close() {
    SetVisible(false);
    closing_ = true;
    if (gEnvironment != nullptr) gEnvironment->MarkWidgetClosed();
}

void Widget::CloseChildren() {
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Close();
}

void Widget::SetColourRgb(float r, float g, float b) {
    if (r == colour_[0] && g == colour_[1] && b == colour_[2]) return;
    colour_[0] = r;
    colour_[1] = g;
    colour_[2] = b;
    Invalidate();
}

void Widget::SetFilled(bool filled) {
    if (filled == filled_) return;
    filled_ = filled;
    Invalidate();
}

// ---- image ----

void Widget::DeleteImage() {
    if (!imageShared_) delete image_;
    image_ = nullptr;
    imageShared_ = false;
}

void Widget::SetSharedImage(Image* image, bool atCorner) {
    if (image != image_) DeleteImage();
    image_ = image;
    imageShared_ = true;
    imageAtCorner_ = atCorner;
    Invalidate();
}

void Widget::SetOwnedImage(std::unique_ptr<Image> image, bool atCorner) {
    DeleteImage();
    image_ = image.release();
    imageShared_ = false;
    imageAtCorner_ = atCorner;
    Invalidate();
}

void Widget::SetImageByName(const std::string& name, int rectangleMode, bool atCorner) {
    SetOwnedImage(Image::FromResource(name, rectangleMode), atCorner);
}

void Widget::SetImageFromStream(std::int32_t byteCount, Stream& stream, int rectangleMode, bool atCorner) {
    // 0 asks the decoder for the whole stream.
    const std::uint32_t count = byteCount <= 0 ? 0 : static_cast<std::uint32_t>(byteCount);
    SetOwnedImage(Image::FromStream(stream, count, rectangleMode), atCorner);
}

// ---- ticks ----

void Widget::SetTickPeriod(std::int32_t ms) {
    tickPeriod_ = ms;
    if (ms != 0 && parent_ != nullptr) parent_->MarkTickingAncestors();
}

void Widget::MarkTickingAncestors() {
    for (Widget* w = this; w != nullptr; w = w->parent_) w->hasTickingDescendants_ = true;
}

// ---- tree walks ----

void Widget::MouseEventAt(int code, int screenX, int screenY, int capture) {
    MouseEvent(code, screenX - x_, screenY - y_, capture);
}

Widget* Widget::DeliverMouse(int code, int screenX, int screenY, const Widget* captureHolder) {
    if (!IsShown() || !AcceptsInput() || !ContainsPoint(screenX, screenY)) return nullptr;
    for (std::size_t i = children_.size(); i-- > 0;) {
        Widget* receiver = children_[i]->DeliverMouse(code, screenX, screenY, captureHolder);
        if (receiver != nullptr) return receiver;
    }
    const int capture = captureHolder == nullptr ? kNoCapture : (captureHolder == this ? kCaptureHere : kCaptureElsewhere);
    MouseEventAt(code, screenX, screenY, capture);
    return this;
}

bool Widget::DrawTree(bool forced) {
    if (!IsShown() || closing_ || width_ <= 0 || height_ <= 0) return false;
    const bool drawn = forced || alwaysRedraw_ || framesDrawn_ < kDrawnFrames;
    if (drawn) {
        if (flat_) {
            Begin2D();
        } else {
            Begin3D();
        }
        Draw();
        if (!alwaysRedraw_ && framesDrawn_ < kDrawnFrames) ++framesDrawn_;
    }
    bool anything = drawn;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        // The root's children are the windows: one over a window that drew
        // is drawn again on top of it.
        const bool over = this == sRoot && anything;
        anything = children_[i]->DrawTree(drawn || over) || anything;
    }
    return anything;
}

void Widget::TickTree() {
    if (closing_) return;
    if (tickPeriod_ != 0) {
        const std::uint32_t now = RealNow();
        if (tickPeriod_ == -1 || TimeElapsed(now, lastTick_) >= static_cast<std::uint32_t>(tickPeriod_)) {
            lastTick_ = now;
            Tick();
        }
    }
    if (!hasTickingDescendants_) return;
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->TickTree();
}

void Widget::DeleteClosed() {
    for (std::size_t i = children_.size(); i-- > 0;) {
        if (i >= children_.size()) continue;
        Widget* child = children_[i];
        if (child->closing_) {
            delete child;  // leaves the array itself
        } else {
            child->DeleteClosed();
        }
    }
}

// ---- GL set-ups ----

void Widget::Begin2DOn(int x, int y, int width, int height) {
    glViewport(x, y, width, height);
    if (gEnvironment != nullptr) {
        gEnvironment->Lights().Enable(false);
        gEnvironment->SetAppliedCamera(nullptr);
    } else {
        glDisable(GL_LIGHTING);
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, static_cast<double>(width), 0.0, static_cast<double>(height), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.375f, 0.375f, 0.0f);
    if (gHasMultisample) glDisable(GL_MULTISAMPLE);
    glDisable(GL_TEXTURE_2D);
    if (glIsEnabled(GL_DEPTH_TEST)) glDisable(GL_DEPTH_TEST);
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    if (depthWrites) glDepthMask(GL_FALSE);
    glShadeModel(GL_FLAT);
    SetCullMode(0);
}

void Widget::Begin2D() const { Begin2DOn(x_, y_, width_, height_); }

void Widget::Begin3D() const {
    glViewport(x_, y_, width_, height_);
    if (gEnvironment != nullptr) {
        gEnvironment->Lights().Enable(false);
        gEnvironment->SetAppliedCamera(nullptr);
    } else {
        glDisable(GL_LIGHTING);
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (gHasMultisample && gAppController != nullptr && gAppController->MultisampleEnabled()) glEnable(GL_MULTISAMPLE);
    glEnable(GL_TEXTURE_2D);
    if (!glIsEnabled(GL_DEPTH_TEST)) glEnable(GL_DEPTH_TEST);
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    if (!depthWrites) glDepthMask(GL_TRUE);
    glShadeModel(GL_SMOOTH);
    SetCullMode(1);
    ApplyDefaultMaterial();
}
