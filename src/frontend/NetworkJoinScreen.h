#pragma once
// The join screen of network play: the host's IPv4 address in four fields
// and its port in a fifth, prefilled with the last ones typed (when a port
// was stored). Connect hides the screen and opens the connecting screen over
// it; back returns to the main menu.
//
// The fields are typed text: each is read as a decimal number the way the
// standard string-to-integer conversion reads one (leading blanks and a sign,
// digits up to the first other character, 0 without digits), except that a
// digit run too long for 32 bits stops at the largest (or smallest) value
// instead of overflowing. An address part is that value's low byte, the port
// its low 16 bits.
//
// Commands: 328 connect, 329 back.
#include <cstdint>
#include <string>

#include "app/ui/Widget.h"

class TextField;

class NetworkJoinScreen : public Widget {
public:
    static constexpr int kConnectCommand = 328;
    static constexpr int kBackCommand = 329;
    static constexpr int kWidth = 550;
    static constexpr int kHeight = 225;
    static constexpr int kAddressParts = 4;

    // Centred in the parent.
    explicit NetworkJoinScreen(Widget* parent);

    bool HandleCommand(int id) override;

    // The typed address (first part in the high byte) and port.
    std::uint32_t Address() const;
    std::uint16_t Port() const;
    TextField* AddressField(int part) const { return address_[part]; }
    TextField* PortField() const { return port_; }

    // A field's decimal value as described above.
    static std::int32_t FieldValue(const std::string& text);

private:
    void Connect();

    TextField* address_[kAddressParts] = {};
    TextField* port_ = nullptr;
};
