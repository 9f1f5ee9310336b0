#pragma once
// A stand-in for the application around a NetworkSession: it keeps the play
// mode, stage, battle, side and skill the session asks for and records what
// the session asks it to do.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "application/NetworkSession.h"
#include "battle/Battle.h"
#include "platform/MemoryStream.h"

class NetworkTestOwner final : public NetworkSessionOwner {
public:
    std::int32_t PlayMode() override { return playMode; }
    void SetPlayMode(std::int32_t mode) override { playMode = mode; }
    std::int32_t Stage() override { return stage; }
    void SetStage(std::int32_t value) override { stage = value; }
    Battle* CurrentBattle() override { return battle.get(); }
    std::int32_t LocalSide() override { return localSide; }
    std::int32_t SkillLevel() override { return skill; }
    std::uint32_t ModulesWord() override { return modulesWord; }
    void SetModulesWord(std::uint32_t word) override { modulesWord = word; }
    bool AppendOfferedBattle(MemoryStream& offer) override;
    void TakeGameOffer(std::int32_t side, std::int32_t skillLevel, bool prepared,
                       std::unique_ptr<MemoryStream> battleData) override;
    void DeleteBattleAndShowMainMenu() override;
    void ShowMainMenu() override;
    void AddPeerChatLine(const std::string& text) override { chatLines.push_back(text); }

    // A battle in the given world mode, answering through session.
    Battle& StartBattle(std::int32_t worldMode, NetworkSession* session = nullptr);

    std::int32_t playMode = 4;
    std::int32_t stage = 0;
    std::unique_ptr<Battle> battle;
    std::int32_t localSide = 0;
    std::int32_t skill = 2;
    std::uint32_t modulesWord = 0;
    // Host: what the offer carries after the prepared flag; absent file when
    // canOpenChosenFile is false.
    bool prepared = false;
    bool canOpenChosenFile = true;
    std::vector<std::uint8_t> battleFile = {0x42, 0x41, 0x54};

    // Joiner: the last offer taken.
    int offersTaken = 0;
    std::int32_t offeredSide = -1;
    std::int32_t offeredSkill = -1;
    bool offeredPrepared = false;
    std::vector<std::uint8_t> offeredData;

    int mainMenusShown = 0;
    int battlesDeleted = 0;
    std::vector<std::string> chatLines;
};

// Reinforcement entries of side 0, groups 1, 2, ... arriving at the seconds
// given, and the arrival seconds of a battle's entries (what message 6 carries).
inline std::vector<ReinforcementEntry> ReinforcementsAt(const std::vector<std::int32_t>& seconds) {
    std::vector<ReinforcementEntry> entries;
    for (std::int32_t s : seconds) entries.push_back({s, 0, static_cast<std::int32_t>(entries.size()) + 1, ""});
    return entries;
}
inline std::vector<std::int32_t> ArrivalSeconds(const Battle& battle) {
    std::vector<std::int32_t> seconds;
    for (const ReinforcementEntry& entry : battle.reinforcements) seconds.push_back(entry.arrivalSeconds);
    return seconds;
}
