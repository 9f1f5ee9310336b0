// The Environment's widget side: the root of the widget tree, pointer
// routing, ticks, deferred deletion and drawing of the tree, the text-field
// focus and tab order, the default-button stack and the lens-flare state.
#include <algorithm>

#include "app/AppController.h"
#include "app/ui/SceneLayers.h"
#include "app/ui/TextField.h"
#include "app/ui/Widget.h"
#include "gfx/GlHelpers.h"
#include "gfx/TextureCache.h"
#include "gfx/TextureRef.h"
#include "platform/Environment.h"

namespace {

constexpr const char* kLensFlareNames[Environment::kLensFlareTextures] = {"ring", "pinpoint", "medium", "even"};

bool CanTakeFocus(const TextField* field) { return field->IsShown() && field->AcceptsInput(); }

}  // namespace

// ---- the tree ----

Widget* Environment::Root() const {
    // The root's own construction asks for the root too (it has no parent):
    // it then finds none and becomes the tree's root.
    if (root_ == nullptr && !makingRoot_) {
        makingRoot_ = true;
        root_ = LaterPart<Widget>(new Widget(nullptr, 0, 0, screenWidth_, screenHeight_, false, true, true),
                                  DeleteLaterPart<Widget>);
        makingRoot_ = false;
    }
    return root_.get();
}

// DestroyRootWidget: platform/Environment.cpp (it deletes through the part).

Widget* Environment::TopModalWindow() const {
    Widget* root = Root();
    if (root == nullptr || root->ChildCount() <= 1) return nullptr;
    return root->Children().back();
}

bool Environment::IsWidgetAlive(const Widget* widget) const {
    Widget* root = Root();
    return widget != nullptr && root != nullptr && root->Contains(widget);
}

void Environment::RedrawAll() {
    if (Widget* root = Root()) root->Invalidate();
}

void Environment::CloseAllWindows() {
    if (Widget* root = Root()) root->CloseChildren();
}

void Environment::ForgetWidget(const Widget* widget) {
    if (captured_ == widget) captured_ = nullptr;
    if (lastMoveReceiver_ == widget) lastMoveReceiver_ = nullptr;
    if (lensFlareView_ == widget) lensFlareView_ = nullptr;
}

void Environment::TickWidgets() {
    Widget* root = Root();
    if (inactive_ || root == nullptr) return;
    root->TickTree();
}

void Environment::DeleteClosedWidgets() {
    if (!widgetClosed_) return;
    widgetClosed_ = false;
    if (Widget* root = Root()) root->DeleteClosed();
}

void Environment::DrawWidgets(bool forced) {
    if (Widget* root = Root()) root->DrawTree(forced);
}

// ---- pointer routing ----

void Environment::DispatchMouse(std::int32_t code, std::int32_t x, std::int32_t y) {
    if (code == Widget::kMove && inactive_) return;
    Widget* root = Root();
    const bool modal = root != nullptr && root->ChildCount() > 1;
    if (captured_ != nullptr && !IsWidgetAlive(captured_)) captured_ = nullptr;

    if (code == Widget::kLeftRelease && captured_ != nullptr) {
        Widget* holder = captured_;
        captured_ = nullptr;
        holder->MouseEventAt(Widget::kLeftRelease, x, y, Widget::kCaptureHere);
    } else {
        bool consumed = false;
        if (!modal && gAppController != nullptr) consumed = gAppController->MouseEvent(code, x, y);
        if (!consumed && root != nullptr && root->ChildCount() > 0) {
            Widget* top = root->Children().back();
            Widget* receiver = top->DeliverMouse(code, x, y, captured_);
            // The event may have deleted its receiver (or the window).
            if (receiver != nullptr && !IsWidgetAlive(receiver)) receiver = nullptr;
            if ((code == Widget::kLeftPress || code == Widget::kLeftDoubleClick) && receiver != nullptr &&
                receiver->CapturesMouseOnPress() && captured_ == nullptr) {
                captured_ = receiver;
            }
            if (code == Widget::kMove) {
                if (lastMoveReceiver_ != receiver && IsWidgetAlive(lastMoveReceiver_)) {
                    lastMoveReceiver_->MouseEventAt(Widget::kLeave, x, y,
                                                    captured_ != nullptr ? Widget::kCaptureElsewhere : Widget::kNoCapture);
                }
                lastMoveReceiver_ = receiver;
            }
            if (modal && receiver == nullptr && IsWidgetAlive(top)) {
                if (code == Widget::kLeftPress || code == Widget::kLeftDoubleClick) {
                    top->MouseEventAt(Widget::kLeftOutside, 0, 0, Widget::kNoCapture);
                } else if (code == Widget::kRightPress) {
                    top->MouseEventAt(Widget::kRightOutside, 0, 0, Widget::kNoCapture);
                }
            }
        }
    }

    // Screen edges, for every event code.
    if (captured_ != nullptr || modal || gAppController == nullptr) return;
    if (x == 0) {
        gAppController->ScreenEdge(0, y);
    } else if (x >= screenWidth_ - 1) {
        gAppController->ScreenEdge(2, y);
    } else if (y == 0) {
        gAppController->ScreenEdge(3, x);
    } else if (y >= screenHeight_ - 1) {
        gAppController->ScreenEdge(1, x);
    }
}

// ---- keyboard focus ----

void Environment::AddTextField(TextField* field) {
    if (tabOrder_.empty()) focusedField_ = field;
    tabOrder_.push_back(field);
}

void Environment::RemoveTextField(TextField* field) {
    if (tabOrder_.empty()) return;
    if (field == focusedField_) FocusNextTextField();
    const auto found = std::find(tabOrder_.begin(), tabOrder_.end(), field);
    if (found != tabOrder_.end()) tabOrder_.erase(found);
    // When no other field could take the focus, the search came back to the
    // field being removed: nothing keeps the focus then.
    if (focusedField_ == field) focusedField_ = nullptr;
}

void Environment::SetFocusedTextField(TextField* field) {
    if (focusedField_ != nullptr && IsWidgetAlive(focusedField_)) focusedField_->Invalidate();
    focusedField_ = field;
    if (field != nullptr) field->Invalidate();
}

TextField* Environment::FocusedTextField() {
    if (tabOrder_.empty()) return nullptr;
    if (focusedField_ == nullptr || !IsWidgetAlive(focusedField_) || !CanTakeFocus(focusedField_)) {
        focusedField_ = nullptr;
        FocusNextTextField();
    }
    return focusedField_;
}

void Environment::FocusNextTextField() {
    const auto focused = std::find(tabOrder_.begin(), tabOrder_.end(), focusedField_);
    const bool inOrder = focusedField_ != nullptr && focused != tabOrder_.end();
    if (inOrder) {
        for (auto it = focused + 1; it != tabOrder_.end(); ++it) {
            if (CanTakeFocus(*it)) {
                SetFocusedTextField(*it);
                return;
            }
        }
    }
    const auto last = inOrder ? focused + 1 : tabOrder_.end();
    for (auto it = tabOrder_.begin(); it != last; ++it) {
        if (CanTakeFocus(*it)) {
            SetFocusedTextField(*it);
            return;
        }
    }
    focusedField_ = nullptr;
}

// ---- default buttons ----

void Environment::PushDefaultButton(Widget* button) { defaultButtons_.push_back(button); }

void Environment::RemoveDefaultButton(Widget* button) {
    for (auto it = defaultButtons_.rbegin(); it != defaultButtons_.rend(); ++it) {
        if (*it == button) {
            defaultButtons_.erase(std::next(it).base());
            return;
        }
    }
}

Widget* Environment::DefaultButton() {
    while (!defaultButtons_.empty()) {
        Widget* top = defaultButtons_.back();
        if (IsWidgetAlive(top)) return top;
        defaultButtons_.pop_back();
    }
    return nullptr;
}

// ---- lens flares ----

// ResetLensFlareFrame: platform/Environment.cpp (every frame).

TextureRef& Environment::LensFlareTexture(int i) {
    if (!lensFlareTextures_) {
        lensFlareTextures_ = LaterPart<TextureRef>(new TextureRef[kLensFlareTextures], DeleteLaterParts<TextureRef>);
    }
    return lensFlareTextures_.get()[i];
}

void Environment::LoadLensFlares(bool load) {
    for (int i = 0; i < kLensFlareTextures; ++i) {
        TextureRef& record = LensFlareTexture(i);
        record.Release(Textures());
        if (!load) continue;
        record.texture = Textures().Texture(std::string("lensflare ") + kLensFlareNames[i], kTextureGeneratedMipmaps,
                                            kWrapRepeat, kWrapRepeat, 0.0f, &record.alphaMode, &record.width,
                                            &record.height);
    }
}

void Environment::AddLensFlareSource(float x, float y, float z) {
    std::int32_t windowX = 0, windowY = 0;
    float depth = 0.0f;
    if (!ProjectToScreen(false, x, y, z, windowX, windowY, depth)) return;
    lensFlarePoints_.push_back(windowX);
    lensFlarePoints_.push_back(windowY);
}

void Environment::SetLensFlareView(Widget* view, SceneSky* sky) {
    lensFlareView_ = view;
    if (sky != nullptr) sky->DrawHorizonDepth();
}

void Environment::DrawLensFlares() {
    if (lensFlareView_ == nullptr || lensFlarePoints_.empty() || lensFlareDrawer_ == nullptr) return;
    if (!IsWidgetAlive(lensFlareView_)) return;
    lensFlareDrawer_(*lensFlareView_, sunX_, sunY_, lensFlarePoints_);
}
