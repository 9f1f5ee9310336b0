#include "app/NetworkMessageKinds.h"

namespace {

using O = MessageOrigin;

constexpr NetworkMessageKindInfo kKinds[kLastMessageKind + 1] = {
    {"none", O::kNone, false, false},
    {"leave", O::kEither, false, false},
    {"hello", O::kEither, false, false},
    {"keep-alive", O::kEither, true, false},
    {"chat", O::kEither, false, false},
    {"game offer", O::kHost, false, false},
    {"reinforcement times", O::kHost, false, true},
    {"side state", O::kEither, true, true},
    {"done", O::kEither, false, true},
    {"go", O::kEither, false, true},
    {"events", O::kHost, true, true},
    {"compressed events", O::kHost, true, true},
    {"end of battle", O::kEither, true, true},
    {"reinforcement request", O::kJoiner, false, true},
    {"append waypoint", O::kJoiner, false, true},
    {"set waypoint kind", O::kJoiner, false, true},
    {"delete last waypoint", O::kJoiner, false, true},
    {"target location", O::kJoiner, false, true},
    {"target unit", O::kJoiner, false, true},
    {"target vehicle", O::kJoiner, false, true},
    {"IED any target", O::kJoiner, false, true},
    {"cover arc", O::kJoiner, false, true},
    {"cancel fire order", O::kJoiner, false, true},
    {"face", O::kJoiner, false, true},
    {"toggle deploy", O::kJoiner, false, true},
    {"cycle pause", O::kJoiner, false, true},
    {"toggle hide", O::kJoiner, false, true},
    {"unload vehicle", O::kJoiner, false, true},
    {"board vehicle", O::kJoiner, false, true},
    {"toggle hatches", O::kJoiner, false, true},
    {"counted fire", O::kJoiner, false, true},
    {"take weapon", O::kJoiner, false, true},
    {"take ammunition", O::kJoiner, true, true},
    {"recombine squad", O::kJoiner, false, true},
    {"split squad", O::kJoiner, false, true},
    {"support request", O::kJoiner, false, true},
    {"cease-fire offer", O::kJoiner, false, true},
    {"withdraw end request", O::kJoiner, true, true},
    {"surrender", O::kJoiner, false, true},
    {"waiting", O::kJoiner, false, true},
    {"resumed", O::kJoiner, false, false},
    {"directed fire", O::kJoiner, false, true},
};

}  // namespace

const NetworkMessageKindInfo* MessageKindInfo(int kind) {
    if (kind < kFirstMessageKind || kind > kLastMessageKind) return nullptr;
    return &kKinds[kind];
}

bool IsImmediateMessage(int kind) {
    const NetworkMessageKindInfo* info = MessageKindInfo(kind);
    return info != nullptr && !info->queued;
}

bool AcceptsMessageFrom(int kind, bool receiverIsHost) {
    const NetworkMessageKindInfo* info = MessageKindInfo(kind);
    if (info == nullptr) return false;
    switch (info->origin) {
        case MessageOrigin::kEither: return true;
        case MessageOrigin::kHost: return !receiverIsHost;
        case MessageOrigin::kJoiner: return receiverIsHost;
        default: return false;
    }
}
