#include "hud/ModalInfoWindow.h"

ModalInfoWindow::ModalInfoWindow(int width, int height) : Widget(nullptr, -1, -1, width, height, true, true, true) {
    SetFilled(true);
    SetAlpha(0.75f);
}

void ModalInfoWindow::MouseEvent(int code, int x, int y, int capture) {
    if (code == kLeftPress || code == kRightPress || code == kLeftOutside || code == kRightOutside) {
        Close();
        return;
    }
    Widget::MouseEvent(code, x, y, capture);
}
