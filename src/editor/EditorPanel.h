#pragma once
// The base of the editor's four mode panels. It builds the column that every
// mode shares: a page of selector options at the top, a block of option
// buttons under it and a block of details at the bottom (P the column's
// height: the selector pages at (0, P - 260), 225 x 260; the option buttons
// at (0, P - 491), 225 x 231; the details at (0, P - 673), 225 x 182), and
// defines the operations through which the editor and the panels talk.
//
// The selector: up to 13 options fit one page of 13 slots of 20 pixels.
// With more, the first page holds 12 options and a "next" button in its
// bottom slot; every further page a "previous" button in its top slot and
// up to 11 options, and a "next" button below them while options follow.
// The slots left under the last option are filled with blank, disabled
// buttons.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ForceNode;
class OptionButtonGroup;
class RadioGroup;
class Stream;
class Widget;

using ForceNodeList = std::vector<std::unique_ptr<ForceNode>>;

class EditorPanel {
public:
    static constexpr int kColumnWidth = 225;
    static constexpr int kSlotHeight = 20;
    static constexpr int kSlotsPerPage = 13;
    static constexpr int kSelectorHeight = kSlotsPerPage * kSlotHeight;
    static constexpr int kOptionBlockTop = 491;
    static constexpr int kOptionBlockHeight = 231;
    static constexpr int kDetailBlockTop = 673;
    static constexpr int kDetailBlockHeight = 182;
    // An option button without a label font.
    static constexpr int kNoFont = -1;

    // The selector options a panel of that index offers (its lines of
    // "editorselectors" follow those of the panels before it).
    static int SelectorOptionCount(int index);
    static int FirstSelectorLine(int index);
    // The selector pages for n options.
    static int SelectorPageCount(int optionCount);

    // The panel's widget filling the column (drawn filled) and its widget
    // filling the view area, then the selector of the index's options.
    EditorPanel(int index, Widget* column, Widget* viewArea);
    // The same with the selector's option count given.
    EditorPanel(int index, Widget* column, Widget* viewArea, int optionCount);
    EditorPanel(const EditorPanel&) = delete;
    EditorPanel& operator=(const EditorPanel&) = delete;

    // ---- the operations, in this order (the base's do nothing unless said) ----
    // Frees the selector's group (the widgets belong to the tree).
    virtual ~EditorPanel();
    // Clears the panel's data for a new scenario.
    virtual void Reset();
    // Shows or hides the panel's column widget and view.
    virtual void Activate(bool shown);
    // Brings the controls and the view up to the current selection.
    virtual void Refresh();
    // The previous or next selector page, held to the pages; the selection
    // moves onto the shown page (without sending), then Refresh.
    virtual void TurnSelectorPage(bool forward);
    virtual void HandleCommand(std::int32_t id);
    virtual void KeyDown(std::int32_t key, bool numpad, bool repeat);
    // The pointer at a screen edge (0 to 3).
    virtual void ScreenEdge(std::int32_t edge);
    virtual void AttachMissionPanel(EditorPanel* panel);
    virtual void AttachAiPanel(EditorPanel* panel);
    virtual void AttachUnitsPanel(EditorPanel* panel);
    // Builds the preview battle's map and gives its origin offset (the base
    // leaves both unchanged).
    virtual void BuildPreviewMap(std::int32_t& x, std::int32_t& y);
    virtual void EndPreviewMap();
    virtual void ShowView(bool shown, bool redraw);
    virtual void PlaceSideForces(std::int32_t side);
    virtual void ReadBackSideForces(std::int32_t side);
    // Copies the controls into the editor's mission and header.
    virtual void CommitSettings(bool pictures, bool header);
    // The side the computer plays (0 in the base).
    virtual std::int32_t OpforChoice();
    virtual void ApplyViewpoint(std::int32_t side);
    virtual void StoreViewpoint(std::int32_t side);
    virtual void SideNations(std::int32_t& first, std::int32_t& second);
    // The map's size in tiles (0 in the base).
    virtual std::int32_t MapWidth();
    virtual std::int32_t MapHeight();
    virtual void MergeForces(ForceNodeList& first, ForceNodeList& second);
    // A side's top-level force nodes (null in the base).
    virtual ForceNodeList* SideForceList(std::int32_t side);
    virtual void WriteSection(Stream& stream);
    // False when the section is refused (never in the base).
    virtual bool ReadSection(Stream& stream);
    virtual void RebuildCatalogue();
    // The option-button block ("editor panel 4") in the panel, returned for
    // the panel to fill.
    virtual Widget* BuildOptionButtons();
    // The detail block ("editor panel 5") in the panel, returned.
    virtual Widget* BuildDetailPanel();
    // The panel's controls in its view.
    virtual void BuildMainPanel();

    // ---- building helpers ----
    // The pages and options of the selector (see the file comment).
    void BuildSelectorPanel(int index, int optionCount);
    // One option button in the group's container: index counts from the
    // top left, rows filling downwards (3 columns when large, else 4). The
    // image set is imageSet when given, else "editor option button " (or
    // "editor option image " with picture) followed by the key's line in the
    // default language, normalised, when font is given, else by the key, a
    // blank and the index as two digits. With picture the button is
    // "editor option button generic" with the named picture drawn over it
    // (28 x 28 at (4, 4)) and joins the editor's picture buttons. A shown
    // button with a font gets its label under it.
    void AddOptionButton(int buttonIndex, const std::string& key, int line, OptionButtonGroup& group,
                         bool picture, int font, const std::string& imageSet, bool large, bool hidden);

    // ---- fields, in this order ----
    std::vector<Widget*> selectorPages;
    std::unique_ptr<RadioGroup> selector;
    Widget* panel = nullptr;
    Widget* view = nullptr;
    std::int32_t index = 0;

    // The page shown (0 while there is at most one).
    int ShownPage() const { return shownPage_; }

private:
    int shownPage_ = 0;
};
