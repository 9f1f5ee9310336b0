#pragma once
// Counting doubles of the battle's listed classes: each live object of any of
// them raises one shared count, so a test sees whether deleting the battle
// left anything behind or deleted something twice (the sanitizer build then
// names the fault).
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

struct BattleObjectCount {
    static inline int live = 0;
    static inline int destroyed = 0;
    // The base class names of the destroyed objects, in order.
    static inline std::vector<std::string> order;
    static void Reset() {
        live = 0;
        destroyed = 0;
        order.clear();
    }
};

template <class Base>
class Counted : public Base {
public:
    template <class... Args>
    explicit Counted(Args&&... args) : Base(std::forward<Args>(args)...) {
        ++BattleObjectCount::live;
    }
    ~Counted() override {
        --BattleObjectCount::live;
        ++BattleObjectCount::destroyed;
        BattleObjectCount::order.push_back(typeid(Base).name());
    }
};
