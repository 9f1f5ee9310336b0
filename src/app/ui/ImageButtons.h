#pragma once
// The six buttons drawn from image sets: each is a look (ButtonLook or
// LabelButtonLook) followed by its widget part (Button, ToggleButton or
// RadioButton). The widget is as large as the set's normal image; the
// position and command id are the caller's.
//
// Of the widget operations each overrides three: Draw draws the look for the
// widget's enabled flag and the button's look state; MouseEvent runs the
// button's own mouse logic, then the look's mouse hook; the destructor
// destroys the widget part, then the look. The others are the widget
// part's.
//
//   ImageButton        ButtonLook       Button       fires on release
//   LabelButton        LabelButtonLook  Button       fires on release
//   ImageToggleButton  ButtonLook       ToggleButton fires on press
//   LabelToggleButton  LabelButtonLook  ToggleButton fires on press
//   ImageRadioButton   ButtonLook       RadioButton  as the caller says
//   LabelRadioButton   LabelButtonLook  RadioButton  as the caller says
#include "app/ui/Button.h"
#include "app/ui/ButtonLook.h"
#include "app/ui/LabelButtonLook.h"
#include "app/ui/RadioButton.h"

class ImageButton : public ButtonLook, public Button {
public:
    ImageButton(Widget* parent, int x, int y, int commandId, const ButtonLookSpec& spec);
    void Draw() override;
    void MouseEvent(int code, int x, int y, int capture) override;
};

class LabelButton : public LabelButtonLook, public Button {
public:
    LabelButton(char hotkey, Widget* parent, int x, int y, int commandId, bool highlight, const ButtonLookSpec& spec);
    void Draw() override;
    void MouseEvent(int code, int x, int y, int capture) override;
};

class ImageToggleButton : public ButtonLook, public ToggleButton {
public:
    ImageToggleButton(Widget* parent, int x, int y, int commandId, const ButtonLookSpec& spec);
    void Draw() override;
    void MouseEvent(int code, int x, int y, int capture) override;
};

class LabelToggleButton : public LabelButtonLook, public ToggleButton {
public:
    LabelToggleButton(char hotkey, Widget* parent, int x, int y, int commandId, bool highlight,
                      const ButtonLookSpec& spec);
    void Draw() override;
    void MouseEvent(int code, int x, int y, int capture) override;
};

class ImageRadioButton : public ButtonLook, public RadioButton {
public:
    ImageRadioButton(RadioGroup* group, bool firesOnPress, Widget* parent, int x, int y, int commandId,
                     const ButtonLookSpec& spec);
    void Draw() override;
    void MouseEvent(int code, int x, int y, int capture) override;
};

class LabelRadioButton : public LabelButtonLook, public RadioButton {
public:
    LabelRadioButton(char hotkey, RadioGroup* group, bool firesOnPress, Widget* parent, int x, int y, int commandId,
                     bool highlight, const ButtonLookSpec& spec);
    void Draw() override;
    void MouseEvent(int code, int x, int y, int capture) override;
};
