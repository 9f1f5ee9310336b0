#pragma once
// What the map reads of a minefield lying on one of its locations: whose it
// is, whether every side knows of it, and its state. The minefield itself is
// a combat object (combat/Minefield.h); a location only points at it.
#include <cstdint>

class LocationMinefield {
public:
    enum State : std::int32_t { kActive = 0, kMarked = 1, kCleared = 2 };

    virtual std::int32_t Side() const = 0;
    virtual bool KnownToEverySide() const = 0;
    virtual std::int32_t FieldState() const = 0;

protected:
    ~LocationMinefield() = default;
};
