/*
 * Holds the single campaign object behind gCampaign, whose hooks give fixed answers or do nothing
 * apart from the copy of the current battle's stored scenario.
 */
#include "frontend/Campaign.h"

#include "platform/MemoryStream.h"
#include "unit/ForceNode.h"

Campaign* gCampaign = nullptr;

// These are defined here, where MemoryStream is a complete type: the unique_ptr member cannot be
// destroyed with the header's forward declaration alone.
CampaignBattle::CampaignBattle() = default;
CampaignBattle::~CampaignBattle() = default;
CampaignBattle::CampaignBattle(CampaignBattle&&) noexcept = default;
CampaignBattle& CampaignBattle::operator=(CampaignBattle&&) noexcept = default;

Campaign::Campaign() = default;
Campaign::~Campaign() = default;

bool Campaign::EndBattle() { return false; }

bool Campaign::KeepsUnit(std::int32_t, const ForceNodeCampaignRecord&) { return true; }

void Campaign::BeginBattle() {}

void Campaign::WriteState(Stream&) {}

void Campaign::WriteBattleScenario(Stream& target) {
    if (currentBattle < 0 || static_cast<std::size_t>(currentBattle) >= battles.size()) return;
    MemoryStream* source = battles[static_cast<std::size_t>(currentBattle)].scenario.get();
    if (source == nullptr) return;
    source->CutAndRewind();
    target.CutAndRewind();
    target.AppendRest(*source);
    // Rewinds the target so that the caller reads from its first byte.
    target.CutAndRewind();
}

Campaign& CreateCampaign() {
    // A reference from an earlier CreateCampaign dangles after this.
    DeleteCampaign();
    gCampaign = new Campaign();
    return *gCampaign;
}

void DeleteCampaign() {
    delete gCampaign;
    gCampaign = nullptr;
}
