#include "vehicle/Item.h"

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "platform/Stream.h"
#include "soldier/Soldier.h"

Item::Item() {
    if (gBattle != nullptr) gBattle->AddItem(this);
}

void Item::ResolveIds() { holder = FindSoldierById(storedHolderId); }

void Item::WriteHead(Stream& stream) const {
    stream.WriteU16(holder != nullptr ? StoredItemId(holder->SoldierIdEntry::Id()) : 0);
}
