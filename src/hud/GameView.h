#pragma once
// The 3D game view of a battle: the widget the world is drawn in, with its
// HUD, message log, compass and clock, and the pointer picking that feeds the
// application.
//
// So far the one-line notices (the system keys' toggle messages) and the
// countdown labels of the waypoint pauses; the view itself joins with the
// in-battle interface.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "app/ui/Widget.h"

class Camera;
class Soldier;
struct Vector3;
class Stream;

class GameView : public Widget {
public:
    GameView(Widget* parent, int x, int y, int width, int height);

    // Shows a notice line over the view, in place of the one shown before.
    void ShowNotice(const std::string& text);
    const std::string& Notice() const { return notice_; }
    // The real time (ms) at which the notice was shown.
    std::uint32_t NoticeTime() const { return noticeTime_; }
    // Shows a message to the player (reinforcements, objectives) for 15 s
    // of game time, in place of the one shown before.
    void ShowPlayerMessage(const std::string& text);
    const std::string& PlayerMessage() const { return playerMessage_; }
    // The player message that the soldier's formation reached the named
    // objective: the node of his commanding unit (else of his team), its
    // parent's name after a comma when it has a parent, the
    // "gamescreenplayermessages" line 17 and the objective's name. Nothing
    // for a soldier in no formation.
    void ShowObjectiveMessage(const Soldier* soldier, const std::string& objective);
    // The game time (ms) at which the message was shown.
    std::uint32_t PlayerMessageTime() const { return playerMessageTime_; }

    // ---- the message log of chat lines ----
    // One line of the log: from the peer or typed here, the real time (ms)
    // it was added and its text.
    struct MessageLine {
        bool fromPeer = false;
        std::uint32_t addedAt = 0;
        std::string text;
    };
    static constexpr std::size_t kMostLogLines = 20;
    static constexpr std::size_t kLogLineLength = 30;
    // A chat text into the log, broken into lines of at most 30 characters
    // after the last blank or '-' that allows it (the lines after the first
    // begin with a blank); the newest message comes first and the log keeps
    // the 20 newest lines. A line from the peer sounds the chat squawk.
    void AddChatText(bool fromPeer, const std::string& text);
    // The same for a text read from the stream as a string; nothing when the
    // stream holds none.
    void AddChatMessage(bool fromPeer, Stream& stream);
    const std::deque<MessageLine>& MessageLog() const { return messageLog_; }

    // A pause's remaining time shown at a screen point for this frame: the
    // view draws the frame's labels and then forgets them.
    struct CountdownLabel {
        std::int32_t ms;
        std::int32_t x;
        std::int32_t y;
    };
    void AddCountdownLabel(std::int32_t ms, std::int32_t x, std::int32_t y);
    const std::vector<CountdownLabel>& CountdownLabels() const { return countdowns_; }
    // The label's text: whole seconds, rounded up ("3" for 2001 ms).
    static std::string CountdownText(std::int32_t ms);

    // An explosion's fireball (a sphere of the radius at the centre) seen
    // through the camera: inside its view the brightness is the charge
    // weight, times (2.5 / d)^1.5 beyond d = 2.5 m (d the distance from the
    // eye less the radius, at least 0); the flash level rises to it. How
    // the view shows the flash and lets it fade joins with its drawing.
    void FlashForExplosion(float chargeWeight, const Vector3& centre, float radius, Camera& camera);
    float FlashLevel() const { return flashLevel_; }

    void Draw() override;
    // Pointer events go to the camera controller first (its drags); the
    // picking of what lies under the pointer joins with the view.
    void MouseEvent(int code, int x, int y, int capture) override;

private:
    std::vector<CountdownLabel> countdowns_;
    std::deque<MessageLine> messageLog_;
    std::string notice_;
    std::uint32_t noticeTime_ = 0;
    std::string playerMessage_;
    std::uint32_t playerMessageTime_ = 0;
    float flashLevel_ = 0.0f;
};
