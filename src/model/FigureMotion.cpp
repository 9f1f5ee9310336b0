/*
 * Saves and restores a figure's motion as a record whose length depends on its content. A header
 * of mode and flags comes first, then the tilt block if there is a tilt, then the segment block
 * unless idle, then the stride block for kMoveTo alone. No sizes or tags are stored, so Write and
 * Read must keep the same order, widths and conditions.
 */
#include "model/FigureMotion.h"

#include <cmath>

#include "model/FiniteFloatRecords.h"
#include "platform/Stream.h"

void FigureMotion::Write(Stream& stream) const {
    // The tilt counts as present by its end value alone: with tiltTo 0, a nonzero tiltFrom or lift
    // is not written.
    const bool hasTilt = tiltTo != 0.0f;
    // Three bits of mode and five flags fill exactly 8 bits; a mode above 7 would lose its upper
    // bits here.
    stream.WriteBits(static_cast<std::uint32_t>(mode) & 7u, 3);
    stream.WriteBits(hasTilt ? 1u : 0u, 1);
    stream.WriteBits(poseSaved ? 1u : 0u, 1);
    stream.WriteBits(offGround ? 1u : 0u, 1);
    stream.WriteBits(arriving ? 1u : 0u, 1);
    stream.WriteBits(turningInStep ? 1u : 0u, 1);
    stream.FlushBits();
    if (hasTilt) {
        stream.WriteFloat(bodyLength);
        stream.WriteFloat(tiltFrom);
        stream.WriteFloat(tiltTo);
        stream.WriteFloat(liftFrom);
        stream.WriteFloat(liftTo);
        stream.WriteI32(tiltStartTime);
        stream.WriteI32(tiltEndTime);
    }
    if (mode == kIdle) return;
    stream.WriteFloat(startHeading);
    stream.WriteFloat(turnAngle);
    stream.WriteFloat(turnRate);
    stream.WriteFloat(progressRate);
    WriteRecordVector(stream, segmentStart);
    WriteRecordVector(stream, segmentEnd);
    if (mode != kMoveTo) return;
    stream.WriteU8(finalStride ? 1 : 0);
    stream.WriteI8(static_cast<std::int8_t>(halfStepsPerStep));
    stream.WriteI8(static_cast<std::int8_t>(halfStepsLeft));
    stream.WriteU32(halfStepDuration);
    stream.WriteU32(halfStepRemaining);
    stream.WriteFloat(requestedSpeed);
    stream.WriteFloat(strideSpeed);
    stream.WriteFloat(slope);
    stream.WriteFloat(targetHeading);
    WriteRecordVector(stream, moveTarget);
    WriteRecordVector(stream, finalTarget);
}

bool FigureMotion::Read(Stream& stream) {
    // Everything goes into a copy that replaces this record only when the
    // whole record was read and passed.
    FigureMotion read = *this;
    if (!stream.LoadBits(1)) return false;
    read.mode = static_cast<std::int32_t>(stream.ReadBits(3));
    const bool hasTilt = stream.ReadBits(1) != 0;
    // The bit must still be consumed, or offGround would take its value and each later flag would
    // shift by one.
    stream.ReadBits(1);  // pose saved: the pose it promises is not in the record
    read.poseSaved = false;
    read.offGround = stream.ReadBits(1) != 0;
    read.arriving = stream.ReadBits(1) != 0;
    read.turningInStep = stream.ReadBits(1) != 0;
    if (read.mode > kTransition) return false;

    if (hasTilt) {
        float f[5];
        if (!ReadFiniteFloats(stream, f, 5)) return false;
        read.bodyLength = f[0];
        read.tiltFrom = f[1];
        read.tiltTo = f[2];
        read.liftFrom = f[3];
        read.liftTo = f[4];
        if (!stream.ReadI32(read.tiltStartTime) || !stream.ReadI32(read.tiltEndTime)) return false;
    } else {
        // Only these three are reset; bodyLength, tiltFrom, liftFrom and tiltStartTime keep what
        // this record held before.
        read.tiltTo = 0.0f;
        read.liftTo = 0.0f;
        read.tiltEndTime = 0;
    }

    if (read.mode != kIdle) {
        float f[4];
        if (!ReadFiniteFloats(stream, f, 4) || !ReadFiniteVector(stream, read.segmentStart) ||
            !ReadFiniteVector(stream, read.segmentEnd)) {
            return false;
        }
        read.startHeading = f[0];
        read.turnAngle = f[1];
        read.turnRate = f[2];
        read.progressRate = f[3];
    }

    if (read.mode == kMoveTo) {
        std::uint8_t stride = 0;
        std::int8_t perStep = 0, left = 0;
        float f[4];
        if (!stream.ReadU8(stride) || !stream.ReadI8(perStep) || !stream.ReadI8(left) ||
            !stream.ReadU32(read.halfStepDuration) || !stream.ReadU32(read.halfStepRemaining) ||
            !ReadFiniteFloats(stream, f, 4) || !ReadFiniteVector(stream, read.moveTarget) ||
            !ReadFiniteVector(stream, read.finalTarget)) {
            return false;
        }
        // With two half steps per step, 0, 1 or 2 can be left; a record with 3 left fails and
        // leaves this object unchanged, though the stream has already advanced.
        if (perStep != 2 || left < 0 || left > 2) return false;
        read.finalStride = stride != 0;
        read.halfStepsPerStep = perStep;
        read.halfStepsLeft = left;
        read.requestedSpeed = f[0];
        read.strideSpeed = f[1];
        read.slope = f[2];
        read.targetHeading = f[3];
    }
    *this = read;
    return true;
}
