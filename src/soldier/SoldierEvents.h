#pragma once
// The game events of a soldier's own state, each naming the soldier by its
// id (written as u16 after the time header, read back as i16; 0 none):
//   14 move (pooled): the map position group (soldier/EventEncodings.h);
//   15 heading (pooled): the angle byte;
//   16 motion command (pooled): i8 posture, then the command's record
//      (soldier/SoldierMotionCommand.h);
//   17 figure: f32 heading, f32 x, y, z, then the figure's motion record
//      (model/FigureMotion.h);
//   18 slope: u8 lying (nonzero is true), i32 blend time in ms;
//   19 taken out of play: nothing more;
//   22 action (pooled): i16, a row of kSoldierActions (soldier/SoldierActions.h);
//   23 posture (pooled): i8, 0 standing, 1 kneeling, 2 prone, 3 the
//      posture of a soldier without one of those three;
//   24 wound: i8 wound level 0 to 3, i32 casualty time (game ms, 0 while
//      fit; streams of format version 4 and older hold no time);
//   28 state record: a block (u32 length, then the soldier's state record
//      as the snapshot carries it, naming the soldier inside); the event owns
//      the block's stream, rewound after every read, write and apply;
//   90 exertion: i32.
// The kinds of his weapons, team and carrier live with those classes.
//
// Records come from saved battles, turn files and the network peer. A
// posture or wound level outside its range refuses the record (and so the
// list), and so does an action id without a row, a damaged motion command
// or figure motion, or a figure's heading or position that is not a number; applying a record whose id
// finds no soldier does nothing.
#include <cstdint>
#include <memory>

#include "gfx/Quaternion.h"
#include "platform/Vector3.h"
#include "platform/MemoryStream.h"
#include "model/FigureMotion.h"
#include "soldier/SoldierMotionCommand.h"
#include "turns/GameEvent.h"

class Soldier;

// The turn about the vertical by the heading, as the heading and figure
// events set it; a heading of 0 gives the identity itself (+0, not -0, in
// z), as a soldier who never turned has.
Quaternion SoldierHeadingFacing(float heading);

// The common part: the soldier's id.
class SoldierEvent : public GameEvent {
public:
    SoldierEvent(std::uint32_t time, std::int32_t soldierId)
        : GameEvent(time), soldier(static_cast<std::int16_t>(soldierId == -1 ? 0 : soldierId)) {}
    explicit SoldierEvent(EventSource& source);
    // The time header and the u16 id (after the kind's type byte).
    void Write(Stream& stream) override;
    // The soldier of the id, or null.
    Soldier* Target() const;

    std::int16_t soldier = 0;
};

class SoldierMoveEvent final : public SoldierEvent {
public:
    static constexpr int kType = 14;
    SoldierMoveEvent(std::uint32_t time, std::int32_t soldierId, const Vector3& position)
        : SoldierEvent(time, soldierId), position(position) {}
    explicit SoldierMoveEvent(EventSource& source);
    void Write(Stream& stream) override;
    bool Release() override;
    // His later replicated sample becomes the earlier, the event the later;
    // he stands at the position.
    void Apply() override;

    Vector3 position{0.0f, 0.0f, 0.0f};
};

class SoldierHeadingEvent final : public SoldierEvent {
public:
    static constexpr int kType = 15;
    SoldierHeadingEvent(std::uint32_t time, std::int32_t soldierId, float heading)
        : SoldierEvent(time, soldierId), heading(heading) {}
    explicit SoldierHeadingEvent(EventSource& source);
    void Write(Stream& stream) override;
    bool Release() override;
    // He turns about the vertical to the heading.
    void Apply() override;

    float heading = 0.0f;
};

class SoldierMotionEvent final : public SoldierEvent {
public:
    static constexpr int kType = 16;
    SoldierMotionEvent(std::uint32_t time, std::int32_t soldierId, std::int32_t posture,
                       const SoldierMotionCommand& command)
        : SoldierEvent(time, soldierId), posture(posture), command(command) {}
    explicit SoldierMotionEvent(EventSource& source);
    void Write(Stream& stream) override;
    bool Release() override;
    // He carries out the command again in the posture.
    void Apply() override;

    std::int32_t posture = 0;
    SoldierMotionCommand command;
};

class SoldierFigureEvent final : public SoldierEvent {
public:
    static constexpr int kType = 17;
    SoldierFigureEvent(std::uint32_t time, std::int32_t soldierId, float heading, const Vector3& position,
                       const FigureMotion& motion)
        : SoldierEvent(time, soldierId), heading(heading), position(position), motion(motion) {}
    explicit SoldierFigureEvent(EventSource& source);
    void Write(Stream& stream) override;
    // He stands at the position, turned to the heading, his figure in the
    // event's motion.
    void Apply() override;

    float heading = 0.0f;
    Vector3 position{0.0f, 0.0f, 0.0f};
    FigureMotion motion;
};

class SoldierSlopeEvent final : public SoldierEvent {
public:
    static constexpr int kType = 18;
    SoldierSlopeEvent(std::uint32_t time, std::int32_t soldierId, bool lying, std::int32_t blendMs)
        : SoldierEvent(time, soldierId), lying(lying), blendMs(blendMs) {}
    explicit SoldierSlopeEvent(EventSource& source);
    void Write(Stream& stream) override;
    // His body blends onto the ground's slope (lying) or upright again.
    void Apply() override;

    bool lying = false;
    std::int32_t blendMs = 0;
};

class SoldierDeactivateEvent final : public SoldierEvent {
public:
    static constexpr int kType = 19;
    SoldierDeactivateEvent(std::uint32_t time, std::int32_t soldierId) : SoldierEvent(time, soldierId) {}
    explicit SoldierDeactivateEvent(EventSource& source) : SoldierEvent(source) {}
    void Write(Stream& stream) override;
    // He leaves play.
    void Apply() override;
};

class SoldierActionEvent final : public SoldierEvent {
public:
    static constexpr int kType = 22;
    SoldierActionEvent(std::uint32_t time, std::int32_t soldierId, std::int32_t action)
        : SoldierEvent(time, soldierId), action(action) {}
    explicit SoldierActionEvent(EventSource& source);
    void Write(Stream& stream) override;
    bool Release() override;
    // His current action becomes the value, without the action's entry or
    // exit work.
    void Apply() override;

    std::int32_t action = 0;
};

class SoldierPostureEvent final : public SoldierEvent {
public:
    static constexpr int kType = 23;
    static constexpr std::int32_t kMostPosture = 3;
    SoldierPostureEvent(std::uint32_t time, std::int32_t soldierId, std::int32_t posture)
        : SoldierEvent(time, soldierId), posture(posture) {}
    explicit SoldierPostureEvent(EventSource& source);
    void Write(Stream& stream) override;
    bool Release() override;
    void Apply() override;

    std::int32_t posture = 0;
};

class SoldierWoundEvent final : public SoldierEvent {
public:
    static constexpr int kType = 24;
    // The first format version whose records hold the casualty time.
    static constexpr std::int32_t kFirstTimedVersion = 5;
    SoldierWoundEvent(std::uint32_t time, std::int32_t soldierId, std::int32_t woundLevel, std::uint32_t casualtyTime)
        : SoldierEvent(time, soldierId), woundLevel(woundLevel), casualtyTime(casualtyTime) {}
    explicit SoldierWoundEvent(EventSource& source);
    void Write(Stream& stream) override;
    // His wound level and casualty time (an old record without the time
    // keeps his own).
    void Apply() override;

    std::int32_t woundLevel = 0;
    std::uint32_t casualtyTime = 0;
    bool hasCasualtyTime = true;
};

class SoldierSnapshotEvent final : public SoldierEvent {
public:
    static constexpr int kType = 28;
    // The state record, cut at its end and rewound (an empty one without).
    SoldierSnapshotEvent(std::uint32_t time, std::int32_t soldierId, std::unique_ptr<MemoryStream> state);
    // A block longer than the bytes left refuses the record.
    explicit SoldierSnapshotEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The soldiers' state reader takes the record (a refused one changes
    // nothing), then the stream is rewound for the next apply.
    void Apply() override;

    std::unique_ptr<MemoryStream> state;
};

class SoldierExertionEvent final : public SoldierEvent {
public:
    static constexpr int kType = 90;
    SoldierExertionEvent(std::uint32_t time, std::int32_t soldierId, std::int32_t exertion)
        : SoldierEvent(time, soldierId), exertion(exertion) {}
    explicit SoldierExertionEvent(EventSource& source);
    void Write(Stream& stream) override;
    void Apply() override;

    std::int32_t exertion = 0;
};

// Whether an event keeps to the soldiers of a side: true for an event that
// names no soldier; for a soldier's event, a state record or a status icon,
// whether the soldier it names (the state record's own id too) exists and
// is of that side.
bool SoldierEventKeepsToSide(const GameEvent& event, std::int32_t side);

// Registers the kinds of this file with the event factory (before the pools
// are built).
bool RegisterSoldierEventKinds();

// What the posting functions of turns/EventPosting.h log for these kinds
// once they are registered, at the time given: the move, figure and
// exertion from the present values of the soldier the id names (none: no
// event), the action when it has a row, the state record as given. The
// figure also turns him to the heading it logs, so that he ends the turn
// turned exactly as every replay turns him.
void LogSoldierMoveEvent(std::int32_t soldierId, std::uint32_t time);
void LogSoldierFigureEvent(std::int32_t soldierId, std::uint32_t time);
void LogSoldierActionEvent(std::int32_t soldierId, std::int32_t action, std::uint32_t time);
void LogSoldierSnapshotEvent(std::int32_t soldierId, std::uint32_t time, std::unique_ptr<MemoryStream> state);
void LogSoldierExertionEvent(std::int32_t soldierId, std::uint32_t time);
