#pragma once
// Drawing the map's wall pieces: their quads gathered into batches by
// texture and mirror flag, so a whole wall list costs one bind per texture,
// and cached per pass so that a frame whose camera did not move draws the
// cached quads again without culling or queueing anything.
//
// There are two sets of caches, each with one cache for the shadow depth
// pass and one for every other pass: the map's wall list draws through one
// set, a piece drawn on its own (WallSegment::Draw) through the other, so
// neither disturbs the other's batches. While the view is being picked the
// caches are passed by: the list is culled and queued afresh into a scratch
// cache and drawn from it.
#include <cstdint>
#include <map>
#include <vector>

#include "gfx/Camera.h"
#include "gfx/TextureRef.h"
#include "platform/Vector3.h"

class WallSegment;

// One queued quad: four corners with their texture coordinates.
struct WallQuad {
    Vector3 position[4];
    float u[4];
    float v[4];
};

// Batches are keyed by the texture's GL name (not its address, so that the
// draw order is the same on every run) and the mirror flag.
struct WallBatchKey {
    std::uint32_t texture = 0;
    std::uint8_t mirrored = 0;
    bool operator<(const WallBatchKey& o) const {
        return texture != o.texture ? texture < o.texture : mirrored < o.mirrored;
    }
};

struct WallBatch {
    TextureRef texture;
    std::vector<WallQuad> quads;
};

class WallBatchCache {
public:
    // The camera state of the last rebuild (the first draw always
    // rebuilds).
    CameraViewState view;
    std::map<WallBatchKey, WallBatch> batches;

    std::size_t QuadCount() const;
};

// Which caches a draw uses.
enum class WallCacheSet { kMapList = 0, kSinglePiece = 1 };

// Draws the pieces (see the file's head). camera null: each piece's active
// camera, and the environment's current camera for the shadow range cut.
// Answers how many pieces were queued (0 for a frame drawn from the cache).
std::int32_t DrawWallList(const std::vector<WallSegment*>& walls, bool shadowPass, Camera* camera,
                          WallCacheSet set = WallCacheSet::kMapList);

// Every cache rebuilds at its next draw (the stored eye x moves by 1).
void InvalidateWallBatches();
// The same as a new piece's build does it (the stored eye z becomes -1e24).
void MarkWallBatchesForRebuild();
// The cache a set uses in a pass (0 the shadow depth pass, 1 the others).
WallBatchCache& WallBatches(WallCacheSet set, std::int32_t pass);
// Every cache emptied and back to its first state (tests, map teardown).
void ResetWallBatches();

// Where QueueWallQuad puts quads: the cache being rebuilt and the key.
void SetWallQueueTarget(WallBatchCache* cache);
void SetWallQueueKey(const TextureRef& texture, bool mirrored);
// Appends a quad to the batch of the current key (made when missing).
void QueueWallQuad(const Vector3 position[4], const float u[4], const float v[4]);

// The piece's culling before it is queued: a bounding sphere inside the
// camera's frustum is drawn, one straddling a plane when its own view test
// agrees.
bool WallPieceInView(WallSegment& wall, Camera& camera);
