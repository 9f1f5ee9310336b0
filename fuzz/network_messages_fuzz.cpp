// Network messages from a hostile peer: framing, the per-role allow-list,
// hello, the game offer and every battle handler. The first byte picks the
// role (bit 0: host) and whether a battle runs (bit 1); the rest arrives on
// the connection as the peer's byte stream.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/InMemoryConnection.h"
#include "application/NetworkSession.h"
#include "battle/Battle.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"

namespace {

class FuzzOwner final : public NetworkSessionOwner {
public:
    std::int32_t PlayMode() override { return 4; }
    void SetPlayMode(std::int32_t) override {}
    std::int32_t Stage() override { return stage; }
    void SetStage(std::int32_t value) override { stage = value; }
    Battle* CurrentBattle() override { return battle.get(); }
    std::int32_t LocalSide() override { return 0; }
    std::int32_t SkillLevel() override { return 1; }
    std::uint32_t ModulesWord() override { return 0; }
    void SetModulesWord(std::uint32_t) override {}
    bool AppendOfferedBattle(MemoryStream& offer) override {
        offer.WriteU8(0);
        return true;
    }
    void TakeGameOffer(std::int32_t, std::int32_t, bool, std::unique_ptr<MemoryStream>) override {}
    void DeleteBattleAndShowMainMenu() override {
        battle.reset();
        stage = 0;
    }
    void ShowMainMenu() override { stage = 0; }
    void AddPeerChatLine(const std::string&) override {}

    std::int32_t stage = 8;
    std::unique_ptr<Battle> battle;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static OsFakeBackend fake;
    static Environment environment(nullptr);
    const bool host = (data[0] & 1) != 0;
    FuzzOwner owner;
    NetworkSession session(owner);
    auto [mine, peer] = InMemoryConnection::Pair();
    if (host) {
        session.OnPeerJoined(std::move(mine));
    } else {
        session.OnConnectedToHost(std::move(mine));
    }
    if ((data[0] & 2) != 0) {
        owner.battle = std::make_unique<Battle>(host ? 50 : 51);
        owner.battle->SetMessageSender(&session);
        owner.battle->reinforcements = {{10, 0, 1, ""}, {20, 1, 2, ""}};
        for (std::int16_t id = 1; id <= 4; ++id) {
            for (int kind = 0; kind <= static_cast<int>(OrderObjectKind::kSupportAsset); ++kind) {
                owner.battle->Objects().Register(static_cast<OrderObjectKind>(kind), id, {id % 2, 2, id == 3});
            }
        }
        owner.stage = 6;
    }
    if (size > 1) peer->Send(data + 1, static_cast<std::uint32_t>(size - 1), true);
    session.ProcessMessages();
    session.Poll();
    return 0;
}
