#pragma once
// A sky output that draws nothing and records what the sky sends it, in
// order: "load <name> <mip> <wrapS> <wrapT>", "release <name>", "flares on"
// or "flares off", "compile <kind> <list>", "call <list>", "delete <list>",
// "begin" and "end" around a sky draw, "camera near <n>" for each camera
// applied (the sky camera's near is 200), "colour r g b" (two decimals),
// "offset u v", "push" and "pop" of the texture matrix, "ground <z>",
// "depth on" and "depth off" around the horizon's depth pass; for the
// bodies "moon texture <name>", "moon <opacity> normal|added", "points
// <kind> <list>", "stars begin" and "stars end", "colour r g b a" (with
// alpha), "smooth on|off", "anchor", "flare"; for the light "light <n> at
// x y z", "light <n> colour r g b" (three decimals), "attenuation <n>",
// "ambient r g b" and "lights <count>". A camera applied gets its frustum
// worked out as GL would.
// A loaded texture gets a made-up name from 1 up and the alpha mode the test
// gave its name (0, opaque, for any other: as a missing file's black).
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "gfx/Camera.h"
#include "gfx/TextureRef.h"
#include "model/Sprite.h"
#include "scene/SkyOutput.h"
#include "scene/SkyShell.h"

class RecordingSkyOutput final : public SkyOutput {
public:
    struct Compiled {
        std::int32_t kind = 0;
        float p = 0.0f;
        std::uint32_t texture = 0;
        bool alphaStates = false;
        float cx = 0.0f;
        float cy = 0.0f;
        SkyShell shell;
    };

    void LoadTexture(TextureRef& slot, const std::string& name, int mipMode, int wrapS, int wrapT) override {
        ReleaseTexture(slot);
        slot.texture = ++lastTexture;
        slot.width = 64;
        slot.height = 64;
        const auto mode = alphaModes.find(name);
        slot.alphaMode = mode != alphaModes.end() ? mode->second : 0;
        names[slot.texture] = name;
        log.push_back("load " + name + " " + std::to_string(mipMode) + " " + std::to_string(wrapS) + " " +
                      std::to_string(wrapT));
    }
    void ReleaseTexture(TextureRef& slot) override {
        if (slot.texture != 0) log.push_back("release " + names[slot.texture]);
        slot = TextureRef{};
    }
    void LoadLensFlares(bool load) override { log.push_back(load ? "flares on" : "flares off"); }
    std::uint32_t CompileShell(const SkyShell& shell, std::int32_t kind, float p, const TextureRef& texture,
                               bool alphaStates, float cx, float cy) override {
        const std::uint32_t list = ++lastList;
        compiled[list] = Compiled{kind, p, texture.texture, alphaStates, cx, cy, shell};
        log.push_back("compile " + std::to_string(kind) + " " + std::to_string(list));
        return list;
    }
    void CallList(std::uint32_t list) override { log.push_back("call " + std::to_string(list)); }
    void DeleteList(std::uint32_t list) override { log.push_back("delete " + std::to_string(list)); }
    void BeginSkyDraw() override { log.push_back("begin"); }
    void EndSkyDraw() override { log.push_back("end"); }
    void ApplyCamera(Camera& camera, bool /*force*/) override {
        current = &camera;
        if (camera.frustumValid == 0) camera.ExtractFrustum();
        log.push_back("camera near " + std::to_string(static_cast<int>(camera.nearDistance)));
        lastFar = camera.farDistance;
    }
    Camera* CurrentCamera() const override { return current; }
    void SetColour(float r, float g, float b) override {
        char text[64];
        std::snprintf(text, sizeof text, "colour %.2f %.2f %.2f", r, g, b);
        log.push_back(text);
    }
    void PushTextureMatrix() override { log.push_back("push"); }
    void SetTextureOffset(float u, float v) override {
        char text[64];
        std::snprintf(text, sizeof text, "offset %.4f %.4f", u, v);
        log.push_back(text);
    }
    void PopTextureMatrix() override { log.push_back("pop"); }
    void DrawGroundQuad(const TextureRef& /*texture*/, float z, float half) override {
        groundZ = z;
        groundHalf = half;
        log.push_back("ground");
    }
    void BeginDepthOnly() override { log.push_back("depth on"); }
    void EndDepthOnly() override { log.push_back("depth off"); }
    void LoadSpriteTexture(Sprite& /*sprite*/, const std::string& name) override {
        log.push_back("moon texture " + name);
    }
    void DrawMoon(Sprite& moon, float opacity, bool additive) override {
        char text[64];
        std::snprintf(text, sizeof text, "moon %.2f %s", opacity, additive ? "added" : "normal");
        log.push_back(text);
        moonDrawnAt = moon.position;
    }
    std::uint32_t CompilePoints(const SkyPointList& list) override {
        const std::uint32_t name = ++lastList;
        points[name] = list;
        log.push_back("points " + std::to_string(static_cast<int>(list.kind)) + " " + std::to_string(name));
        return name;
    }
    void BeginStars(const Quaternion& q) override {
        starRotation = q;
        log.push_back("stars begin");
    }
    void EndStars() override { log.push_back("stars end"); }
    void SetColourAlpha(float r, float g, float b, float a) override {
        char text[80];
        std::snprintf(text, sizeof text, "colour %.2f %.2f %.2f %.2f", r, g, b, a);
        log.push_back(text);
    }
    void SetPointSmoothing(bool on) override { log.push_back(on ? "smooth on" : "smooth off"); }
    void SetFlareAnchor(const Vector3& point) override {
        anchor = point;
        log.push_back("anchor");
    }
    void AddFlareSource(const Vector3& point) override {
        flares.push_back(point);
        log.push_back("flare");
    }
    bool HasDepthClamp() const override { return depthClamp; }
    void SetLightPosition(int light, const Vector3& position, bool directional) override {
        lightPosition[light] = position;
        lightDirectional[light] = directional;
        log.push_back("light " + std::to_string(light) + " at");
    }
    void SetLightColour(int light, float r, float g, float b) override {
        lightColour[light] = Vector3(r, g, b);
        char text[80];
        std::snprintf(text, sizeof text, "light %d colour %.3f %.3f %.3f", light, r, g, b);
        log.push_back(text);
    }
    void SetLightAttenuation(int light, float, float) override {
        log.push_back("attenuation " + std::to_string(light));
    }
    void SetAmbient(float r, float g, float b) override {
        ambient = Vector3(r, g, b);
        log.push_back("ambient");
    }
    void EnableLights(int count) override {
        lights = count;
        log.push_back("lights " + std::to_string(count));
    }

    // The log from the entry equal to `from` on (all of it when absent).
    std::vector<std::string> Since(std::size_t from) const {
        return std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(std::min(from, log.size())),
                                        log.end());
    }
    // The entries that begin with the prefix.
    std::vector<std::string> Starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& entry : log) {
            if (entry.rfind(prefix, 0) == 0) out.push_back(entry);
        }
        return out;
    }
    // The list compiled for a kind (0 when none).
    std::uint32_t ListOfKind(std::int32_t kind) const {
        for (const auto& [list, c] : compiled) {
            if (c.kind == kind) return list;
        }
        return 0;
    }

    std::map<std::string, std::int32_t> alphaModes;
    std::map<std::uint32_t, std::string> names;
    std::map<std::uint32_t, Compiled> compiled;
    std::vector<std::string> log;
    std::uint32_t lastTexture = 0;
    std::uint32_t lastList = 0;
    Camera* current = nullptr;
    float lastFar = 0.0f;
    float groundZ = 0.0f;
    float groundHalf = 0.0f;
    // The bodies and the light as last sent.
    std::map<std::uint32_t, SkyPointList> points;
    Quaternion starRotation = Quaternion::Identity();
    Vector3 moonDrawnAt;
    Vector3 anchor;
    std::vector<Vector3> flares;
    bool depthClamp = false;
    Vector3 lightPosition[2];
    bool lightDirectional[2] = {false, false};
    Vector3 lightColour[2];
    Vector3 ambient;
    int lights = 0;
};
