#include "app/MainMenuTitle.h"

#include <algorithm>
#include <cmath>

#include "platform/Environment.h"
#include "platform/Random.h"

MainMenuTitle::MainMenuTitle(Widget* parent) : Widget(parent, -1, -1, kWidth, kHeight, false, true, false) {
    SetImageByName("splash background", 0, true);
    title.Load(512, 64, "vrax title", true);
    springs[0].Init(600.0f, 3.5f);
    springs[1].Init(600.0f, 3.5f);
    springs[2].Init(900.0f, 9.0f);
    springs[3].Init(900.0f, 10.0f);
    SetTickPeriod(-1);
}

MainMenuTitle::~MainMenuTitle() {
    if (gEnvironment != nullptr) title.texture.Release(gEnvironment->Textures());
}

void MainMenuTitle::Tick() { Animate(gEnvironment != nullptr ? gEnvironment->FrameDelta() : 0); }

void MainMenuTitle::Animate(std::uint32_t frameMs) {
    const float k = glitch ? 1.0f : 0.1f;
    const auto ms = static_cast<std::int64_t>(frameMs);
    for (DampedSpring& spring : springs) spring.Step();

    float u = RandomUniform();
    springs[3].velocity += (2.0f * u - 1.0f) * 0.0698f * k;
    u = RandomUniform();
    springs[2].velocity += u * 35.0f * k;

    u = RandomUniform();
    const std::int64_t limit = std::min<std::int64_t>(ms - 1, 50);
    if (static_cast<std::int64_t>(std::floor(u * 200.0f)) < limit) {
        u = RandomUniform();
        springs[0].velocity += (2.0f * u - 1.0f) * 30.0f * k;
        u = RandomUniform();
        springs[1].velocity += (2.0f * u - 1.0f) * 30.0f * k;
    }

    u = RandomUniform();
    if (glitch) {
        if (static_cast<std::int64_t>(std::floor(u * 300.0f)) < ms) glitch = false;
    } else {
        if (static_cast<std::int64_t>(std::floor(u * 1500.0f)) < ms) glitch = true;
    }
    Invalidate();
}

void MainMenuTitle::Draw() {
    Widget::Draw();
    Begin2D();
    title.rotation = springs[3].position;
    title.width = static_cast<std::int32_t>(std::floor(750.0f + springs[2].position));
    title.height = static_cast<std::int32_t>(std::floor(0.3f * springs[2].position + 64.0f));
    float alpha = 1.0f;
    if (glitch) {
        const float u = RandomUniform();
        alpha = 0.3f + 0.7f * u;
    }
    title.Draw(std::floor(512.5f + springs[0].position), std::floor(695.5f + springs[1].position), alpha);
}
