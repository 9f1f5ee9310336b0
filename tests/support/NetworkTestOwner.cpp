#include "support/NetworkTestOwner.h"

bool NetworkTestOwner::AppendOfferedBattle(MemoryStream& offer) {
    if (!prepared && !canOpenChosenFile) return false;
    offer.WriteU8(prepared ? 1 : 0);
    if (!battleFile.empty()) offer.Write(battleFile.data(), static_cast<std::uint32_t>(battleFile.size()));
    return true;
}

void NetworkTestOwner::TakeGameOffer(std::int32_t side, std::int32_t skillLevel, bool preparedBattle,
                                     std::unique_ptr<MemoryStream> battleData) {
    ++offersTaken;
    offeredSide = side;
    offeredSkill = skillLevel;
    offeredPrepared = preparedBattle;
    localSide = side;
    skill = skillLevel;
    offeredData.assign(battleData->Data(), battleData->Data() + battleData->Size());
}

void NetworkTestOwner::DeleteBattleAndShowMainMenu() {
    if (battle) ++battlesDeleted;
    battle.reset();
    ShowMainMenu();
}

void NetworkTestOwner::ShowMainMenu() {
    ++mainMenusShown;
    stage = 0;
}

Battle& NetworkTestOwner::StartBattle(std::int32_t worldMode, NetworkSession* session) {
    battle = std::make_unique<Battle>(1);
    battle->SetWorldMode(worldMode);
    battle->SetMessageSender(session);
    stage = 6;
    return *battle;
}
