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
    // The armed IED's step: true when it went off in this step.
    virtual bool Update();
    // An explosion nearby; what it does to the device joins with its
    // trigger.
    virtual void OnBlast(const Explosion& explosion);
    // Places it at the point (check asks for its side's set-up zone).
    virtual void MoveTo(const Vector3& point, bool check);

    Ied* AsIed() override { return this; }

    Vector3 position{0.0f, 0.0f, 0.0f};
    // The computer group it belongs to when the computer plays its side.
    std::int32_t aiGroup = 0;
    // Set to 1 once its trigger has been pulled (event 74 carries it).
    std::int32_t triggered = 0;
};
