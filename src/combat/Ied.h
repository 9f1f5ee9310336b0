#pragma once
// An improvised explosive device: in the battle's armed list until it goes
// off, then in the spent list; the battle owns it in either. It carries an id
// of the IED registry.
#include <cstdint>

#include "battle/ForceElement.h"
#include "battle/IdRegistry.h"
#include "platform/Vector3.h"

class Explosion;

class Ied : public ForceElement, public IedIdEntry {
public:
    // A new IED, filed as armed or spent.
    explicit Ied(bool armed = true);
    ~Ied() override = default;

    // Moves it between the armed and the spent list.
    void SetArmed(bool armed);
    // The armed IED's step: true when it went off in this step (a device set
    // firing explodes; its triggers join with the IEDs' orders).
    virtual bool Update();
    // An explosion nearby sets an armed device or a dud off (it explodes
    // at its next update) when 1.1 x the blast's crater exceeds its
    // distance.
    virtual void OnBlast(const Explosion& explosion);
    enum State : std::int32_t { kArmed, kFiring, kDud, kExploded };
    std::int32_t state = kArmed;
    // Its row of the IED kinds (1 to 12: trigger type (kind - 1) / 4, size
    // (kind - 1) % 4; 0 the smallest).
    std::int32_t kind = 0;
    // The total weight and charge (kg) of the kind's size.
    struct Size {
        float totalWeight;
        float charge;
        float triggerRadius;
    };
    static const Size& SizeOf(std::int32_t kind);
    // Places it at the point (check asks for its side's set-up zone).
    virtual void MoveTo(const Vector3& point, bool check);

    Ied* AsIed() override { return this; }

    Vector3 position{0.0f, 0.0f, 0.0f};
    // The computer group it belongs to when the computer plays its side.
    std::int32_t aiGroup = 0;
    // Set to 1 once its trigger has been pulled (event 74 carries it).
    std::int32_t triggered = 0;
};
