#pragma once
// A support asset of no class of its own: the shared asset part throughout
// (the battle's declaration leaves these operations to the classes).
#include "battle/SupportAsset.h"

class PlainSupportAsset : public SupportAsset {
public:
    void OnUnitRemoved(Unit* unit) override { SupportAsset::OnUnitRemoved(unit); }
    Unit* Spotter() const override { return SupportAsset::Spotter(); }
    void SubmitRequest(const SupportRequest& request) override { SupportAsset::SubmitRequest(request); }
    std::int32_t HeadquartersLinkPenalty() const override { return SupportAsset::HeadquartersLinkPenalty(); }
    void Write(Stream& stream) const override { SupportAsset::Write(stream); }
    void ResolveIds() override { SupportAsset::ResolveIds(); }
    void WriteState(Stream& stream) const override { SupportAsset::WriteState(stream); }
    bool ReadState(Stream& stream) override { return SupportAsset::ReadState(stream); }
};
