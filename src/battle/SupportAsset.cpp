#include "battle/SupportAsset.h"

#include "platform/Stream.h"

void SupportAsset::OnUnitRemoved(Unit* /*unit*/) {}
void SupportAsset::OnBuildingCollapsed(Building* /*building*/) {}

void SupportAsset::Update() {}

bool SupportAsset::AimPoint(Vector3& /*out*/) const { return false; }

void SupportAsset::WriteStateMessage(Stream& stream) const {
    stream.WriteI16(static_cast<std::int16_t>(Id() == -1 ? 0 : Id()));
    WriteState(stream);
}

void SupportAsset::WriteState(Stream& /*stream*/) const {}

bool SupportAsset::ReadState(Stream& /*stream*/) { return true; }

bool SupportAsset::ReadStateRecord(Stream& stream) {
    std::int16_t id = 0;
    if (!stream.ReadI16(id)) return false;
    SupportAsset* asset = FindSupportAssetById(id);
    return asset == nullptr || asset->ReadState(stream);
}
