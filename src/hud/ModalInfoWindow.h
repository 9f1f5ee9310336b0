#pragma once
// The base of the battle's information windows: a top-level window centred
// on the screen, kept on it, filled at alpha 0.75 and drawn every frame.
// Any left or right press, inside it or outside it, closes it.
#include "app/ui/Widget.h"

class ModalInfoWindow : public Widget {
public:
    ModalInfoWindow(int width, int height);

    // Presses (2, 5) and presses outside the topmost window (7, 8) close
    // it; other events pass through unhandled.
    void MouseEvent(int code, int x, int y, int capture) override;
};
