#pragma once
// A scene output that draws nothing and records what the battle's passes
// send it, in order: the names the test gave the objects drawn, "offset n"
// for each polygon offset, "lighting on n" / "lighting off" and "light n"
// for each point light (kept in full in lights), "marker w" for each
// ground marker of wound level w (its direction kept in markerDirections). The shadow renderer's mode
// and squared range, the offset in force and the lights in use are the
// test's to set.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "combat/FlavorObject.h"
#include "map/Building.h"
#include "model/WorldObject.h"
#include "platform/Vector3.h"
#include "scene/SceneOutput.h"

class RecordingSceneOutput final : public SceneOutput {
public:
    struct PointLight {
        std::int32_t light = 0;
        float colour[3] = {0.0f, 0.0f, 0.0f};
        Vector3 position;
        float linear = 0.0f;
        float quadratic = 0.0f;
    };

    void Name(const WorldObject* object, const std::string& name) { names[object] = name; }

    std::int32_t ShadowPassMode() const override { return mode; }
    float ShadowRangeSquared() const override { return rangeSquared; }
    void Draw(WorldObject& object, float /*opacity*/) override { Log(&object); }
    void DrawCollapsed(Building& building) override { Log(&building); }
    void DrawFlavorWithin(FlavorObject& prop, float distance, float /*opacity*/) override {
        Log(&prop);
        flavorDistances.push_back(distance);
    }
    void DrawBaseMarker(const Vector3& /*position*/, const Vector3& direction, std::int32_t /*variant*/,
                        std::int32_t woundLevel, bool /*highlighted*/) override {
        log.push_back("marker " + std::to_string(woundLevel));
        markerDirections.push_back(direction);
    }
    std::int32_t PolygonOffset() const override { return offset; }
    void SetPolygonOffset(std::int32_t amount) override {
        offset = amount;
        log.push_back("offset " + std::to_string(amount));
    }
    void EnableLighting(bool on, std::int32_t count, bool /*resendPositions*/) override {
        log.push_back(on ? "lighting on " + std::to_string(count) : "lighting off");
    }
    std::int32_t LightsInUse() const override { return inUse; }
    void SetPointLight(std::int32_t light, const float colour[3], const Vector3& position, float linear,
                       float quadratic) override {
        log.push_back("light " + std::to_string(light));
        lights.push_back({light, {colour[0], colour[1], colour[2]}, position, linear, quadratic});
    }

    std::int32_t mode = 0;
    float rangeSquared = 0.0f;
    std::int32_t offset = 0;
    std::int32_t inUse = 1;
    std::vector<std::string> log;
    std::vector<PointLight> lights;
    std::vector<float> flavorDistances;
    std::vector<Vector3> markerDirections;
    std::map<const WorldObject*, std::string> names;

private:
    void Log(const WorldObject* object) {
        const auto at = names.find(object);
        log.push_back(at != names.end() ? at->second : "unnamed");
    }
};
