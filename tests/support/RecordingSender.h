#pragma once
// A message sender that keeps every message the battle sends: kind, whether
// it was to leave at once, and the payload's bytes.
#include <cstdint>
#include <vector>

#include "app/MessageFraming.h"
#include "platform/MemoryStream.h"

struct RecordingSender : MessageSender {
    struct Sent {
        int kind = 0;
        bool immediate = false;
        std::vector<std::uint8_t> bytes;
    };
    bool SendMessage(int kind, MemoryStream* payload, bool immediate) override {
        Sent sent{kind, immediate, {}};
        if (payload != nullptr) {
            const std::uint32_t size = payload->Size();
            sent.bytes.resize(size);
            const std::uint32_t at = payload->Position();
            payload->Seek(0, 0);
            if (size != 0) payload->Read(sent.bytes.data(), size);
            payload->Seek(static_cast<std::int32_t>(at), 0);
        }
        messages.push_back(sent);
        return true;
    }
    std::vector<Sent> messages;
};
