#include "vehicle/Item.h"

#include "battle/Battle.h"

Item::Item() {
    if (gBattle != nullptr) gBattle->AddItem(this);
}
