#pragma once
// A page of the command panel: the buttons of one command group, three
// columns of three, each labelled with its command's name, showing its
// hotkey (the command's own letter when it has one, else the key of its
// place in the group) and sending the command number. Groups 0 and 1 are
// radio pages (one pending command shows selected); groups 2 and 3 are
// button pages, whose hide, deploy and hatch commands are toggles.
//
// Button states: 0 hidden, 1 shown disabled, 2 shown enabled.
#include <cstdint>
#include <vector>

#include "app/ui/RadioButton.h"
#include "app/ui/Widget.h"

class Button;

class CommandPage : public Widget {
public:
    static constexpr int kWidth = 235;
    static constexpr int kHeight = 99;

    CommandPage(Widget* parent, std::int32_t group);

    std::int32_t Group() const { return group_; }

    // ---- the page's four operations ----
    // The command's button hidden (0), shown disabled (1) or enabled (2);
    // a command not on the page is ignored.
    virtual void SetCommandState(std::int32_t state, std::int32_t command);
    // Shows the page with the command's button as the pending one.
    virtual void ShowWithCommand(std::int32_t command) = 0;
    virtual void ClearHighlight() = 0;
    // Presses the command's button: it must be shown and enabled, and with
    // requireInput accept input as well.
    virtual void PressCommand(std::int32_t command, bool requireInput);

    // The command's button on this page, or null.
    virtual Button* ButtonOf(std::int32_t command) const = 0;
    // Where the k-th button of a page sits (from the page's bottom left).
    static int ButtonX(int k) { return (k % 3) * 80 + 2; }
    static int ButtonY(int k) { return kHeight - (k / 3) * 34 - 31; }

protected:
    struct ButtonParts;
    // The label, hotkey and looks of the k-th button of the group, the
    // command being c.
    static ButtonParts PartsOf(std::int32_t group, int k, std::int32_t command);

private:
    std::int32_t group_;
};

class RadioCommandPage : public CommandPage {
public:
    RadioCommandPage(Widget* parent, std::int32_t group);
    void ShowWithCommand(std::int32_t command) override;
    void ClearHighlight() override;
    Button* ButtonOf(std::int32_t command) const override;
    const RadioGroup& Radio() const { return radio_; }

private:
    RadioGroup radio_{false};
};

class ButtonCommandPage : public CommandPage {
public:
    ButtonCommandPage(Widget* parent, std::int32_t group);
    void ShowWithCommand(std::int32_t command) override;
    void ClearHighlight() override;
    Button* ButtonOf(std::int32_t command) const override;

private:
    // The toggles first, in the group's order, then the plain buttons.
    Button* toggles_[3] = {nullptr, nullptr, nullptr};
    std::vector<Button*> buttons_;
};
