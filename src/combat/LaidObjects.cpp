/*
 * Places, hides and draws the objects a side lays on the ground. Callers hand in the object with
 * its side and found flag, so nothing is kept here; the battle, its map and its host may each be
 * absent, and every function has an answer for that.
 */
#include "combat/LaidObjects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/ForceElement.h"
#include "gfx/GlHelpers.h"
#include "map/BattleMap.h"
#include "model/ModelNode.h"
#include "model/WorldObject.h"
#include "platform/Random.h"
#include "scene/SceneVisibility.h"

float LaidGroundHeight(float x, float y) {
    return gBattle != nullptr && gBattle->map != nullptr ? gBattle->map->HeightAt(x, y) : 0.0f;
}

void PlaceNearMapCorner(WorldObject& object) {
    const float k = gBattle != nullptr && gBattle->map != nullptr ? gBattle->map->invCell : 1.0f;
    const std::int32_t rx = RandomDraw() % 20;
    const std::int32_t ry = RandomDraw() % 20;
    // The cast drops the fraction, so the object starts on a whole coordinate.
    const float x = static_cast<float>(static_cast<std::int32_t>(static_cast<float>(rx) * k));
    const float y = static_cast<float>(static_cast<std::int32_t>(static_cast<float>(ry) * k));
    object.position = Vector3{x, y, LaidGroundHeight(x, y)};
    const float heading = RandomUniform() * kTwoPi;
    // A turn about the vertical axis alone, which takes the sine and cosine of half the heading.
    object.orientation = Quaternion(std::cos(heading / 2.0f), 0.0f, 0.0f, -std::sin(heading / 2.0f));
    object.UpdateBounds();
}

bool IsLaidObjectVisible(WorldObject& object, std::int32_t side, bool found) {
    // The side matters only in this case; otherwise the camera test alone decides. Without a host
    // the local side counts as 0.
    if (gBattle != nullptr && gBattle->WorldMode() != 0 && BattlePhaseRow(gBattle->Phase()).allVisible == 0) {
        BattleHost* host = GetBattleHost();
        const std::int32_t localSide = host != nullptr ? host->LocalSide() : 0;
        if (side != localSide && !found) return false;
    }
    return IsSceneObjectVisible(object);
}

bool IsMarkedElement(ForceElement* element) {
    BattleHost* host = GetBattleHost();
    if (host == nullptr) return false;
    if (host->SelectedElement() == element) return true;
    const std::vector<ForceElement*>* further = host->FurtherSelected();
    return further != nullptr && std::find(further->begin(), further->end(), element) != further->end();
}

void DrawLaidObject(WorldObject& object, ModelNode& model, bool marked, float opacity) {
    if (gShadowPassMode != 1) object.drawn = true;
    // The height is read again at each draw, so the object follows the ground if that changes, and
    // the bounds must move with it.
    object.position.z = LaidGroundHeight(object.position.x, object.position.y);
    object.UpdateBounds();
    model.Draw(&object.position, opacity);
    if (!marked || gBattle == nullptr) return;
    Vector3 facing(1.0f, 0.0f, 0.0f);
    facing.Rotate(object.orientation);
    gBattle->DrawBaseMarker(object.position, facing, 0, 0, nullptr, false);
}
