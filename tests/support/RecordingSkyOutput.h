#pragma once
// A sky output that draws nothing and records what the sky sends it, in
// order: "load <name> <mip> <wrapS> <wrapT>", "release <name>", "flares on"
// or "flares off", "compile <kind> <list>", "call <list>", "delete <list>",
// "begin" and "end" around a sky draw, "camera near <n>" for each camera
// applied (the sky camera's near is 200), "colour r g b" (two decimals),
// "offset u v", "push" and "pop" of the texture matrix, "ground <z>",
// "depth on" and "depth off" around the horizon's depth pass and "sun".
// A loaded texture gets a made-up name from 1 up and the alpha mode the test
// gave its name (0, opaque, for any other: as a missing file's black).
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "gfx/Camera.h"
#include "gfx/TextureRef.h"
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
    void SetSunLight(const Vector3& direction, float, float) override {
        sun = direction;
        log.push_back("sun");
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
    Vector3 sun;
};
