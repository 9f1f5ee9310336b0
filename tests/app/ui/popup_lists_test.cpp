// Popup lists, option lists, drop-down lists and popup menus: item layout,
// option-list selection with disabled items, popups kept inside the screen,
// an option list's popup item selecting, sending and hiding, plain popups
// closing after a command, the close modes, and the popup menu that ends the
// command mode.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/DropDownList.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/OptionList.h"
#include "app/ui/PopupItem.h"
#include "app/ui/PopupList.h"
#include "app/ui/PopupMenu.h"
#include "application/Application.h"
#include "battle/Battle.h"
#include "gfx/BitmapFont.h"
#include "platform/Environment.h"
#include "support/ApplicationTestRig.h"
#include "support/TestFont.h"
#include "support/WidgetTestRig.h"

namespace {

constexpr int kContent = 100;
constexpr int kItemHeight = 20;
constexpr int kMargin = 3;

class PopupListsTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        font_ = MakeTestFont(6, 14);
        for (BitmapFont*& f : table_) f = font_.get();
        UseInterfaceFonts(table_);
        screen = new ProbeWidget(nullptr, 0, 0, 1024, 768);
    }
    void TearDown() override {
        delete screen;
        ResetInterfaceFonts();
        WidgetTest::TearDown();
    }

    // A popup of items with the ids 500 + index; enabled[i] false disables
    // item i.
    PopupList* MakePopup(const std::vector<bool>& enabled, int closeMode = PopupList::kCloseOnLeft) {
        auto* popup = new PopupList(closeMode, nullptr, 0, 0, kContent, kItemHeight, kMargin, kMargin, kMargin,
                                    kMargin);
        for (std::size_t i = 0; i < enabled.size(); ++i) {
            new PopupItem(popup, "item " + std::to_string(i), 500 + static_cast<int>(i), enabled[i]);
        }
        return popup;
    }
    // An option list at (x, y) on the screen with x and y insets 3, extra
    // width 22 and top inset 3.
    OptionList* MakeList(const std::vector<bool>& enabled, int x = 500, int y = 400) {
        return new OptionList(MakePopup(enabled), screen, x, y, 0, 3, 22, 3, 3);
    }
    void Click(int x, int y) {
        env->DispatchMouse(2, x, y);
        env->DispatchMouse(4, x, y);
    }
    // The in-place items that are visible.
    static std::vector<int> VisibleInPlace(const OptionList& list) {
        std::vector<int> visible;
        for (int i = 0; i < list.ItemCount(); ++i) {
            if (list.InPlaceItem(i)->Visible()) visible.push_back(i);
        }
        return visible;
    }

    std::unique_ptr<BitmapFont> font_;
    BitmapFont* table_[kInterfaceFontCount] = {};
    ProbeWidget* screen = nullptr;
};

TEST_F(PopupListsTest, ItemsAreAddedFromTheTopDown) {
    PopupList* popup = MakePopup({true, true, true});
    EXPECT_EQ(popup->Parent(), &Root());
    EXPECT_EQ(popup->Width(), kContent + 2 * kMargin);
    EXPECT_EQ(popup->Height(), 3 * kItemHeight + 2 * kMargin);
    for (int i = 0; i < 3; ++i) {
        const PopupItemBase* item = popup->Item(i);
        EXPECT_EQ(item->Index(), i);
        EXPECT_EQ(item->X(), kMargin);
        EXPECT_EQ(item->Y(), kMargin + (2 - i) * kItemHeight) << i;
        EXPECT_EQ(item->Width(), kContent);
        EXPECT_EQ(item->Height(), kItemHeight);
        EXPECT_FALSE(item->FiresOnPress());
    }
    // Anchored: at the given point plus the anchor's position.
    ProbeWidget anchor(screen, 40, 50, 10, 10);
    PopupList anchored(1, &anchor, 5, 6, 10, 10, 0, 0, 0, 0);
    EXPECT_EQ(anchored.X(), 45);
    EXPECT_EQ(anchored.Y(), 56);
}

TEST_F(PopupListsTest, OptionListsAreSizedFromTheirPopupAndShowOnlyTheSelectedItem) {
    OptionList* list = MakeList({true, true, true});
    EXPECT_EQ(list->Height(), 3 + kItemHeight + 3);
    EXPECT_EQ(list->Width(), 22 + 3 + kContent);
    EXPECT_EQ(list->Popup()->Parent(), list);
    EXPECT_FALSE(list->Popup()->Visible());
    EXPECT_EQ(list->Popup()->Owner(), list);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->Popup()->Item(i)->Owner(), list);
        const PopupItemBase* inPlace = list->InPlaceItem(i);
        EXPECT_EQ(inPlace->Parent(), list);
        EXPECT_EQ(inPlace->Width(), kContent);
        EXPECT_EQ(inPlace->X(), 503);
        EXPECT_EQ(inPlace->Y(), 403);
        EXPECT_EQ(inPlace->CommandId(), 500 + i);
        EXPECT_TRUE(inPlace->Transparent());
    }
    EXPECT_EQ(VisibleInPlace(*list), std::vector<int>{0});

    DropDownList drop(MakePopup({true, true}), screen, 10, 10, 200);
    EXPECT_EQ(drop.Width(), 200);
    EXPECT_EQ(drop.Height(), 3 + kItemHeight + 3);
    EXPECT_EQ(drop.InPlaceItem(0)->Width(), 200 - 22 - 3);
}

TEST_F(PopupListsTest, SelectionSkipsDisabledItems) {
    // Item 0 disabled: the list starts on the first enabled item after it.
    OptionList* list = MakeList({false, false, true, true, false, true});
    EXPECT_EQ(list->SelectedIndex(), 2);
    EXPECT_EQ(list->PreviousIndex(), 2);
    EXPECT_EQ(VisibleInPlace(*list), std::vector<int>{2});

    EXPECT_FALSE(list->Select(4, true));   // disabled
    EXPECT_FALSE(list->Select(6, true));   // out of range
    EXPECT_FALSE(list->Select(-1, true));
    EXPECT_TRUE(list->Select(2, true));    // already selected: nothing sent
    EXPECT_TRUE(screen->offered.empty());
    EXPECT_TRUE(list->Select(3, true));
    EXPECT_EQ(screen->offered, std::vector<int>{503});
    EXPECT_EQ(list->PreviousIndex(), 2);
    EXPECT_EQ(VisibleInPlace(*list), std::vector<int>{3});
    EXPECT_TRUE(list->Select(2, false));
    EXPECT_EQ(screen->offered.size(), 1u);

    // Disabling the selected item moves to the last enabled item, not the
    // next one; in-place and popup items change together.
    list->SetItemEnabled(2, false, true);
    EXPECT_EQ(list->SelectedIndex(), 5);
    EXPECT_FALSE(list->InPlaceItem(2)->Enabled());
    EXPECT_FALSE(list->Popup()->Item(2)->Enabled());
    EXPECT_EQ(screen->offered.size(), 1u);
    // Without reselect the selection stays on a disabled item.
    list->SetItemEnabledByCommand(505, false, false);
    EXPECT_EQ(list->SelectedIndex(), 5);
    EXPECT_FALSE(list->Popup()->Item(5)->Enabled());
    list->SetItemEnabledByCommand(504, true, true);
    EXPECT_EQ(list->SelectedIndex(), 4);
    list->SetItemEnabled(9, false, true);  // ignored
    list->SetItemEnabled(-1, false, true);
    EXPECT_EQ(list->SelectedIndex(), 4);

    OptionList* none = MakeList({false, false, false});
    EXPECT_EQ(none->SelectedIndex(), 0);
    EXPECT_EQ(VisibleInPlace(*none), std::vector<int>{0});
}

TEST_F(PopupListsTest, PopupsOpenOverTheListAndAreKeptInsideTheScreen) {
    // Popups of 4 items: 106 x 86 on a 1024 x 768 screen.
    struct Case {
        int listX, listY, selected, popupX, popupY;
        bool over;  // not moved: the selected item lies exactly over the in-place item
    };
    const Case cases[] = {
        {500, 400, 1, 500, 360, true},
        {500, 400, 3, 500, 400, true},
        {1000, 400, 0, 917, 340, false},  // near the right edge: 1024 - 106 - 1
        {500, 740, 3, 500, 681, false},   // near the top: 768 - 86 - 1
        {500, 20, 0, 500, 0, false},      // would start below 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.listX << "," << c.listY << " selected " << c.selected);
        OptionList* list = MakeList({true, true, true, true}, c.listX, c.listY);
        ASSERT_TRUE(list->Select(c.selected, false));
        PopupList* popup = list->Popup();
        list->OpenPopup();
        EXPECT_EQ(popup->Parent(), &Root());
        EXPECT_EQ(Root().Children().back(), popup);
        EXPECT_TRUE(popup->IsShown());
        EXPECT_EQ(popup->X(), c.popupX);
        EXPECT_EQ(popup->Y(), c.popupY);
        if (c.over) {
            EXPECT_EQ(popup->Item(c.selected)->Y(), list->InPlaceItem(c.selected)->Y());
        }
        popup->Close(false);
        EXPECT_EQ(popup->Parent(), list);
        EXPECT_FALSE(popup->Visible());
        delete list;
    }
}

TEST_F(PopupListsTest, APopupItemOfAnOptionListSelectsSendsAndHides) {
    OptionList* list = MakeList({true, true, true, true});
    ASSERT_TRUE(list->Select(1, false));
    PopupList* popup = list->Popup();
    int selectedWhenSent = -1;
    screen->onCommand = [&](int) { selectedWhenSent = list->SelectedIndex(); };

    Click(550, 410);  // the in-place item opens the popup and sends nothing
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->Parent(), &Root());
    EXPECT_TRUE(screen->offered.empty());
    EXPECT_TRUE(controller->commands.empty());
    ASSERT_EQ(popup->Y(), 360);

    Click(550, 390);  // item 2 of the popup (y 383 to 402)
    EXPECT_EQ(list->SelectedIndex(), 2);
    EXPECT_EQ(list->PreviousIndex(), 1);
    EXPECT_EQ(VisibleInPlace(*list), std::vector<int>{2});
    EXPECT_EQ(screen->offered, std::vector<int>{502});  // from the list up
    EXPECT_EQ(selectedWhenSent, 2);                      // selected before it was sent
    EXPECT_EQ(controller->commands, std::vector<std::int32_t>{502});
    EXPECT_FALSE(popup->Visible());
    EXPECT_EQ(popup->Parent(), list);
    EXPECT_FALSE(popup->Closing());

    // Kept for the next opening.
    Frame();
    Click(550, 410);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->Y(), 380);
    env->DispatchMouse(2, 10, 700);  // a press outside (close mode 1) hides it again
    EXPECT_FALSE(popup->Visible());
    EXPECT_EQ(popup->Parent(), list);
    EXPECT_EQ(list->SelectedIndex(), 2);
}

TEST_F(PopupListsTest, APlainPopupSendsItsItemsCommandUpAndGoesAway) {
    PopupList* popup = MakePopup({true, true});
    popup->MoveTo(200, 200);
    Click(250, 205);  // item 1, at the bottom
    EXPECT_EQ(controller->commands, std::vector<std::int32_t>{501});
    EXPECT_TRUE(popup->Closing());
    EXPECT_TRUE(env->IsWidgetAlive(popup));
    Frame();
    EXPECT_FALSE(env->IsWidgetAlive(popup));
}

TEST_F(PopupListsTest, CloseModesNameThePressesOutsideThatClose) {
    struct Case {
        int mode, code;
        bool closes;
    };
    const Case cases[] = {
        {1, 2, true}, {1, 5, false}, {2, 2, false}, {2, 5, true}, {3, 2, true}, {3, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " code " << c.code);
        PopupList* popup = MakePopup({true}, c.mode);
        popup->MoveTo(200, 200);
        env->DispatchMouse(c.code, 600, 600);
        EXPECT_EQ(popup->Closing(), c.closes);
        EXPECT_TRUE(screen->events.empty());  // the screen below hears nothing
        popup->PopupList::Close(false);
        Frame();
        ASSERT_FALSE(env->IsWidgetAlive(popup));
    }
}

TEST_F(PopupListsTest, AListAndItsOpenPopupMayGoInEitherOrder) {
    OptionList* list = MakeList({true, true});
    PopupList* popup = list->Popup();
    list->OpenPopup();
    delete list;  // the open popup forgets it and closes
    EXPECT_TRUE(popup->Closing());
    EXPECT_EQ(popup->Owner(), nullptr);
    EXPECT_EQ(popup->Item(0)->Owner(), nullptr);
    Frame();
    EXPECT_FALSE(env->IsWidgetAlive(popup));

    OptionList* other = MakeList({true, true});
    other->OpenPopup();
    other->Popup()->Widget::Close();  // closed as a window by someone else
    Frame();
    EXPECT_EQ(other->Popup(), nullptr);
    other->OpenPopup();  // nothing left to open
    EXPECT_TRUE(other->Select(1, false));
}

// ---- popup menus over a running application ----

class PopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = &rig.Start();
        screen = new Widget(nullptr, 0, 0, 1024, 768, false, true, false);
    }
    ApplicationTestRig rig;
    Application* app = nullptr;
    Widget* screen = nullptr;  // owned by the root
};

TEST_F(PopupMenuTest, AMenuClosedByAClickOutsideDuringABattleEndsTheCommandMode) {
    auto* menu = new PopupMenu(PopupList::kCloseOnEither, nullptr, 100, 100, 150);
    EXPECT_EQ(menu->Width(), 156);
    new PopupItem(menu, "Advance", 95, true);
    new PopupItem(menu, "Halt", 96, true);
    EXPECT_EQ(menu->Height(), 2 * PopupMenu::kItemHeight + 6);
    EXPECT_EQ(menu->Item(1)->Y(), 103);

    app->commandMode = 8;
    {
        Battle battle(1);
        rig.environment->DispatchMouse(5, 800, 600);  // right press outside
        EXPECT_TRUE(menu->Closing());
        EXPECT_EQ(app->commandMode, 0);
    }
    rig.environment->DeleteClosedWidgets();
    EXPECT_FALSE(rig.environment->IsWidgetAlive(menu));

    // Without a battle the mode stays.
    auto* quiet = new PopupMenu(PopupList::kCloseOnLeft, 200);
    new PopupItem(quiet, "Halt", 96, true);
    app->commandMode = 8;
    rig.environment->DispatchMouse(2, 800, 600);
    EXPECT_TRUE(quiet->Closing());
    EXPECT_EQ(app->commandMode, 8);
}

}  // namespace
