#pragma once
// The main menu's notice that the network host's game needs a content
// module this program does not know: "module warning" line 0, a blank and
// line 2. Built with the host's required-modules word.
#include <cstdint>

#include "frontend/NoticeWindow.h"

class ModuleWarningPopup : public NoticeWindow {
public:
    static constexpr int kHeight = 180;
    ModuleWarningPopup(Widget* parent, std::uint32_t modulesWord);

    std::uint32_t ModulesWord() const { return modulesWord_; }

private:
    std::uint32_t modulesWord_;
};
