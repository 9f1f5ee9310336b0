#include "app/ui/ImageButtons.h"

#include "platform/Environment.h"

namespace {

// The button's own logic, then the look's hook; a handler of the command
// fired may have deleted the button, and then the hook does not run.
template <class Part>
void LookedMouseEvent(Part& part, ButtonLook& look, int code, int x, int y, int capture) {
    part.Part::MouseEvent(code, x, y, capture);
    if (gEnvironment != nullptr && gEnvironment->Root() != nullptr && !gEnvironment->IsWidgetAlive(&part)) return;
    look.MouseHook(code, x, y);
}

void DrawButtonLook(ButtonLook& look, const Button& button) { look.Draw(button.Enabled(), button.Look()); }

}  // namespace

ImageButton::ImageButton(Widget* parent, int x, int y, int commandId, const ButtonLookSpec& spec)
    : ButtonLook(spec), Button(parent, x, y, ImageWidth(), ImageHeight(), commandId, false, false) {}
void ImageButton::Draw() { DrawButtonLook(*this, *this); }
void ImageButton::MouseEvent(int code, int x, int y, int capture) {
    LookedMouseEvent<Button>(*this, *this, code, x, y, capture);
}

LabelButton::LabelButton(char hotkey, Widget* parent, int x, int y, int commandId, bool highlight,
                         const ButtonLookSpec& spec)
    : LabelButtonLook(hotkey, highlight, spec),
      Button(parent, x, y, ImageWidth(), ImageHeight(), commandId, false, false) {}
void LabelButton::Draw() { DrawButtonLook(*this, *this); }
void LabelButton::MouseEvent(int code, int x, int y, int capture) {
    LookedMouseEvent<Button>(*this, *this, code, x, y, capture);
}

ImageToggleButton::ImageToggleButton(Widget* parent, int x, int y, int commandId, const ButtonLookSpec& spec)
    : ButtonLook(spec), ToggleButton(parent, x, y, ImageWidth(), ImageHeight(), commandId, true, false) {}
void ImageToggleButton::Draw() { DrawButtonLook(*this, *this); }
void ImageToggleButton::MouseEvent(int code, int x, int y, int capture) {
    LookedMouseEvent<ToggleButton>(*this, *this, code, x, y, capture);
}

LabelToggleButton::LabelToggleButton(char hotkey, Widget* parent, int x, int y, int commandId, bool highlight,
                                     const ButtonLookSpec& spec)
    : LabelButtonLook(hotkey, highlight, spec),
      ToggleButton(parent, x, y, ImageWidth(), ImageHeight(), commandId, true, false) {}
void LabelToggleButton::Draw() { DrawButtonLook(*this, *this); }
void LabelToggleButton::MouseEvent(int code, int x, int y, int capture) {
    LookedMouseEvent<ToggleButton>(*this, *this, code, x, y, capture);
}

ImageRadioButton::ImageRadioButton(RadioGroup* group, bool firesOnPress, Widget* parent, int x, int y, int commandId,
                                   const ButtonLookSpec& spec)
    : ButtonLook(spec), RadioButton(group, parent, x, y, ImageWidth(), ImageHeight(), commandId, firesOnPress) {}
void ImageRadioButton::Draw() { DrawButtonLook(*this, *this); }
void ImageRadioButton::MouseEvent(int code, int x, int y, int capture) {
    LookedMouseEvent<RadioButton>(*this, *this, code, x, y, capture);
}

LabelRadioButton::LabelRadioButton(char hotkey, RadioGroup* group, bool firesOnPress, Widget* parent, int x, int y,
                                   int commandId, bool highlight, const ButtonLookSpec& spec)
    : LabelButtonLook(hotkey, highlight, spec),
      RadioButton(group, parent, x, y, ImageWidth(), ImageHeight(), commandId, firesOnPress) {}
void LabelRadioButton::Draw() { DrawButtonLook(*this, *this); }
void LabelRadioButton::MouseEvent(int code, int x, int y, int capture) {
    LookedMouseEvent<RadioButton>(*this, *this, code, x, y, capture);
}
