#pragma once
// The clickable widget: it sends its command id up the widget tree when it
// fires, on a release inside the button (holding the mouse capture from the
// press) or already on the press, and can repeat while held. It keeps a
// look that drawing subclasses show; a plain Button draws only the widget's
// background and image.
#include <cstdint>

#include "app/ui/Widget.h"

class Button : public Widget {
public:
    // Looks.
    static constexpr int kNormal = 0;
    static constexpr int kRollover = 1;
    static constexpr int kPressed = 2;
    static constexpr int kSelected = 3;

    // A button that fires on release takes the mouse capture on a left press.
    Button(Widget* parent, int x, int y, int width, int height, int commandId, bool firesOnPress, bool keepInside);
    // Leaves the default-button stack when it is on it.
    ~Button() override;

    void MouseEvent(int code, int x, int y, int capture) override;

    // Fires by program: forced needs only the button's own visible and
    // enabled flags, otherwise it must be shown and accept input.
    void Press(bool forced);

    int Look() const { return look_; }
    // Stores a look and redraws when it changed.
    void SetLook(int look);
    int CommandId() const { return commandId_; }
    void SetCommandId(int id) { commandId_ = id; }
    bool FiresOnPress() const { return firesOnPress_; }
    // ms between repeats while held; -1 for none.
    void SetRepeatPeriod(std::int32_t ms) { repeatPeriod_ = ms; }
    std::int32_t RepeatPeriod() const { return repeatPeriod_; }
    std::uint32_t RepeatStart() const { return repeatStart_; }
    // Puts the button on the Environment's default-button stack: Enter then
    // presses it (a release at (1, 1) with the capture held).
    void MakeDefault();
    bool IsDefault() const { return default_; }

private:
    int look_ = kNormal;
    int commandId_;
    std::int32_t repeatPeriod_ = -1;
    std::uint32_t repeatStart_ = 0;
    bool default_ = false;
    bool firesOnPress_;
    // A selected button fired on this press; the release that ends the same
    // press does not fire it again.
    bool firedOnSelectedPress_ = false;
};

// A button that flips between the normal and the selected look each time it
// fires.
class ToggleButton : public Button {
public:
    using Button::Button;
    void SendCommand(int id) override;
};
