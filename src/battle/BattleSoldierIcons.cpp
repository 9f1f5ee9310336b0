// The icon that rises over a soldier who falls or routs, for the local
// player when he sees the soldier; his unit is stamped and the event posted
// whether or not the icon is shown, so that the peer that sees him shows it.
#include <cmath>
#include <new>
#include <string>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "battle/StatusIcon.h"
#include "map/BattleMap.h"
#include "soldier/Soldier.h"
#include "turns/EventPosting.h"
#include "turns/GameEvent.h"
#include "unit/Unit.h"

namespace {

constexpr float kRiderRaise = 2.5f;
constexpr float kSqrt2 = 1.41421356f;
// The icon textures are mipmapped and drawn alpha-tested.
constexpr int kIconMipMode = 1;

}  // namespace

void Battle::ShowSoldierStatusIcon(Soldier* soldier, std::int32_t kind) {
    if (soldier == nullptr) return;
    // Kinds come with events from other machines.
    if (kind < 0 || kind >= kStatusIconKindCount) return;
    if (IsVisibleToPlayer(soldier, nullptr) && statusIconPool != nullptr) {
        const StatusIconKind& row = kStatusIconKinds[kind];
        auto* icon = new (statusIconPool->TakeSlot()) StatusIcon();
        icon->kind = kind;
        icon->SetTexture(std::string("goaway ") + row.name, kIconMipMode, true);
        icon->over = soldier;
        const float half = row.size * 0.5f;
        icon->halfWidth = half;
        icon->halfHeight = half;
        icon->bounds.radius = kSqrt2 * half;
        icon->boundsOffset = Vector3{0.0f, 0.0f, 0.0f};
        const float ground = map != nullptr ? map->HeightAt(soldier->position.x, soldier->position.y) : 0.0f;
        icon->height = soldier->position.z + row.heightOffset + half - ground;
        if (soldier->vehicle != nullptr) icon->height += kRiderRaise;
        icon->position = Vector3{soldier->position.x, soldier->position.y, ground + icon->height};
        icon->previousPosition = icon->position;
        icon->UpdateBounds();
        statusIcons.Append(icon);
    }
    const std::uint32_t now = GameTimeNow();
    if (Unit* unit = soldier->CommandingUnit()) unit->timeStamp = now;
    // A replayed icon is its event's: it logs nothing more.
    if (RecordsEvents() && !ApplyingEvent()) PostSoldierStatusIcon(soldier->SoldierIdEntry::Id(), kind, now);
}
