/*
 * Keeps the tables of cover kinds and sets, and turns each set's shares into running sums so that
 * a single number picks a kind with a chance in proportion to its share. PrepareGroundCoverSets
 * fills the sums once, and the lookups then only read them. Before that, or for a set outside the
 * table, the readers get a shared row of zeros instead of a null pointer.
 */
#include "map/GroundCover.h"

// The row number is the kind that the set pairs below refer to, so moving a row changes what the
// sets draw. A texture name does not identify a kind: two rows share one with different distances
// and sizes.
const GroundCoverKindRow kGroundCoverKinds[kGroundCoverKindCount] = {
    {"", 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {"doodad grass", 1, 40.0f, 0.27f, 0.33f, 1.86f, 1.0f},
    {"doodad grass yellow", 1, 40.0f, 0.27f, 0.33f, 1.86f, 1.0f},
    {"doodad tall grass", 1, 80.0f, 0.6f, 0.8f, 2.0f, 1.2f},
    {"doodad tall grass2", 1, 80.0f, 0.6f, 0.8f, 2.0f, 1.2f},
    {"doodad tall grass yellow", 1, 80.0f, 0.6f, 0.8f, 2.0f, 1.2f},
    {"doodad tall grass yellow2", 1, 80.0f, 0.6f, 0.8f, 2.0f, 1.2f},
    {"doodad flower 1", 0, 55.0f, 0.25f, 0.35f, 0.15f, 0.1f},
    {"doodad flower 2", 0, 55.0f, 0.35f, 0.5f, 0.22f, 0.7f},
    {"doodad flower 3", 0, 55.0f, 0.3f, 0.4f, 0.17f, 0.9f},
    {"doodad rock", 0, 15.0f, 0.03f, 0.12f, 0.16f, 0.0f},
    {"doodad rock", 0, 25.0f, 0.18f, 0.26f, 0.4f, 0.0f},
    {"doodad brush", 1, 500.0f, 0.5f, 0.8f, 1.6f, 0.2f},
    {"doodad brush2", 1, 500.0f, 0.5f, 0.8f, 1.6f, 0.2f},
    {"doodad grain", 1, 300.0f, 0.9f, 1.35f, 4.4f, 1.1f},
    {"doodad marsh grass", 1, 300.0f, 0.95f, 1.3f, 4.4f, 1.1f},
    {"doodad marsh reeds", 1, 400.0f, 2.0f, 3.0f, 1.2f, 1.3f},
    {"doodad rubble", 1, 400.0f, 0.2f, 0.4f, 2.0f, 0.0f},
    {"doodad rubble", 1, 400.0f, 0.4f, 0.65f, 2.2f, 0.0f},
    {"doodad poppies", 1, 300.0f, 0.9f, 1.35f, 4.4f, 1.1f},
};

// Pairs left out of a row are zero-filled, and their kind 0 ends the list. The trailing flags have
// to agree with GroundCoverSetFlagged, which repeats them by set number.
const GroundCoverSetRow kGroundCoverSets[kGroundCoverSetCount] = {
    {{}, 0},
    {{{1, 0.5f}, {10, 0.005f}, {7, 0.001f}, {8, 0.002f}, {9, 0.001f}}, 0},
    {{{1, 0.5f}, {12, 0.005f}, {13, 0.005f}, {7, 0.001f}, {8, 0.002f}, {9, 0.001f}}, 1},
    {{{2, 0.5f}, {10, 0.005f}, {7, 0.001f}, {8, 0.002f}, {9, 0.001f}}, 0},
    {{{2, 0.5f}, {12, 0.005f}, {13, 0.005f}, {7, 0.001f}, {8, 0.002f}, {9, 0.001f}}, 1},
    {{{3, 0.2f}, {4, 0.2f}, {11, 0.001f}, {7, 0.003f}, {8, 0.003f}, {9, 0.003f}}, 0},
    {{{3, 0.2f}, {4, 0.2f}, {12, 0.005f}, {13, 0.005f}, {7, 0.003f}, {8, 0.003f}, {9, 0.003f}}, 1},
    {{{5, 0.2f}, {6, 0.2f}, {11, 0.001f}, {7, 0.002f}, {8, 0.002f}, {9, 0.002f}}, 0},
    {{{5, 0.2f}, {6, 0.2f}, {12, 0.005f}, {13, 0.005f}, {7, 0.002f}, {8, 0.002f}, {9, 0.002f}}, 1},
    {{{14, 0.12f}}, 0},
    {{{15, 0.03f}, {16, 0.013f}}, 0},
    {{{10, 0.08f}, {11, 0.03f}}, 0},
    {{{10, 0.075f}, {11, 0.025f}, {12, 0.005f}, {13, 0.005f}}, 1},
    {{{12, 0.005f}, {13, 0.005f}, {11, 0.001f}}, 1},
    {{{17, 0.04f}}, 0},
    {{{18, 0.2f}}, 0},
    {{{19, 0.12f}}, 0},
};

namespace {
bool gPrepared = false;
float gSums[kGroundCoverSetCount][7] = {};
const float kNoSums[7] = {};
}  // namespace

void PrepareGroundCoverSets() {
    if (gPrepared) return;
    for (std::int32_t s = 0; s < kGroundCoverSetCount; ++s) {
        // A list ends at kind 0; the sums after its end stay at its total.
        float sum = 0.0f;
        // Once set, this stays set for the row, so a pair behind the end mark could not add its
        // share.
        bool ended = false;
        for (std::int32_t p = 0; p < 7; ++p) {
            const GroundCoverPair& pair = kGroundCoverSets[s].pairs[p];
            if (pair.kind == 0) ended = true;
            if (!ended) sum += pair.share;
            gSums[s][p] = sum;
        }
    }
    gPrepared = true;
}

const float* GroundCoverSums(std::int32_t s) { return gPrepared && IsGroundCoverSet(s) ? gSums[s] : kNoSums; }

float GroundCoverTotal(std::int32_t s) { return GroundCoverSums(s)[6]; }

std::int32_t GroundCoverKindFor(std::int32_t s, float u) {
    if (!IsGroundCoverSet(s)) return 0;
    const float* sums = GroundCoverSums(s);
    for (std::int32_t p = 0; p < 6; ++p) {
        if (sums[p] > u) return kGroundCoverSets[s].pairs[p].kind;
    }
    return kGroundCoverSets[s].pairs[6].kind;
}

// Pointers handed out by GroundCoverSums stay valid, but read 0 until the sets are prepared again.
void ResetGroundCoverSets() {
    gPrepared = false;
    for (auto& row : gSums) {
        for (float& v : row) v = 0.0f;
    }
}
