/*
 * Builds the column shared by the editor's mode panels and supplies default behaviour for the
 * operations a panel may override. Construction creates the column widget and the view widget,
 * then fills the selector pages, whose radio buttons share one group and send the editor's refresh
 * command. The page buttons send commands of their own, and TurnSelectorPage swaps the visible
 * page, moves the selection and calls the virtual Refresh. The option and detail blocks are not
 * built by the constructor; they come from separate virtual calls, and AddOptionButton then fills
 * a group's container.
 */
#include "editor/EditorPanel.h"

#include <algorithm>
#include <cstdio>

#include "app/ui/ImageButtons.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "app/ui/RadioButton.h"
#include "editor/Editor.h"
#include "editor/EditorTexts.h"
#include "editor/OptionButtonGroup.h"
#include "gfx/BitmapFont.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"
#include "platform/TextHelpers.h"

namespace {

// The options of the mission, map, units and computer-plan panels; the map
// panel's fourteenth (bridges) is never offered.
constexpr int kStoredOptionCounts[Editor::kPanelCount] = {10, 14, 7, 12};
// Thirteen options still fit one page, so the map panel gets no page buttons. The stored count of
// 14 must stay in the table, because FirstSelectorLine adds it up to find the text lines of the
// later panels.
constexpr int kMapPanelOptions = 13;

constexpr const char* kSelectorKey = "editorselectors";
constexpr const char* kSelectorButton = "editor selector button";
constexpr const char* kNextButton = "editor selector button next";
constexpr const char* kPreviousButton = "editor selector button previous";
constexpr int kSelectorFont = 1;
constexpr int kBottomSlot = EditorPanel::kSlotsPerPage - 1;
constexpr int kStripWidth = 6;

const float kWhite[3] = {1.0f, 1.0f, 1.0f};
const float kSelectorRollover[3] = {0.7f, 0.1f, 0.3f};

// Slot 0 is the top one and y grows upwards: slot 0 lies at 260 - 20 = 240 and slot 12 at 0.
int SlotY(int slot) { return EditorPanel::kSelectorHeight - EditorPanel::kSlotHeight * (slot + 1); }

// A page of the selector, hidden unless it is the first.
Widget* NewPage(Widget* panel, std::vector<Widget*>& pages) {
    auto* page = new Widget(panel, 0, panel->Height() - EditorPanel::kSelectorHeight, EditorPanel::kColumnWidth,
                            EditorPanel::kSelectorHeight, false, true, false);
    page->SetTransparent();
    // Just the first page starts visible, which agrees with shownPage_ starting at 0.
    if (!pages.empty()) page->SetVisible(false);
    pages.push_back(page);
    return page;
}

// A block of the column at (0, P - top) with its picture.
Widget* NewBlock(Widget* panel, int top, int height, const char* image) {
    // Tops are measured down from the column's upper edge, so the blocks abut: the option block
    // spans 491 down to 260 below it, where the selector ends, and the detail block 673 down to
    // 491.
    auto* block = new Widget(panel, 0, panel->Height() - top, EditorPanel::kColumnWidth, height, false, true, false);
    block->SetImageByName(image, 0, true);
    return block;
}

}  // namespace

int EditorPanel::SelectorOptionCount(int index) {
    // An index outside the table yields no options, which leaves the panel without a selector
    // group and with a page of blank slots.
    if (index < 0 || index >= Editor::kPanelCount) return 0;
    return index == Editor::kMapPanel ? kMapPanelOptions : kStoredOptionCounts[index];
}

int EditorPanel::FirstSelectorLine(int index) {
    int first = 0;
    for (int i = 0; i < index && i < Editor::kPanelCount; ++i) first += kStoredOptionCounts[i];
    return first;
}

int EditorPanel::SelectorPageCount(int optionCount) {
    if (optionCount <= kSlotsPerPage) return 1;
    // The first page holds 12 options; every further page up to 11.
    const int perFirst = kSlotsPerPage - 1;
    const int perFurther = kSlotsPerPage - 2;
    // Rounds the options beyond the first 12 up to whole pages of 11: 23 options give 1 + 21 / 11
    // = 2 pages, 24 give 1 + 22 / 11 = 3. BuildSelectorPanel must break its pages at the same
    // points.
    return 1 + (optionCount - perFirst + perFurther - 1) / perFurther;
}

EditorPanel::EditorPanel(int index, Widget* column, Widget* viewArea)
    : EditorPanel(index, column, viewArea, SelectorOptionCount(index)) {}

EditorPanel::EditorPanel(int panelIndex, Widget* column, Widget* viewArea, int optionCount) : index(panelIndex) {
    // Both widgets must exist before the selector is built, since its pages are placed by the
    // panel's height. Virtual builders called from here would run the base versions, not a derived
    // panel's.
    panel = new Widget(column, 0, 0, -1, -1, false, true, false);
    panel->SetFilled(true);
    view = new Widget(viewArea, 0, 0, -1, -1, false, true, false);
    view->SetTransparent();
    BuildSelectorPanel(panelIndex, optionCount);
}

// Defined here because the header merely declares RadioGroup, and unique_ptr needs the complete
// type to delete it.
EditorPanel::~EditorPanel() = default;

void EditorPanel::Reset() {}

void EditorPanel::Activate(bool shown) {
    // The two widgets hang under different parents, so hiding one would leave the other on screen.
    panel->SetVisible(shown);
    view->SetVisible(shown);
}

void EditorPanel::Refresh() {}

void EditorPanel::TurnSelectorPage(bool forward) {
    if (selector == nullptr || selectorPages.empty()) return;
    selectorPages[static_cast<std::size_t>(shownPage_)]->SetVisible(false);
    // At either end the clamp gives the same page again, which is hidden and then shown once more;
    // Refresh still runs.
    shownPage_ = std::clamp(shownPage_ + (forward ? 1 : -1), 0, static_cast<int>(selectorPages.size()) - 1);
    selectorPages[static_cast<std::size_t>(shownPage_)]->SetVisible(true);
    // Must follow the change of visibility, as the selection is moved according to the page now
    // shown.
    selector->EnsureVisibleSelection();
    Refresh();
}

// Empty bodies instead of pure virtual ones let a panel override just the operations it takes part
// in.
void EditorPanel::HandleCommand(std::int32_t) {}
void EditorPanel::KeyDown(std::int32_t, bool, bool) {}
void EditorPanel::ScreenEdge(std::int32_t) {}
void EditorPanel::AttachMissionPanel(EditorPanel*) {}
void EditorPanel::AttachAiPanel(EditorPanel*) {}
void EditorPanel::AttachUnitsPanel(EditorPanel*) {}
void EditorPanel::BuildPreviewMap(std::int32_t&, std::int32_t&) {}
void EditorPanel::EndPreviewMap() {}
void EditorPanel::ShowView(bool, bool) {}
void EditorPanel::PlaceSideForces(std::int32_t) {}
void EditorPanel::ReadBackSideForces(std::int32_t) {}
void EditorPanel::CommitSettings(bool, bool) {}
std::int32_t EditorPanel::OpforChoice() { return 0; }
void EditorPanel::ApplyViewpoint(std::int32_t) {}
void EditorPanel::StoreViewpoint(std::int32_t) {}
void EditorPanel::SideNations(std::int32_t&, std::int32_t&) {}
std::int32_t EditorPanel::MapWidth() { return 0; }
std::int32_t EditorPanel::MapHeight() { return 0; }
void EditorPanel::MergeForces(ForceNodeList&, ForceNodeList&) {}
ForceNodeList* EditorPanel::SideForceList(std::int32_t) { return nullptr; }
void EditorPanel::WriteSection(Stream&) {}
// Reads nothing from the stream and reports success, so a panel without a section never causes a
// refusal.
bool EditorPanel::ReadSection(Stream&) { return true; }
void EditorPanel::RebuildCatalogue() {}

Widget* EditorPanel::BuildOptionButtons() {
    return NewBlock(panel, kOptionBlockTop, kOptionBlockHeight, "editor panel 4");
}

Widget* EditorPanel::BuildDetailPanel() {
    return NewBlock(panel, kDetailBlockTop, kDetailBlockHeight, "editor panel 5");
}

void EditorPanel::BuildMainPanel() {}

void EditorPanel::BuildSelectorPanel(int panelIndex, int optionCount) {
    const int first = FirstSelectorLine(panelIndex);
    const int pages = SelectorPageCount(optionCount);
    Widget* page = NewPage(panel, selectorPages);
    int slot = 0;
    if (optionCount > 0) {
        // One group spans the pages, so a single option is selected across all of them. Without
        // options it stays null, which TurnSelectorPage checks for.
        selector = std::make_unique<RadioGroup>(true);
        ButtonLookSpec option;
        option.imageSet = kSelectorButton;
        option.hasRollover = 1;
        option.normalColour = kWhite;
        option.normalFont = kSelectorFont;
        option.rolloverColour = kSelectorRollover;
        option.rolloverFont = kSelectorFont;
        option.pressedColour = kWhite;
        option.pressedFont = kSelectorFont;
        for (int j = 0; j < optionCount; ++j) {
            option.label = EditorLine(kSelectorKey, first + j);
            new ImageRadioButton(selector.get(), true, page, 0, SlotY(slot), Editor::kRefreshCommand, option);
            ++slot;
            // Options follow on the next page, behind its "previous" button.
            if (pages > 1 && j + 1 < optionCount && slot == kBottomSlot) {
                // The page count guards the case of exactly 13 options: after the twelfth, the
                // bottom slot is reached with one option left, and that option belongs there
                // instead of a next button.
                ButtonLookSpec next;
                next.imageSet = kNextButton;
                next.hasRollover = 1;
                new ImageButton(page, 0, SlotY(kBottomSlot), Editor::kNextPageCommand, next);
                page = NewPage(panel, selectorPages);
                ButtonLookSpec previous;
                previous.imageSet = kPreviousButton;
                previous.hasRollover = 1;
                new ImageButton(page, 0, SlotY(0), Editor::kPreviousPageCommand, previous);
                slot = 1;
            }
        }
    }
    ButtonLookSpec blank;
    blank.imageSet = kSelectorButton;
    // Fills the last page only; earlier pages are already full, their bottom slot taken by the
    // next button.
    for (; slot < kSlotsPerPage; ++slot) {
        auto* filler = new ImageButton(page, 0, SlotY(slot), 0, blank);
        filler->SetEnabled(false);
    }
    if (selector != nullptr) selector->SelectIndex(0, false);
    for (Widget* each : selectorPages) {
        auto* strip = new Widget(each, kColumnWidth - kStripWidth, 0, kStripWidth, kSelectorHeight, false, true, false);
        strip->SetImageByName("editor panel 3r", 0, true);
    }
}

void EditorPanel::AddOptionButton(int buttonIndex, const std::string& key, int line, OptionButtonGroup& group,
                                  bool picture, int font, const std::string& imageSet, bool large, bool hidden) {
    Widget* container = group.Container();
    const int columns = large ? 3 : 4;
    const int column = buttonIndex % columns;
    // Rows are numbered from the bottom of four, so index 0 gives row 3. Indices must stay below
    // 16, or 12 when large: index 16 would divide to row 0 and cover button 12.
    const int row = (4 * columns - 1 - buttonIndex) / columns;
    const bool labelled = font != kNoFont;
    const int x = large ? 19 + 73 * column : 9 + 54 * column;
    const int g = container->Height();
    // In a block 231 high, labelled rows start at y 13, 70, 127 and 184, leaving room for text
    // beneath; unlabelled ones start at 60, 101, 142 and 183.
    const int y = labelled ? g - 218 + 57 * row : g - 171 + 41 * row;

    std::string name = imageSet;
    if (name.empty()) {
        name = picture ? "editor option image " : "editor option button ";
        if (labelled) {
            std::string normalised;
            // The image name uses the default-language line, so it stays the same whatever
            // language the visible label is in.
            NormalizeKey(EditorLine(key, line, true), normalised, true);
            name += normalised;
        } else {
            char number[16];
            std::snprintf(number, sizeof number, " %02d", buttonIndex);
            name += key + number;
        }
    }
    ButtonLookSpec spec;
    spec.hasRollover = 1;
    if (picture) {
        spec.imageSet = "editor option button generic";
        spec.overlayImage = name;
        spec.overlayWidth = 28;
        spec.overlayHeight = 28;
        spec.overlayX = 4;
        spec.overlayY = 4;
    } else {
        spec.imageSet = name;
    }
    auto* button = new ImageRadioButton(&group.Group(), true, container, x, y, Editor::kOptionCommand, spec);
    if (picture && gEditor != nullptr) gEditor->pictureButtons.push_back(button);
    // A hidden button has already joined the group and, with a picture, the editor's list; it
    // merely gets no label and cannot be used.
    if (hidden) {
        button->SetVisible(false);
        button->SetEnabled(false);
        return;
    }
    if (!labelled) return;
    BitmapFont* labelFont = InterfaceFont(font);
    const int height = labelFont != nullptr ? labelFont->CellHeight() : 0;
    // Labels are as wide as the column pitch, so neighbours touch without overlapping: large ones
    // start at x 1, 74 and 147.
    const int labelX = large ? x - 18 : x - 8;
    const int width = large ? 73 : 54;
    new Label(container, labelX, y - height, width, height, EditorLine(key, line), 0, labelFont, kWhite, 0, true);
}
