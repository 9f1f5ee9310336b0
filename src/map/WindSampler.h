#pragma once
// The battle's gusting wind as the ground cover sways with it. The scene's
// wind field implements it; the battle hands it out (BattleQueries::Wind),
// and without one nothing sways.
class WindSampler {
public:
    // The gust at ground point (x, y) scaled by gain: answers its magnitude
    // and writes the displacement along the wind into dx, dy.
    virtual float Sample(float gain, float x, float y, float& dx, float& dy) = 0;

protected:
    ~WindSampler() = default;
};
