// The interface pictures the data maker writes, as the buttons and popups
// load them: every image set complete and of one size, the popup frame's
// pieces 9 pixels thick with transparent outer corners and the popup fill
// on their inner side, and highlight and arrow pictures that fit the item
// and the drop-down list they are drawn in.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ui/ButtonLook.h"
#include "app/ui/DropDownList.h"
#include "app/ui/PopupFrame.h"
#include "app/ui/PopupMenu.h"
#include "gfx/Image.h"
#include "platform/Environment.h"
#include "support/ApplicationTestRig.h"

namespace {

constexpr std::uint32_t kFillPixel = 0xFF111111u;  // (17, 17, 17), opaque

class InterfacePicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.MakeData(WARGAME_BINARY_DIR "/tools/datamaker/datamaker"));
        rig.StartEnvironment();
    }
    std::unique_ptr<Image> Load(const std::string& name) {
        EXPECT_TRUE(rig.environment->Resources().HasImage(name)) << name;
        return Image::FromResource(rig.environment->Resources(), name, Image::kNoRectangleTexture);
    }
    static std::uint32_t Alpha(std::uint32_t pixel) { return pixel >> 24; }

    ApplicationTestRig rig;
};

TEST_F(InterfacePicturesTest, ButtonSetsAreCompleteAndOfOneSize) {
    struct Set {
        const char* name;
        int width, height;
    };
    const Set sets[] = {
        {"huge green button", 182, 40},
        {"medium green button", 90, 30},
        {"small green button", 64, 24},
        {"force choice blue button", 200, 200},
        {"force choice red button", 200, 200},
    };
    for (const Set& set : sets) {
        for (const char* suffix : {"", " down", " rollover", " dim"}) {
            const std::string name = std::string(set.name) + suffix;
            SCOPED_TRACE(name);
            std::unique_ptr<Image> image = Load(name);
            ASSERT_TRUE(image->IsLoaded());
            EXPECT_EQ(image->Width(), set.width);
            EXPECT_EQ(image->Height(), set.height);
            // Rounded corners: transparent at the corner, opaque in the middle.
            EXPECT_EQ(image->AlphaMode(), Image::kAlphaTested);
            EXPECT_EQ(Alpha(image->PixelAt(0, 0)), 0u);
            EXPECT_EQ(Alpha(image->PixelAt(set.width / 2, set.height / 2)), 255u);
        }
        // The variants differ from the normal picture.
        std::unique_ptr<Image> normal = Load(set.name);
        for (const char* suffix : {" down", " rollover", " dim"}) {
            std::unique_ptr<Image> variant = Load(std::string(set.name) + suffix);
            EXPECT_NE(variant->PixelAt(set.width / 2, set.height / 2), normal->PixelAt(set.width / 2, set.height / 2))
                << suffix;
        }
    }
    // A look built on the set finds every picture.
    ButtonLookSpec spec;
    spec.imageSet = "huge green button";
    spec.hasRollover = 1;
    spec.hasDim = 1;
    ButtonLook look(spec);
    EXPECT_TRUE(look.NormalImage()->IsLoaded());
    EXPECT_TRUE(look.PressedImage()->IsLoaded());
    EXPECT_TRUE(look.RolloverImage()->IsLoaded());
    EXPECT_TRUE(look.DimImage()->IsLoaded());
}

TEST_F(InterfacePicturesTest, FramePiecesMeetTheFillOnTheirInnerSide) {
    constexpr int t = PopupFrame::kThickness;
    // For each piece: its size, the pixel of the outer corner (or edge) and
    // the pixel on its inner side next to the fill.
    struct Piece {
        const char* name;
        bool corner, vertical;  // vertical: tiled up the side
        int outerX, outerY, innerX, innerY;
    };
    const Piece pieces[] = {
        {"popup ur", true, false, t - 1, t - 1, 0, 0},
        {"popup ul", true, false, 0, t - 1, t - 1, 0},
        {"popup ll", true, false, 0, 0, t - 1, t - 1},
        {"popup lr", true, false, t - 1, 0, 0, t - 1},
        {"popup right", false, true, t - 1, 0, 0, 0},
        {"popup left", false, true, 0, 0, t - 1, 0},
        {"popup top", false, false, 0, t - 1, 0, 0},
        {"popup bottom", false, false, 0, 0, 0, t - 1},
    };
    for (const Piece& piece : pieces) {
        SCOPED_TRACE(piece.name);
        std::unique_ptr<Image> image = Load(piece.name);
        ASSERT_TRUE(image->IsLoaded());
        if (piece.corner || piece.vertical) EXPECT_EQ(image->Width(), t);
        if (piece.corner || !piece.vertical) EXPECT_EQ(image->Height(), t);
        if (piece.corner) {
            EXPECT_EQ(Alpha(image->PixelAt(piece.outerX, piece.outerY)), 0u);  // rounded off
        } else {
            EXPECT_EQ(Alpha(image->PixelAt(piece.outerX, piece.outerY)), 255u);
        }
        EXPECT_EQ(image->PixelAt(piece.innerX, piece.innerY), kFillPixel);
    }
    // The frame class loads all eight.
    PopupFrame frame;
    for (int i = 0; i < PopupFrame::kPieceCount; ++i) EXPECT_TRUE(frame.PieceImage(i).IsLoaded()) << i;
}

TEST_F(InterfacePicturesTest, HighlightAndArrowsFitWhereTheyAreDrawn) {
    std::unique_ptr<Image> left = Load("popup highlight left");
    std::unique_ptr<Image> middle = Load("popup highlight");
    std::unique_ptr<Image> right = Load("popup highlight right");
    EXPECT_EQ(left->Height(), middle->Height());
    EXPECT_EQ(right->Height(), middle->Height());
    EXPECT_EQ(left->Width(), right->Width());
    EXPECT_LE(middle->Height(), PopupMenu::kItemHeight);
    for (const char* name : {"popup arrow white", "popup arrow gray"}) {
        std::unique_ptr<Image> arrow = Load(name);
        ASSERT_TRUE(arrow->IsLoaded()) << name;
        // Inside a drop-down list of 20-pixel items: 3 + 20 + 3 high, the
        // arrow at (width - 22, 8) inside the 9-pixel frame on the right.
        EXPECT_LE(DropDownList::kArrowY + arrow->Height(), 3 + PopupMenu::kItemHeight + 3) << name;
        EXPECT_LE(arrow->Width(), DropDownList::kArrowRoom - PopupFrame::kThickness) << name;
    }
}

}  // namespace
