#pragma once
// The base of every carried item: weapons, equipment, grenades and charges.
// Each item enters the battle's item list when it is made and is deleted with
// the battle, through this base.
//
// A destructor of an item reaches no other listed object (its holder or
// vehicle may be gone); what an item owns itself, as a crew-served weapon its
// mount, goes with it.
class Soldier;

class Item {
public:
    // Appended to the battle's item list when a battle exists.
    Item();
    virtual ~Item() = default;
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    // The soldier who carries it becomes its holder.
    void SetHolder(Soldier* soldier) { holder = soldier; }
    // Nobody carries it any more.
    void ClearHolder() { holder = nullptr; }
    Soldier* holder = nullptr;
};
