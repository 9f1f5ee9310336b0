// The Environment's text-field focus and tab order, typed characters, the
// redraw after activation and the lens-flare bookkeeping of a frame.
#include <gtest/gtest.h>

#include "app/ui/TextField.h"
#include "app/ui/WidgetKeys.h"
#include "gfx/TextureRef.h"
#include "support/TestFont.h"
#include "support/WidgetTestRig.h"

namespace {

class FocusTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        font = MakeTestFont(6, 14);
        screen = new Widget(nullptr, 0, 0, 1024, 768, false, true, false);
    }
    void TearDown() override {
        delete screen;
        font.reset();
        WidgetTest::TearDown();
    }
    TextField* Field(int y) { return new TextField(screen, 10, y, 200, 20, "", 20, font.get(), nullptr, nullptr); }

    std::unique_ptr<BitmapFont> font;
    Widget* screen = nullptr;
};

TEST_F(FocusTest, TheFirstFieldTakesTheFocusAndLaterOnesDoNot) {
    EXPECT_EQ(env->FocusedTextField(), nullptr);
    TextField* first = Field(100);
    TextField* second = Field(200);
    EXPECT_EQ(env->FocusedTextField(), first);
    EXPECT_EQ(env->TabOrder(), (std::vector<TextField*>{first, second}));
    // A press gives the focus.
    env->DispatchMouse(2, 20, 205);
    EXPECT_EQ(env->FocusedTextField(), second);
}

TEST_F(FocusTest, TabSkipsHiddenFieldsAndWrapsAround) {
    TextField* first = Field(100);
    TextField* second = Field(200);
    TextField* third = Field(300);
    second->SetVisible(false);
    EXPECT_TRUE(OfferCharacterToWidgets(9));
    EXPECT_EQ(env->FocusedTextField(), third);
    EXPECT_TRUE(OfferCharacterToWidgets(9));
    EXPECT_EQ(env->FocusedTextField(), first);
}

TEST_F(FocusTest, TypedCharactersGoToTheFocusedField) {
    TextField* field = Field(100);
    for (std::int32_t c : {std::int32_t{'H'}, std::int32_t{'i'}, std::int32_t{'!'}, std::int32_t{0xE9}}) EXPECT_TRUE(OfferCharacterToWidgets(c));
    EXPECT_EQ(field->Text(), "Hi!\xE9");
    EXPECT_TRUE(OfferCharacterToWidgets(8));
    EXPECT_EQ(field->Text(), "Hi!");
    EXPECT_FALSE(OfferCharacterToWidgets(27));   // Escape stays a key
    EXPECT_FALSE(OfferCharacterToWidgets(127));
    EXPECT_FALSE(OfferCharacterToWidgets(13));   // no default button
    EXPECT_EQ(field->Text(), "Hi!");
    // Under a popup the field cannot have the focus: letters are keys again.
    Widget popup(nullptr, 500, 500, 100, 100, false, true, false);
    EXPECT_FALSE(OfferCharacterToWidgets('x'));
}

TEST_F(FocusTest, RemovingTheFocusedFieldMovesTheFocusFirst) {
    TextField* first = Field(100);
    TextField* second = Field(200);
    delete first;
    EXPECT_EQ(env->FocusedTextField(), second);
    EXPECT_EQ(env->TabOrder(), std::vector<TextField*>{second});
    delete second;
    EXPECT_TRUE(env->TabOrder().empty());
    EXPECT_EQ(env->FocusedTextField(), nullptr);
}

TEST_F(FocusTest, RemovingTheFocusedFieldLeavesNoFocusWhenNoOtherCanTakeIt) {
    TextField* first = Field(100);
    TextField* hidden = Field(200);
    hidden->SetVisible(false);
    delete first;
    EXPECT_EQ(env->TabOrder(), std::vector<TextField*>{hidden});
    EXPECT_EQ(env->FocusedTextField(), nullptr);
    hidden->SetVisible(true);
    EXPECT_EQ(env->FocusedTextField(), hidden);
}

TEST_F(FocusTest, AFocusedFieldThatCannotTakeInputHandsTheFocusOn) {
    TextField* first = Field(100);
    TextField* second = Field(200);
    first->SetEnabled(false);
    EXPECT_EQ(env->FocusedTextField(), second);
    // A focused field outside the tab order: the search starts at the first.
    first->SetEnabled(true);
    env->RemoveTextField(second);
    env->SetFocusedTextField(second);
    env->FocusNextTextField();
    EXPECT_EQ(env->FocusedTextField(), first);
    env->AddTextField(second);  // back, so that its destructor finds it
}

TEST_F(WidgetTest, ActivationRedrawsEveryWidgetFor200Frames) {
    ProbeWidget screen(nullptr, 0, 0, 1024, 768);
    FinishStartupRedraw();
    for (int i = 0; i < 4; ++i) env->DrawFrame(0, 0);
    screen.invalidations = 0;
    env->SetActive(false);
    EXPECT_FALSE(env->DrawFrame(0, 0));
    env->SetActive(true);
    EXPECT_EQ(env->RedrawCountdown(), Environment::kRedrawFrames);
    EXPECT_EQ(Root().FramesDrawn(), 0);
    screen.draws = 0;
    FinishStartupRedraw();
    EXPECT_EQ(screen.draws, Environment::kRedrawFrames);
}

void RecordFlare(Widget& view, std::int32_t sunX, std::int32_t sunY, const std::vector<std::int32_t>& points);
Widget* gFlareView = nullptr;
std::vector<std::int32_t> gFlareArgs;
void RecordFlare(Widget& view, std::int32_t sunX, std::int32_t sunY, const std::vector<std::int32_t>& points) {
    gFlareView = &view;
    gFlareArgs = {sunX, sunY};
    gFlareArgs.insert(gFlareArgs.end(), points.begin(), points.end());
}

TEST_F(WidgetTest, LensFlaresAreDrawnOnlyOverALiveViewOfThisFrame) {
    gFlareView = nullptr;
    env->SetLensFlareDrawer(RecordFlare);
    auto* view = new ProbeWidget(nullptr, 0, 0, 1024, 768);
    env->SetLensFlareView(view, nullptr);
    env->SetSunScreenPosition(300, 400);
    env->DrawLensFlares();
    EXPECT_EQ(gFlareView, nullptr);  // no source points
    env->PumpFrame();
    EXPECT_EQ(env->LensFlareView(), nullptr);
    EXPECT_TRUE(env->LensFlarePoints().empty());
    env->SetLensFlareView(view, nullptr);
    delete view;
    EXPECT_EQ(env->LensFlareView(), nullptr);
    env->DrawLensFlares();
    EXPECT_EQ(gFlareView, nullptr);
    for (int i = 0; i < Environment::kLensFlareTextures; ++i) EXPECT_EQ(env->LensFlareTexture(i).texture, 0u);
}

}  // namespace
