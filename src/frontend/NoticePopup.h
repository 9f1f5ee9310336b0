#pragma once
// The main menu's notice that an e-mail turn file was damaged (its stored
// checksum did not match its contents): "confirmations" line 15.
#include "frontend/NoticeWindow.h"

class NoticePopup : public NoticeWindow {
public:
    static constexpr int kHeight = 180;
    explicit NoticePopup(Widget* parent);
};
