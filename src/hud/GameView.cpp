#include "hud/GameView.h"

#include <algorithm>
#include <cmath>

#include "app/ui/InterfaceFonts.h"
#include "battle/SoundCues.h"
#include "platform/Stream.h"
#include "gfx/BitmapFont.h"
#include "gfx/Camera.h"
#include "hud/CameraController.h"
#include "gfx/Sphere.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"
#include "soldier/Soldier.h"
#include "unit/FormationNode.h"
#include "unit/Team.h"
#include "unit/Unit.h"

namespace {
constexpr int kCountdownFont = 1;
constexpr float kCountdownColour[3] = {1.0f, 1.0f, 1.0f};
}  // namespace

GameView::GameView(Widget* parent, int x, int y, int width, int height)
    : Widget(parent, x, y, width, height, false, true, false) {}

void GameView::ShowNotice(const std::string& text) {
    notice_ = text;
    noticeTime_ = gEnvironment != nullptr ? gEnvironment->RealTime() : 0;
    Invalidate();
}

void GameView::ShowPlayerMessage(const std::string& text) {
    playerMessage_ = text;
    playerMessageTime_ = gEnvironment != nullptr ? gEnvironment->GameTime() : 0;
    Invalidate();
}

void GameView::ShowObjectiveMessage(const Soldier* soldier, const std::string& objective) {
    if (soldier == nullptr) return;
    const Unit* unit = soldier->CommandingUnit();
    if (unit == nullptr) unit = soldier->team;
    const FormationNode* node = unit != nullptr ? unit->formationNode : nullptr;
    if (node == nullptr) return;
    std::string text;
    node->GetName(text, 3);
    if (node->parent != nullptr) {
        std::string parentName;
        node->parent->GetName(parentName, 3);
        text += ", " + parentName;
    }
    const std::string& reached =
        gEnvironment != nullptr ? gEnvironment->Strings().Lookup("gamescreenplayermessages", 17) : std::string();
    ShowPlayerMessage(text + " " + reached + " " + objective);
}

void GameView::FlashForExplosion(float chargeWeight, const Vector3& centre, float radius, Camera& camera) {
    if (!camera.frustumValid) camera.ExtractFrustum();
    if (camera.ClassifySphere(Sphere{centre, radius}) == 0) return;
    const float d = std::max((camera.eye - centre).Length() - radius, 0.0f);
    float brightness = chargeWeight;
    if (d > 2.5f) brightness *= std::pow(2.5f / d, 1.5f);
    if (flashLevel_ < brightness) flashLevel_ = brightness;
}

void GameView::AddChatText(bool fromPeer, const std::string& text) {
    const std::uint32_t now = gEnvironment != nullptr ? gEnvironment->RealTime() : 0;
    std::vector<std::string> lines;
    std::string rest = text;
    while (!rest.empty()) {
        std::size_t take = rest.size();
        if (rest.size() > kLogLineLength) {
            take = kLogLineLength;
            for (std::size_t p = kLogLineLength - 1; p >= 1; --p) {
                if (rest[p] == ' ' || rest[p] == '-') {
                    take = p + 1;  // the break stays at the end of the line
                    break;
                }
            }
        }
        lines.push_back((lines.empty() ? "" : " ") + rest.substr(0, take));
        rest.erase(0, take);
    }
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        messageLog_.push_front(MessageLine{fromPeer, now, *line});
    }
    while (messageLog_.size() > kMostLogLines) messageLog_.pop_back();
    if (fromPeer) PlayMusic(kChatSquawk, 1.0f);
    Invalidate();
}

void GameView::AddChatMessage(bool fromPeer, Stream& stream) {
    std::string text;
    if (!stream.ReadString(text)) return;
    AddChatText(fromPeer, text);
}

void GameView::AddCountdownLabel(std::int32_t ms, std::int32_t x, std::int32_t y) { countdowns_.push_back({ms, x, y}); }

std::string GameView::CountdownText(std::int32_t ms) {
    // In 64 bits, so that the rounding cannot overflow.
    const std::int64_t seconds = (static_cast<std::int64_t>(ms) + 999) / 1000;
    return std::to_string(seconds);
}

void GameView::Draw() {
    Widget::Draw();
    if (BitmapFont* font = InterfaceFont(kCountdownFont)) {
        for (const CountdownLabel& label : countdowns_) {
            font->DrawText(label.x, label.y, CountdownText(label.ms), 0, kCountdownColour, 1.0f);
        }
    }
    countdowns_.clear();
}

void GameView::MouseEvent(int code, int x, int y, int) {
    // The controller measures drags in screen pixels.
    if (gCameraController != nullptr) gCameraController->MouseEvent(code, X() + x, Y() + y);
}
