#pragma once
// The side password popup: covers the whole screen so that the other
// player's view stays hidden, shows the side's insignia and nation, and
// either sets the local side's password (a new hot-seat or e-mail game) or
// asks for it before the side's phase goes on. The typed text is never
// kept: the application stores a digest, a failed check empties the field.
//
// Commands: 333 sets the password and closes; 334 checks it (right: closes
// and starts the clock when the phase row starts it; wrong: the field is
// emptied and the failure line shows for 1.5 s, then fades out over 2.5 s);
// 335 gives up (in e-mail play the battle is deleted and the main menu
// built, else the command panel is asked to leave the battle).
#include <cstdint>

#include "app/ui/Widget.h"

class Label;
class TextField;

class PlayerPasswordPopup : public Widget {
public:
    static constexpr int kProving = 0;
    static constexpr int kSetting = 1;
    static constexpr int kSetCommand = 333;
    static constexpr int kCheckCommand = 334;
    static constexpr int kGiveUpCommand = 335;
    static constexpr std::uint32_t kFailureShownMs = 1500;
    static constexpr std::uint32_t kFailureGoneMs = 4000;
    static constexpr std::int32_t kPanelWidth = 600;
    static constexpr std::int32_t kPanelHeight = 210;
    static constexpr std::int32_t kMaxPasswordLength = 32;

    // Over the whole of the parent (the root): mode kSetting or kProving.
    PlayerPasswordPopup(Widget* parent, int mode);

    bool HandleCommand(int id) override;
    // Every frame: the failure line's fade.
    void Tick() override;

    int Mode() const { return mode_; }
    TextField* Field() const { return field_; }
    // Null in the setting form.
    Label* FailureLine() const { return failure_; }
    Widget* FailureCover() const { return cover_; }

private:
    void Check();

    int mode_;
    TextField* field_ = nullptr;
    Label* failure_ = nullptr;
    Widget* cover_ = nullptr;
    std::uint32_t failureTime_ = 0;
};
