/*
 * Turns the typed text into an address and port and starts the connecting screen with them.
 * Address and Port parse the fields afresh through FieldValue on each call, so the fields are the
 * only place the input is kept. Connect hides this screen, opens the connecting screen and then
 * stores the parsed numbers in the preferences, from which the constructor fills the fields next
 * time.
 */
#include "frontend/NetworkJoinScreen.h"

#include <limits>

#include "app/Preferences.h"
#include "app/ui/ImageButtons.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "app/ui/TextField.h"
#include "frontend/FrontEndHost.h"
#include "frontend/NetworkConnectingScreen.h"
#include "frontend/ScreenParts.h"
#include "platform/Environment.h"

namespace {

constexpr const char* kScreenKey = "network join screen";
constexpr const char* kButtonSet = "large orange button";
constexpr int kFieldFont = 12;
constexpr int kLabelFont = 10;
constexpr int kAddressRowY = 134;
constexpr int kPortRowY = 93;
constexpr int kFieldX = 234;
constexpr int kFieldStep = 49;
const float kBlack[3] = {0.0f, 0.0f, 0.0f};
const float kFrame[3] = {0.0f, 1.0f, 1.0f};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

// Reads "-12a" as -12 and an empty text as 0.
std::int32_t NetworkJoinScreen::FieldValue(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // Collected as a negative number, whose range reaches one further.
    constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 - (text[at] - '0');
        // Clamping after each digit keeps the 64-bit value from overflowing however long the run
        // is; the loop still consumes the remaining digits.
        if (value < kLowest) value = kLowest;
    }
    // The lowest value has no positive 32-bit counterpart, so it becomes the maximum: "2147483648"
    // and anything larger give 2147483647.
    if (!negative) value = value == kLowest ? std::numeric_limits<std::int32_t>::max() : -value;
    return static_cast<std::int32_t>(value);
}

NetworkJoinScreen::NetworkJoinScreen(Widget* parent) : Widget(parent, -1, -1, kWidth, kHeight, false, true, false) {
    SetImageByName("network join screen background", 0, true);
    new Label(this, 0, Height() - 56, Width(), 50, ScreenLine(kScreenKey, 0), 0, InterfaceFont(13), nullptr, 0, true);

    FrontEndHost* host = GetFrontEndHost();
    const Preferences* preferences = host != nullptr ? host->StoredPreferences() : nullptr;
    // Port 0 means that nothing is stored, and the fields then start empty.
    const bool stored = preferences != nullptr && preferences->joinPort != 0;
    new Label(this, 0, kAddressRowY, 220, 15, ScreenLine(kScreenKey, 2), 1, InterfaceFont(kLabelFont), nullptr, 0,
              true);
    for (int part = 0; part < kAddressParts; ++part) {
        const std::string text = stored ? std::to_string(preferences->joinAddress[part]) : std::string();
        address_[part] = new TextField(this, kFieldX + part * kFieldStep, kAddressRowY, 41, 24, text, 3,
                                       InterfaceFont(kFieldFont), kBlack, kFrame);
    }
    new Label(this, 0, kPortRowY, 220, 15, ScreenLine(kScreenKey, 3), 1, InterfaceFont(kLabelFont), nullptr, 0, true);
    // The port is kept in a signed 16-bit field; the cast shows a stored -15536 as 50000 again.
    const std::string port = stored ? std::to_string(static_cast<std::uint16_t>(preferences->joinPort)) : std::string();
    port_ = new TextField(this, kFieldX, kPortRowY, 59, 24, port, 5, InterfaceFont(kFieldFont), kBlack, kFrame);

    ButtonLookSpec back;
    back.imageSet = kButtonSet;
    back.hasRollover = 1;
    back.label = ScreenLine("confirmations", 3);
    back.normalFont = 10;
    new ImageButton(this, Width() / 2 - 170, 10, kBackCommand, back);
    // Copies the back button's look, so only the label differs.
    ButtonLookSpec connect = back;
    connect.label = ScreenLine(kScreenKey, 1);
    auto* connectButton = new ImageButton(this, Width() / 2 + 50, 10, kConnectCommand, connect);
    if (gEnvironment != nullptr) gEnvironment->PushDefaultButton(connectButton);
}

std::uint32_t NetworkJoinScreen::Address() const {
    std::uint32_t address = 0;
    for (const TextField* field : address_) {
        // Earlier parts move up one byte for each new one, so 192, 168, 0, 10 gives 0xC0A8000A.
        // The mask keeps a part from spilling into its neighbours: 300 counts as 44.
        address = (address << 8) | (static_cast<std::uint32_t>(FieldValue(field->Text())) & 0xFFu);
    }
    return address;
}

// Keeps the low 16 bits, so 70000 becomes 4464.
std::uint16_t NetworkJoinScreen::Port() const { return static_cast<std::uint16_t>(FieldValue(port_->Text())); }

bool NetworkJoinScreen::HandleCommand(int id) {
    if (id == kBackCommand) {
        Close();
        if (FrontEndHost* host = GetFrontEndHost()) host->ShowMainMenu();
        return true;
    }
    if (id == kConnectCommand) {
        Connect();
        return true;
    }
    return Widget::HandleCommand(id);
}

void NetworkJoinScreen::Connect() {
    // The screen stays (hidden) for the connecting screen to show again.
    SetVisible(false);
    const std::uint32_t address = Address();
    const std::uint16_t port = Port();
    // This constructor may cancel at once and make the join screen visible again, so the hiding
    // has to come before it.
    new NetworkConnectingScreen(this, address, port);
    FrontEndHost* host = GetFrontEndHost();
    Preferences* preferences = host != nullptr ? host->StoredPreferences() : nullptr;
    if (preferences == nullptr) return;
    for (int part = 0; part < kAddressParts; ++part) {
        // Undoes the packing in Address with shifts of 24, 16, 8 and 0. The parsed bytes are
        // stored, so a typed 300 comes back as 44.
        preferences->joinAddress[part] = static_cast<std::uint8_t>(address >> (24 - 8 * part));
    }
    preferences->joinPort = static_cast<std::int16_t>(port);
}
