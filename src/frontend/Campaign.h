#pragma once
// A series of linked battles (a game file whose campaign byte is set). At
// most one exists, reached through gCampaign (null outside a campaign): the
// application makes it when it loads such a file and deletes it when the
// main menu returns.
//
// No campaign progresses in this build: the battle list stays as the
// campaign was made, and the hooks the battle's screens and the game files
// call are fixed answers: the end of a battle is never the campaign's
// (EndBattle false), every force node takes part (KeepsUnit true),
// BeginBattle and WriteState do nothing. While a campaign exists the game is
// read from its current battle record (WriteBattleScenario); a campaign
// without records gives nothing, and the load fails.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/CampaignSideTally.h"
#include "turns/Briefing.h"
#include "turns/ScenarioHeader.h"

class MemoryStream;
class Stream;
struct ForceNodeCampaignRecord;

// One battle of the campaign.
struct CampaignBattle {
    CampaignBattle();
    ~CampaignBattle();
    CampaignBattle(CampaignBattle&&) noexcept;
    CampaignBattle& operator=(CampaignBattle&&) noexcept;

    std::string name;
    std::int32_t state = 5;
    // The battle's stored scenario (a game file image), or null.
    std::unique_ptr<MemoryStream> scenario;
    std::string texts[2];
};

class Campaign {
public:
    Campaign();
    ~Campaign();
    Campaign(const Campaign&) = delete;
    Campaign& operator=(const Campaign&) = delete;

    // ---- the hooks ----
    // The end screen's continue: whether the campaign takes the battle's end
    // (then the campaign save follows). Always false.
    bool EndBattle();
    // Whether a force node's unit is made for the battle. Always true.
    bool KeepsUnit(std::int32_t kind, const ForceNodeCampaignRecord& record);
    // The player options' OK in a campaign. Does nothing.
    void BeginBattle();
    // The campaign state after a game file's state. Writes nothing.
    void WriteState(Stream& stream);
    // The current battle record's scenario into target, ready to be read
    // (cut at its position and rewound); nothing without a record or a
    // stream.
    void WriteBattleScenario(Stream& target);

    // The player configuration "two players on this machine" is offered in
    // the campaign: the low byte of the header's summary4 field.
    bool OffersSharedMachine() const { return (header.summary4 & 0xFF) != 0; }

    ScenarioHeader header;
    Briefing briefing;
    std::string texts[4];
    std::vector<CampaignBattle> battles;
    std::int32_t currentBattle = 0;
    std::vector<std::int32_t> battleOrder;
    CampaignSideTally tallies[2];
    std::vector<std::int32_t> carriedOver;
    // Set by the save screen once a campaign battle was saved.
    bool saved = false;
};

extern Campaign* gCampaign;

// Makes the one campaign (a new one replaces any before it) / deletes it.
Campaign& CreateCampaign();
void DeleteCampaign();
