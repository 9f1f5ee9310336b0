// The soldier's motion command as the wire holds it: its size by type, its
// fields read back (bytes sign-extended), hostile records refused whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/MemoryStream.h"
#include "soldier/SoldierMotionCommand.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Position() after the write is the number of bytes written, so the copy holds the record and
// nothing behind it.
Bytes Written(const SoldierMotionCommand& command) {
    MemoryStream s;
    command.Write(s);
    return Bytes(s.Data(), s.Data() + s.Position());
}

// Reads from an exact-size copy, so a read past the end shows.
bool ReadFrom(SoldierMotionCommand& command, const Bytes& bytes) {
    MemoryStream s;
    s.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    s.CutAndRewind();
    return command.Read(s);
}

SoldierMotionCommand Command(std::int32_t type, std::int32_t first, std::int32_t posture, std::int32_t second,
                             std::int32_t third, bool flagA, bool flagB, std::int32_t value) {
    SoldierMotionCommand c;
    c.type = type;
    c.first = first;
    c.posture = posture;
    c.second = second;
    c.third = third;
    c.flagA = flagA;
    c.flagB = flagB;
    c.value = value;
    // Only these types carry the point's 12 bytes. For the others it stays at its default, since a
    // value that is never written could not be read back equal.
    if (type == 0 || type == 3 || type == 4) c.point = Vector3{12.5f, -3.0f, 2.25f};
    return c;
}

// The sizes are spelled out field by field: the type byte comes first, small fields take one byte,
// angles and other full values 4, the point 12. A move with its arrival takes 20 bytes and one
// without 19, as the arrival adds a byte.
TEST(SoldierMotionCommandTest, EachTypeWritesItsFieldsAndReadsThemBack) {
    // Angles travel in integer fields as the float's bit pattern, so they come back exactly, with
    // no rounding.
    const std::int32_t angle = SoldierMotionCommand::FloatBits(-0.75f);
    const struct {
        const char* name;
        SoldierMotionCommand command;
        std::uint32_t bytes;
    } cases[] = {
        {"a move with its arrival", Command(0, angle, 0, 3, 4, true, true, 0), 1 + 1 + 4 + 1 + 1 + 12},
        {"a move without", Command(0, angle, 0, 2, 0, false, false, 0), 1 + 1 + 4 + 1 + 12},
        {"a turn", Command(1, 0, 2, angle, 0, false, false, 0), 1 + 1 + 1 + 4},
        {"a clip in place", Command(2, 2, 0, 0, 0, false, false, 0), 2},
        {"a transition", Command(3, 1, 0, angle, SoldierMotionCommand::FloatBits(1.5f), false, false, 0),
         1 + 1 + 4 + 4 + 12},
        {"the heavy fire pose", Command(4, 0, 1, 0, 1, true, false, 77), 1 + 1 + 4 + 1 + 12},
        {"the fire pose", Command(4, 2, 2, 0, 0, false, false, -5), 1 + 1 + 4 + 1 + 12},
        {"a crew clip", Command(5, 14, 0, 0, 0, false, false, 0), 2},
        {"an upper-body turn", Command(6, 0, 4, angle, 0, false, false, 0), 1 + 1 + 1 + 4},
        {"an action clip", Command(7, 16, 1, 250, 0, false, false, 0), 1 + 1 + 1 + 4},
        {"a heavy clip", Command(8, 4, 4, 500, 0, false, false, 0), 1 + 1 + 1 + 4},
        {"a type of nothing more", Command(9, 0, 0, 0, 0, false, false, 0), 1},
        {"bytes read back sign-extended", Command(5, -1, 0, 0, 0, false, false, 0), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = Written(c.command);
        EXPECT_EQ(bytes.size(), c.bytes);
        // A fresh command, so any field the type doesn't send must equal its default in the
        // original. The -1 in the last row goes out as a single byte and must return as -1, not
        // 255.
        SoldierMotionCommand read;
        ASSERT_TRUE(ReadFrom(read, bytes));
        EXPECT_EQ(read, c.command);
    }
}

TEST(SoldierMotionCommandTest, ACommandCutShortOrWithAPointThatIsNoNumberIsRefusedAndChangesNothing) {
    const Bytes move = Written(Command(0, 0, 0, 3, 4, false, true, 0));
    Bytes notANumber = move;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The point ends the record, so the last 4 bytes are one of its coordinates; the rest of the
    // record stays valid.
    std::memcpy(&notANumber[notANumber.size() - 4], &nan, 4);
    // It differs from the move in its type and its fields, so even a partly stored read would
    // show.
    const SoldierMotionCommand before = Command(5, 6, 0, 0, 0, false, false, 0);
    // Runs over every length from 0 up to one byte short, so the cut falls inside each field and
    // between them.
    for (std::size_t n = 0; n < move.size(); ++n) {
        SoldierMotionCommand read = before;
        EXPECT_FALSE(ReadFrom(read, Bytes(move.begin(), move.begin() + static_cast<std::ptrdiff_t>(n)))) << n;
        // Read has to take in the whole record before it stores anything, or a cut near the end
        // would leave the type and first fields changed.
        EXPECT_EQ(read, before);
    }
    SoldierMotionCommand read = before;
    // This record has its full length, so only the check of the point's value can refuse it.
    EXPECT_FALSE(ReadFrom(read, notANumber));
    EXPECT_EQ(read, before);
}

}  // namespace
