/*
 * Builds the panel's widget tree once and then keeps it in step with the battle's phase and the
 * host's selection. Each tick runs RefreshButtons, which asks CommandState for a 0, 1 or 2 per
 * command of the current group and hands it to that group's page. currentGroup_ ties page, tab and
 * refresh together: ShowPage changes it along with what is visible, while CommandPopup borrows it
 * briefly to walk through the groups. Ids from the child buttons arrive in HandleCommand, which
 * acts on them, offers them to the battle or lets them go on.
 */
#include "hud/CommandPanel.h"

#include <string>

#include "app/ui/ButtonLookSpec.h"
#include "app/ui/ImageButtons.h"
#include "app/ui/RadioButton.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/ForceElement.h"
#include "hud/CommandButtons.h"
#include "hud/CommandPage.h"
#include "hud/CommandPopup.h"
#include "hud/ConditionsWindow.h"
#include "hud/ConfirmationDialog.h"
#include "hud/HotkeysWindow.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"
#include "soldier/Soldier.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr int kHighLevelToggle = 30;
// The ids 41 to 46 have to stay contiguous: HandleCommand tests them as one range, and a tab's id
// is 42 plus its group number.
constexpr int kPreviousGroup = 41;
constexpr int kFirstGroupTab = 42;
constexpr int kLastGroupTab = 45;
constexpr int kNextGroup = 46;
constexpr int kGoCommand = 50;
constexpr int kLabelFont = 2;
constexpr int kConditionsWindow = 31;
constexpr int kHotkeysWindow = 35;
constexpr int kBriefingCommand = 32;
constexpr int kSaveCommand = 33;
constexpr std::int32_t kTurnFilePlayMode = 3;

// Without an environment the result refers to a static empty string, so the returned reference
// stays valid after the call.
const std::string& Line(const char* key, int line) {
    static const std::string none;
    return gEnvironment != nullptr ? gEnvironment->Strings().Lookup(key, line) : none;
}

ButtonLookSpec Look(const char* imageSet, const std::string& label) {
    ButtonLookSpec look;
    look.imageSet = imageSet;
    look.hasRollover = 1;
    look.label = label;
    // A button without a label keeps the spec's default font; the label font is set only when
    // there is text to draw.
    if (!label.empty()) look.normalFont = kLabelFont;
    return look;
}

std::int32_t Stage() { return gBattle != nullptr ? BattlePhaseRow(gBattle->Phase()).stage : 0; }

// A vehicle under way for the unload commands: its commanding unit has a
// route that is not on hold.
bool VehicleMoves(Vehicle& vehicle) {
    const Unit* commander = vehicle.commandingUnit;
    return commander != nullptr && commander->WaypointCount() > 0 && !commander->RouteOnHold();
}

}  // namespace

// The bare constructor makes the widget itself, then Build fills it. A null parent gives a panel
// of height 0, because the height is the parent's.
CommandPanel::CommandPanel(Widget* parent)
    : CommandPanel(parent, kX, 0, kWidth, parent != nullptr ? parent->Height() : 0) {
    SetTickPeriod(-1);
    Build();
}

// Leaves the tabs, boxes, pages and go buttons null, which is why the other methods test those
// pointers before using them.
CommandPanel::CommandPanel(Widget* parent, int x, int y, int width, int height)
    : Widget(parent, x, y, width, height, false, true, false) {}

CommandPanel::~CommandPanel() = default;

// The phase and the play mode are read once here. Which high-level buttons exist, and whether
// pause, halt and evade show, is therefore decided by the phase in which the panel is built.
void CommandPanel::Build() {
    BattleHost* host = GetBattleHost();
    const std::int32_t playMode = host != nullptr ? host->PlayMode() : 0;
    SetImageByName(playMode == 0 || playMode == 4 ? "control panel background rt" : "control panel background tb", 0,
                   true);
    new ImageButton(this, 144, 3, kHighLevelToggle,
                    Look("medium orange button", Line("command group selectors long", 4)));

    tabs_ = std::make_unique<RadioGroup>(true);
    for (std::int32_t g = 0; g < kGroupCount; ++g) {
        // The tabs stand 25 pixels apart from x 126, so group 3 lies at 201 and sends id 45.
        new ImageRadioButton(tabs_.get(), true, this, 126 + 25 * g, 135, kFirstGroupTab + g,
                             Look("command group selector", Line("command group selectors", g)));
    }

    pageBox_ = new Widget(this, 8, 33, CommandPage::kWidth, CommandPage::kHeight, false, true, false);
    for (std::int32_t g = 0; g < kGroupCount; ++g) {
        // Groups 0 and 1 get radio pages, 2 and 3 plain button pages. All sit in pageBox_, so
        // RefreshButtons can take the whole set away through the box without changing which page
        // is current.
        pages_[g] = g < 2 ? static_cast<CommandPage*>(new RadioCommandPage(pageBox_, g))
                          : static_cast<CommandPage*>(new ButtonCommandPage(pageBox_, g));
        // Page 0 stays visible to match currentGroup_, which starts at 0. ShowPage hides only the
        // page it leaves, so a second visible page would stay on screen.
        if (g != 0) pages_[g]->SetVisible(false);
    }

    // The high-level buttons: save, conditions, briefing, hotkeys, the end
    // requests and leaving, as the phase allows.
    highLevel_ = new Widget(this, 8, 34, 235, 98, false, true, false);
    highLevel_->SetColourRgb(0.0f, 0.0f, 0.0f);
    highLevel_->SetFilled(true);
    highLevel_->SetVisible(false);
    const BattlePhase& row = BattlePhaseRow(gBattle != nullptr ? gBattle->Phase() : 0);
    auto highLevelButton = [this](int x, int y, int id, int line) {
        new ImageButton(highLevel_, x, y, id, Look("small orange button", Line("high level command buttons", line)));
    };
    if (row.stage != 2 && playMode != 4) highLevelButton(0, 75, 33, 0);
    highLevelButton(0, 50, 31, 1);
    highLevelButton(0, 25, 32, 2);
    highLevelButton(0, 0, 35, 3);
    if (row.worldMode != 0) {
        highLevelButton(80, 75, 36, 4);
        highLevelButton(80, 50, 37, 5);
    }
    // The id comes from the phase row, so what HandleCommand does with this button depends on the
    // phase at building time.
    highLevelButton(80, 25, row.quitCommand, 6);

    // Both go buttons have the same place and the same id, so a press means Go whichever of the
    // two is showing at that moment of the blink.
    goButton_ = new ImageButton(this, 272, 45, kGoCommand, Look("go button", std::string()));
    goBlink_ = new ImageButton(this, 272, 45, kGoCommand, Look("go button blink", std::string()));
    SetGoEnabled(false);

    replayBox_ = new Widget(this, 262, 90, 50, 50, false, true, false);
    replayBox_->SetTransparent();
    replayBox_->SetVisible(false);
    new ImageButton(replayBox_, 0, 0, 52, Look("rewind button", std::string()));
    new ImageButton(replayBox_, 0, 24, 51, Look("rewind full button", std::string()));
    new ImageButton(replayBox_, 25, 0, 53, Look("fast forward button", std::string()));
    new ImageButton(replayBox_, 25, 24, 54, Look("play button", std::string()));

    // HandleCommand has no branch of its own for 47 to 49; they are offered to the battle's
    // HandleReplayCommand and then to the widget base.
    Button* pause = new ImageToggleButton(this, 22, 138, 47, Look("pause", std::string()));
    Button* halt = new ImageButton(this, 49, 138, 48, Look("halt", std::string()));
    Button* evade = new ImageButton(this, 76, 138, 49, Look("evade", std::string()));
    if (row.stage == 2) {
        pause->SetVisible(false);
        halt->SetVisible(false);
        evade->SetVisible(false);
    }
}

// ---- groups and pages ----

std::int32_t CommandPanel::GroupOf(std::int32_t command) {
    // The bounds are inclusive upper ends. Command 10 is above bound 9 but not above 15, so it
    // falls in group 1; command 9 is still in group 0. Zero and negative numbers also come out as
    // group 0, so callers check the range first.
    for (std::int32_t group = 0; group < kGroupCount; ++group) {
        if (kCommandGroupBounds[group + 1] >= command) return group;
    }
    return kGroupCount;
}

CommandPage* CommandPanel::Page(std::int32_t group) const {
    return group >= 0 && group < kGroupCount ? pages_[group] : nullptr;
}

CommandPage* CommandPanel::PageOfCommand(std::int32_t command) const {
    return command >= 1 && command <= kCommandCount ? Page(GroupOf(command)) : nullptr;
}

void CommandPanel::ShowPage(std::int32_t group, std::int32_t command, bool highlight) {
    if (group < 0 || group >= kGroupCount) return;
    // On a change of group the page being left also loses its highlight, so it does not come back
    // with a stale pending button. When the group is already current, only a highlight request
    // touches the page.
    if (group != currentGroup_) {
        if (CommandPage* current = Page(currentGroup_)) {
            current->SetVisible(false);
            current->ClearHighlight();
        }
        currentGroup_ = group;
        if (CommandPage* page = Page(group)) {
            if (highlight) {
                page->ShowWithCommand(command);
            } else {
                page->SetVisible(true);
            }
        }
    } else if (highlight) {
        if (CommandPage* page = Page(group)) page->ShowWithCommand(command);
    }
    // Runs even when the group did not change, so the tab is brought back in line with
    // currentGroup_ in either case.
    if (tabs_ != nullptr) tabs_->SelectByCommand(kFirstGroupTab + currentGroup_, false);
}

void CommandPanel::ShowCommand(std::int32_t command) {
    if (command >= 1 && command <= kCommandCount) ShowPage(GroupOf(command), command, true);
}

void CommandPanel::ClearHighlight() {
    if (CommandPage* page = Page(currentGroup_)) page->ClearHighlight();
}

void CommandPanel::CloseHighLevel() {
    if (highLevel_ != nullptr && highLevel_->Visible()) highLevel_->SetVisible(false);
}

void CommandPanel::SelectGroup(std::int32_t group) {
    // Choosing the group already shown returns before EndCommandMode, so a command mode in
    // progress survives it. Only a real change of group ends the mode.
    if (group == currentGroup_ || group < 0 || group >= kGroupCount) return;
    if (BattleHost* host = GetBattleHost()) host->EndCommandMode();
    ShowPage(group);
}

// ---- pressing and evaluating commands ----

void CommandPanel::PressCommand(std::int32_t command, bool requireInput) {
    if (command < 1 || command > kCommandCount) return;
    CloseHighLevel();
    // The order matters: RefreshButtons evaluates only the current group, so the command's page
    // must be current first, and the states must be fresh before the page decides whether the
    // button can be pressed.
    ShowPage(GroupOf(command));
    RefreshButtons(nullptr);
    if (CommandPage* page = Page(currentGroup_)) page->PressCommand(command, requireInput);
}

void CommandPanel::RefreshButtons(std::vector<std::int32_t>* enabled) {
    BattleHost* host = GetBattleHost();
    Unit* unit = host != nullptr ? host->SelectedOwnUnit() : nullptr;
    ForceElement* element = host != nullptr ? host->SelectedElement() : nullptr;
    // Vehicles, minefields and other elements that are not units also keep the page box open, even
    // when there is no selected own unit.
    const bool other = element != nullptr && element->ElementKind() != ForceElement::kUnit;
    if (unit == nullptr && !other) {
        // With nothing to command, the box is hidden and the list is left as it was; the buttons
        // keep their last states until something is selected again.
        if (pageBox_ != nullptr) pageBox_->SetVisible(false);
        return;
    }
    if (pageBox_ != nullptr) pageBox_->SetVisible(true);
    CommandPage* page = Page(currentGroup_);
    // The lower bound belongs to the group before, hence the + 1: group 1 runs from 10 to 15.
    for (std::int32_t c = kCommandGroupBounds[currentGroup_] + 1; c <= kCommandGroupBounds[currentGroup_ + 1]; ++c) {
        const std::int32_t state = CommandState(c);
        if (page != nullptr) page->SetCommandState(state, c);
        if (enabled != nullptr && state == 2) enabled->push_back(c);
    }
}

// Decides in stages: phase and permission first, then the kind of element selected, then the row's
// special condition, and last the rule for several selected elements. Vehicles and minefields
// return early and so never reach the last two.
std::int32_t CommandPanel::CommandState(std::int32_t command) {
    if (command < 1 || command > kCommandCount || gBattle == nullptr) return 0;
    const CommandButtonRow& r = kCommandButtons[command];
    BattleHost* host = GetBattleHost();
    Unit* unit = host != nullptr ? host->SelectedOwnUnit() : nullptr;
    ForceElement* element = host != nullptr ? host->SelectedElement() : nullptr;
    Vehicle* vehicle = element != nullptr ? element->AsVehicle() : nullptr;
    const bool minefield = element != nullptr && element->AsMinefield() != nullptr;
    const bool ied = element != nullptr && element->AsIed() != nullptr;
    const std::int32_t stage = Stage();
    const std::int32_t waypoint = host != nullptr ? host->SelectedWaypointIndex() : -1;

    // Outside the row's stage range, or while orders are not allowed, the button is hidden rather
    // than greyed.
    if (!gBattle->OrdersAllowed() || stage < r.firstStage || stage > r.lastStage) return 0;
    if (unit != nullptr && unit->CountSoldiers(false) == 0) return 0;
    std::int32_t state = 0;
    if (vehicle != nullptr) {
        if (stage == 2) return r.vehicle != 0 ? 2 : 0;
        // In the set-up a vehicle still in action or damaged moves when it
        // can, or is an emplacement.
        if (stage == 1 && r.vehicle != 0 && vehicle->status < 2) {
            // Mobility 0 and 3 both enable the command here. For a vehicle selected directly, any
            // stage other than 1 and 2 hides every command.
            const std::int32_t mobility = vehicle->MobilityStatus();
            return mobility == 0 || mobility == 3 ? 2 : 0;
        }
        return 0;
    }
    if (minefield) return r.minefield != 0 ? 2 : 0;
    // An IED may go on without a unit; every use of unit below therefore tests the pointer or
    // stands behind a test of it.
    if (unit == nullptr && !ied) return 0;

    // From here ridden tells whether the unit is aboard a vehicle, and commands whether that
    // vehicle belongs to it. The two separate the commanding unit, a passenger and a unit on foot,
    // each judged by its own table columns.
    Vehicle* ridden = unit != nullptr ? unit->GetVehicleOf() : nullptr;
    // More than one team makes it a squad of the table's squad column.
    const bool classMatches = unit != nullptr && (unit->GetTeam(1) != nullptr ? r.squad != 0 : r.team != 0);
    const bool commands = ridden != nullptr && ridden->BelongsToUnit(unit, true);
    if (ied) {
        state = r.ied != 0 ? 2 : 0;
    } else if (commands) {
        state = r.mounted != 0 ? 2 : 0;
    } else if (ridden != nullptr) {
        // A passenger.
        if (!classMatches) {
            state = 0;
        } else if (r.passengerRule == 2 || (r.passengerRule == 1 && waypoint < 0)) {
            // Rule 2 greys the command for passengers outright. Rule 1 greys it only while no
            // waypoint is selected, so selecting waypoint 0 or later enables it.
            state = 1;
        } else {
            state = 2;
        }
    } else {
        state = classMatches ? 2 : 0;
    }

    // The conditions can only lower the state: they set 1 or 0, never 2. A command that the table
    // has already hidden skips them.
    if (state != 0 && unit != nullptr) {
        auto disable = [&state] { state = 1; };
        auto hide = [&state] { state = 0; };
        switch (r.condition) {
            case 1:  // face
                if (stage == 0 && ridden != nullptr) {
                    const std::int32_t mobility = ridden->MobilityStatus();
                    if (mobility == 3) {
                        hide();
                    } else if (mobility != 0) {
                        disable();
                    }
                }
                break;
            case 2:  // the moves
                if (stage == 0 && commands) {
                    const std::int32_t mobility = ridden->MobilityStatus();
                    if (mobility == 3) {
                        hide();
                    } else if (mobility == 2) {
                        disable();
                    }
                }
                break;
            case 6:  // hide: on the last waypoint only; a passenger needs a route
                // With three waypoints, index 2 passes while 0 and 1 disable the command; -1, no
                // waypoint selected, passes this first test.
                if ((waypoint >= 0 && waypoint != unit->WaypointCount() - 1) ||
                    (ridden != nullptr && !commands && unit->WaypointCount() == 0)) {
                    disable();
                }
                break;
            case 7: {  // split: five living soldiers, standing still
                // Four living soldiers hide the button. With five or more it stays visible but is
                // greyed while the unit moves.
                if (unit->CountSoldiers(true) < 5) {
                    hide();
                } else if (unit->IsMoving()) {
                    disable();
                }
                break;
            }
            case 9: {  // unload: offered in the world or the preview, from a still vehicle
                // Only MainGunBearing's true or false counts below; the bearing it fills in is not
                // read. The null test on ridden has to come first, since the tests after it
                // dereference the vehicle.
                float bearing = 0.0f;
                if (gBattle->WorldMode() == 0 && stage != 2) {
                    hide();
                } else if (ridden == nullptr || VehicleMoves(*ridden) || ridden->MainGunBearing(bearing) ||
                           unit->RouteOnHold() || !ridden->HasOccupantsBesidesCrew(false)) {
                    // Nobody aboard but its crew: nobody to unload.
                    disable();
                }
                break;
            }
            case 11:  // crews exposed: riders only, where exposure makes a difference
                if (ridden == nullptr) {
                    hide();
                } else if (!ridden->HasVaryingExposure()) {
                    disable();
                }
                break;
            case 13: {  // the item kind 4 carried; from a vehicle only along a route
                EquipmentCounts counts{};
                unit->CountEquipment(counts, true);
                if (counts[4] == 0) {
                    hide();
                } else if (ridden != nullptr && unit->WaypointCount() == 0) {
                    disable();
                }
                break;
            }
            default:
                // The other conditions ask the units, vehicles and weapons
                // for what they do not answer yet; the table's state stands.
                break;
        }
    }
    const std::vector<ForceElement*>* further = host != nullptr ? host->FurtherSelected() : nullptr;
    // A row without the multi flag is greyed, not hidden, while further elements are selected. A
    // state of 0 or 1 is left alone.
    if (state == 2 && r.multi == 0 && further != nullptr && !further->empty()) state = 1;
    return state;
}

::CommandPopup* CommandPanel::CommandPopup(Unit* ownUnit, int x, int y) {
    // The unit is only tested for null. The commands come from the host's present selection
    // through RefreshButtons, so that selection has to be this unit for the popup to fit it.
    if (ownUnit == nullptr) return nullptr;
    std::vector<std::int32_t> commands;
    const std::int32_t shown = currentGroup_;
    for (std::int32_t group = 0; group < kGroupCount; ++group) {
        // RefreshButtons works on currentGroup_, so each group is made current in turn without
        // ShowPage, and no page or tab changes on screen. The saved group must be restored before
        // the final refresh.
        currentGroup_ = group;
        RefreshButtons(&commands);
    }
    currentGroup_ = shown;
    RefreshButtons(nullptr);
    if (commands.empty()) return nullptr;
    return new ::CommandPopup(x, y, commands);
}

// ---- go and replay ----

void CommandPanel::SetGoEnabled(bool enabled) {
    goEnabled_ = enabled;
    if (goButton_ != nullptr) goButton_->SetEnabled(enabled);
    if (goBlink_ != nullptr) {
        goBlink_->SetEnabled(enabled);
        // Tick touches the blink only while the go button accepts input, so a blink left visible
        // here would stay on. Enabling does not show it; the next suitable tick does.
        if (!enabled) goBlink_->SetVisible(false);
    }
}

void CommandPanel::SetReplayControlsShown(bool shown) {
    replayControlsShown_ = shown;
    if (replayBox_ != nullptr) replayBox_->SetVisible(shown);
}

// ---- commands and ticks ----

bool CommandPanel::HandleCommand(int id) {
    if (id == kHighLevelToggle) {
        if (highLevel_ != nullptr) highLevel_->SetVisible(!highLevel_->Visible());
        return true;
    }
    if (id >= kPreviousGroup && id <= kNextGroup) {
        CloseHighLevel();
        if (id == kPreviousGroup || id == kNextGroup) {
            // Adding 3 modulo 4 steps back by one without going negative: from group 0 it gives 3,
            // from group 2 it gives 1. Next from group 3 wraps to 0.
            const std::int32_t group = (currentGroup_ + (id == kPreviousGroup ? 3 : 1)) % kGroupCount;
            if (group != currentGroup_) {
                // Through the tab, as a click on it would.
                RadioButton* tab = tabs_ != nullptr ? tabs_->FindByCommand(kFirstGroupTab + group) : nullptr;
                if (tab != nullptr) {
                    tab->Press(true);
                } else {
                    SelectGroup(group);
                }
            }
        } else {
            SelectGroup(id - kFirstGroupTab);
        }
        return true;
    }
    if (id == kConditionsWindow || id == kHotkeysWindow) {
        if (id == kConditionsWindow) {
            new ConditionsWindow();
        } else {
            new HotkeysWindow();
        }
        CloseHighLevel();
        return true;
    }
    if (id == ConfirmationDialog::kPeerLeft || id == ConfirmationDialog::kLeaveBattle ||
        id == ConfirmationDialog::kReturnToEditor || id == ConfirmationDialog::kEndAndEdit ||
        id == ConfirmationDialog::kCeaseFire || id == ConfirmationDialog::kSurrender) {
        // Nothing is asked once the battle is over (its end screen is up),
        // nor an end request while a turn file's turn replays.
        bool refused = gBattle != nullptr && gBattle->Ended();
        if (id == ConfirmationDialog::kCeaseFire || id == ConfirmationDialog::kSurrender) {
            BattleHost* host = GetBattleHost();
            const bool turnFiles = host != nullptr && host->PlayMode() == kTurnFilePlayMode;
            // A refused request still closes the high-level box and counts as handled; only the
            // dialog is left out.
            if (turnFiles && gBattle != nullptr && BattlePhaseRow(gBattle->Phase()).replayKind != 0) refused = true;
        }
        if (!refused) new ConfirmationDialog(id);
        CloseHighLevel();
        return true;
    }
    if (id == kBriefingCommand || id == kSaveCommand) {
        // The application opens the briefing or the save screen.
        CloseHighLevel();
        // Returning false marks the id as not handled, which is what lets it travel on past the
        // panel.
        return false;
    }
    if (id == kGoCommand) {
        // Go does nothing once the battle is over.
        if (gBattle != nullptr && !gBattle->Ended()) gBattle->AdvancePhase();
        return true;
    }
    // The replay controls: to the turn start, back, forward, pause.
    if (gBattle != nullptr && gBattle->HandleReplayCommand(id)) return true;
    return Widget::HandleCommand(id);
}

void CommandPanel::Tick() {
    RefreshButtons(nullptr);
    // The go button blinks while it takes input.
    if (goButton_ != nullptr && goBlink_ != nullptr && goButton_->AcceptsInput() &&
        goButton_->Look() == Button::kNormal && goBlink_->Look() == Button::kNormal && gEnvironment != nullptr) {
        // The blink shows for 500 units of real time and hides for the next 500: at 1250 the
        // quotient is 2, so it shows; at 1700 it is 3, so it hides. When either button has another
        // look than normal, the visibility stays as it was.
        goBlink_->SetVisible((gEnvironment->RealTime() / 500) % 2 == 0);
    }
}
