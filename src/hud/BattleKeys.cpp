// The battle's keys: the camera controller's first, then the "misc keys"
// (speed versus quality, unit cycling), the fixed keys (Tab, Space, Esc,
// the command pages, F12, Backspace), and unit cycling with bringing the
// selected unit into view. Defined here, since they reach the camera
// controller, the game view and the command panel.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/ForceElement.h"
#include "gfx/Camera.h"
#include "hud/CameraController.h"
#include "hud/CommandPanel.h"
#include "hud/GameView.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"
#include "unit/Squad.h"
#include "unit/Team.h"

namespace {

constexpr std::int32_t kBackspace = 8;
constexpr std::int32_t kTab = 9;
constexpr std::int32_t kEnter = 13;
constexpr std::int32_t kSpace = 32;
constexpr std::int32_t kEscape = 27;
constexpr std::int32_t kF5 = 256 + 4;
constexpr std::int32_t kF8 = 256 + 7;
constexpr std::int32_t kF12 = 256 + 11;
constexpr std::int32_t kPopupModes[2] = {7, 8};
constexpr std::int32_t kPopupOpenMode = 8;
constexpr std::int32_t kPreviousPageCommand = 41;
constexpr std::int32_t kNextPageCommand = 46;
constexpr std::int32_t kFirstPageCommand = 42;
constexpr std::int32_t kLeaveCommand = 39;
constexpr std::int32_t kBackspaceCommand = 28;
constexpr std::int32_t kMostSpeedQuality = 6;
constexpr float kInViewSlack = 0.1f;

// The key of a "misc keys" line: its first character upper-cased; 0 for an
// empty line.
std::int32_t MiscKey(int line) {
    if (gEnvironment == nullptr) return 0;
    const std::string& text = gEnvironment->Strings().Lookup("misc keys", line);
    if (text.empty() || text[0] == ' ') return 0;
    const unsigned char c = static_cast<unsigned char>(text[0]);
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

const std::string& Line(const char* key, int line) { return gEnvironment->Strings().Lookup(key, line); }

}  // namespace

void Battle::PauseForMenu() {
    // As the Escape key does, while the world has a battle and the clock runs.
    if (BattlePhaseRow(phase_).worldMode != 0 && gEnvironment != nullptr && gEnvironment->ClockRunning()) {
        HandleKey(kEscape, false, false);
    }
}

std::int32_t Battle::HandleKey(std::int32_t key, bool keypad, bool repeat) {
    if (key >= 'a' && key <= 'z') key = key - 'a' + 'A';
    if (!keypad && gCameraController != nullptr) {
        bool mayRepeat = true;
        if (gCameraController->KeyDown(key, repeat, &mayRepeat)) {
            // Moving the camera by keys ends the following.
            followedUnit = nullptr;
            return mayRepeat ? 1 : 0;
        }
    }
    BattleHost* host = GetBattleHost();
    const bool matchesLine2 = key == MiscKey(2) && key != 0;
    if (matchesLine2 || (key == MiscKey(3) && key != 0)) {
        std::int32_t& setting = PlayerPreferences().qualityLevel;
        setting = std::clamp(setting + (matchesLine2 ? -1 : 1), 0, kMostSpeedQuality);
        if (gameView != nullptr && gEnvironment != nullptr) {
            gameView->ShowNotice(Line("toggle messages", 7) + ": " + Line("speedvsquality message", setting));
        }
        return 0;
    }
    const std::int32_t mode = host != nullptr ? host->CommandMode() : 0;
    if (mode == kPopupModes[0] || mode == kPopupModes[1]) {
        if (key == kBackspace && host != nullptr) host->EndCommandMode();
        return 0;
    }
    if (key == kTab) {
        if (followedUnit != nullptr) {
            followedUnit = nullptr;
        } else if (host != nullptr) {
            FollowUnit(host->SelectedUnit());
        }
        return 0;
    }
    if (key == kSpace) {
        if (mode != kPopupOpenMode && !ended_ && commandPanel != nullptr && !IsSupportPanelOpen() && OrdersAllowed() &&
            host != nullptr) {
            host->OpenCommandPopup();
        }
        return 0;
    }
    if (key == MiscKey(4) && key != 0) {
        if (host != nullptr) host->OpenChatLine();
        return 0;
    }
    if (key == kEnter) {
        if (host != nullptr) host->SendChatLineIfShown();
        return 0;
    }
    if (key == kEscape) {
        const BattlePhase& row = BattlePhaseRow(phase_);
        if (endScreen != nullptr) {
            // A hidden end screen comes back.
            if (!endScreen->IsShown()) {
                CloseSupportPanel();
                endScreen->SetVisible(true);
            }
        } else if (row.worldMode == 0) {
            if (host != nullptr && host->EditorExists()) {
                // The editor's preview: back to the editor with the main
                // camera current. This battle is gone afterwards.
                camera = &mainCamera1;
                host->ReturnFromEditorPreview();
                return 0;
            }
            if (commandPanel != nullptr) commandPanel->HandleCommand(kLeaveCommand);
        } else if (row.pauseAllowed != 0) {
            TogglePause();
        } else if (gameView != nullptr && gEnvironment != nullptr) {
            gameView->ShowNotice(Line("gamescreenplayermessages", 15));
        }
        return 0;
    }
    // The support panel keeps the rest of the keys while it is open.
    if (IsSupportPanelOpen()) return 0;
    if (key == MiscKey(0) && key != 0) {
        SelectAdjacentUnit(true);
        return 0;
    }
    if (key == MiscKey(1) && key != 0) {
        SelectAdjacentUnit(false);
        return 0;
    }
    if (key == kF12) {
        ForceElement* element = host != nullptr ? host->SelectedElement() : nullptr;
        if (element != nullptr && element->identity.side == (host != nullptr ? host->LocalSide() : 0) &&
            element->ElementKind() == ForceElement::kUnit && element->IsActive()) {
            SelectAndShowUnit(element->AsUnit());
        }
        return 0;
    }
    if (keypad && (key == '/' || key == '*')) {
        if (commandPanel != nullptr) commandPanel->HandleCommand(key == '/' ? kPreviousPageCommand : kNextPageCommand);
        return 0;
    }
    if (key >= kF5 && key <= kF8) {
        if (commandPanel != nullptr) commandPanel->HandleCommand(kFirstPageCommand + (key - kF5));
        return 0;
    }
    if (key == kBackspace) {
        if (OrdersAllowed() && host != nullptr) host->HandleCommand(kBackspaceCommand);
        return 0;
    }
    // A command hotkey presses its button when the button is shown and
    // enabled (it need not take input: the pointer may be elsewhere).
    const std::int32_t command = HotkeyCommand(key, keypad);
    if (command != 0 && commandPanel != nullptr && OrdersAllowed()) commandPanel->PressCommand(command, false);
    return 0;
}

Unit* Battle::FindAdjacentUnit(bool backward) {
    BattleHost* host = GetBattleHost();
    Unit* selected = host != nullptr ? host->SelectedUnit() : nullptr;
    const std::vector<ForceElement*>* further = host != nullptr ? host->FurtherSelected() : nullptr;
    const std::int32_t localSide = host != nullptr ? host->LocalSide() : 0;
    std::vector<Unit*> candidates;
    auto take = [&](Unit* unit) {
        if (further != nullptr && !further->empty() && unit != selected &&
            std::find(further->begin(), further->end(), unit) == further->end()) {
            return;
        }
        candidates.push_back(unit);
    };
    for (Squad* squad : lists.squads) {
        if (squad->active && squad->GetTeam(0) != nullptr) take(squad);
    }
    for (Team* team : lists.teams) {
        if (team->active && team->squad == nullptr) take(team);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Unit* a, const Unit* b) { return a->sequenceNumber < b->sequenceNumber; });
    const auto at = std::find(candidates.begin(), candidates.end(), selected);
    if (selected != nullptr && selected->identity.side == localSide && at != candidates.end()) {
        const std::size_t n = candidates.size();
        const std::size_t from = static_cast<std::size_t>(at - candidates.begin());
        for (std::size_t step = 1; step < n; ++step) {
            const std::size_t i = backward ? (from + n - step) % n : (from + step) % n;
            if (candidates[i]->identity.side == selected->identity.side) return candidates[i];
        }
    }
    if (backward) {
        for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
            if ((*it)->identity.side == localSide) return *it;
        }
    } else {
        for (Unit* unit : candidates) {
            if (unit->identity.side == localSide) return unit;
        }
    }
    return nullptr;
}

void Battle::SelectAdjacentUnit(bool backward) {
    if (Unit* unit = FindAdjacentUnit(backward)) SelectAndShowUnit(unit);
}

bool Battle::SelectAndShowUnit(Unit* unit) {
    BattleHost* host = GetBattleHost();
    if (unit == nullptr || !unit->active) return false;
    if (unit->identity.reinforcementGroup != 0 && (host == nullptr || !host->EditorExists())) return false;
    if (host != nullptr) host->SelectUnit(unit);
    if (followedUnit != nullptr) {
        FollowUnit(unit);
        return true;
    }
    if (camera == nullptr) return true;
    Vector3 centre;
    if (!unit->GetCentre(centre)) return true;
    if (camera->frustumValid == 0) camera->ExtractFrustum();
    bool inView = camera->frustumSphere.IntersectsPoint(centre);
    for (int i = 0; inView && i < 6; ++i) {
        if (camera->planes[i].SignedDistance(centre) < -kInViewSlack) inView = false;
    }
    if (!inView) {
        float heading = std::atan2(centre.y - camera->eye.y, centre.x - camera->eye.x);
        if (heading < 0.0f) heading += kTwoPi;
        if (heading >= kTwoPi) heading = 0.0f;
        camera->SetHeading(heading);
    }
    return true;
}
