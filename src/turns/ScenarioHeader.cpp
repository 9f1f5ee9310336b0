/*
 * Converts the scenario header between its stream record and its members. Read works in three
 * stages: it parses the fields in stream order into a temporary header, checks the table indices,
 * and only then moves the values into this object. Write puts out the same order with no checks
 * and always uses the date group, so the two field sequences have to be changed together.
 */
#include "turns/ScenarioHeader.h"

#include "platform/Stream.h"
#include "turns/ScenarioPicture.h"
#include "turns/SignedFields.h"

namespace {

// The count itself is out of range: 7 allows 0 to 6. The test for negatives matters because fields
// are sign-extended, so a stored byte of 255 arrives as -1.
bool InRange(std::int32_t value, std::int32_t count) { return value >= 0 && value < count; }

}  // namespace

bool ScenarioHeader::Read(Stream& stream, std::int32_t fileVersion, std::int32_t nationCount) {
    // Everything goes into a fresh record first; this one changes only when
    // the whole record was read and passed its checks.
    ScenarioHeader in;
    // The order of the operands is the order of the record, and && stops at the first failed read,
    // so no later field is taken from the wrong place.
    bool ok = ReadByteField(stream, in.environment) && ReadByteField(stream, in.battleType) &&
              ReadByteField(stream, in.timeOfDay) && ReadByteField(stream, in.scenarioSize) &&
              stream.ReadString(in.title) && stream.ReadString(in.description) &&
              ReadScenarioPicture(stream, in.picture) && stream.ReadString(in.note);
    if (!ok) return false;
    if (fileVersion >= kFirstDateGroupVersion) {
        ok = ReadByteField(stream, in.month) && ReadShortField(stream, in.year) && ReadByteField(stream, in.region);
    } else {
        // A stored offset of 2 gives month 6 of 2008. If the read fails, the month worked out from
        // 0 is dropped with the temporary header.
        std::int32_t offset = 0;
        ok = ReadShortField(stream, offset);
        in.month = offset + 4;
        in.year = 2008;
        in.region = 0;
    }
    ok = ok && ReadByteField(stream, in.day) && ReadShortField(stream, in.startTime) &&
         ReadShortField(stream, in.summary1) && ReadByteField(stream, in.summary2) &&
         ReadByteField(stream, in.temperature) && ReadByteField(stream, in.summary3) &&
         ReadByteField(stream, in.emailStartSide) && ReadShortField(stream, in.summary4) &&
         ReadShortField(stream, in.summary5) && ReadByteField(stream, in.nation[0]) &&
         ReadByteField(stream, in.nation[1]);
    if (!ok) return false;
    // The nation limit comes from the caller, the others from this class; a nationCount of 0
    // refuses every record.
    if (!InRange(in.environment, kEnvironmentCount) || !InRange(in.battleType, kBattleTypeCount) ||
        !InRange(in.timeOfDay, kTimeOfDayCount) || !InRange(in.scenarioSize, kScenarioSizeCount) ||
        !InRange(in.temperature, kTemperatureCount) || !InRange(in.nation[0], nationCount) ||
        !InRange(in.nation[1], nationCount)) {
        return false;
    }

    // Nothing below returns false. The class cannot be copied, so the members are taken over one
    // by one; a field added to the parsing needs its own line here, or its value is lost with the
    // temporary header.
    battleType = in.battleType;
    environment = in.environment;
    timeOfDay = in.timeOfDay;
    scenarioSize = in.scenarioSize;
    title = std::move(in.title);
    description = std::move(in.description);
    picture = std::move(in.picture);
    note = std::move(in.note);
    region = in.region;
    year = in.year;
    month = in.month;
    day = in.day;
    startTime = in.startTime;
    summary1 = in.summary1;
    summary2 = in.summary2;
    temperature = in.temperature;
    summary3 = in.summary3;
    emailStartSide = in.emailStartSide;
    summary4 = in.summary4;
    summary5 = in.summary5;
    nation = in.nation;
    return true;
}

// The casts keep only the low 8 or 16 bits, so a byte field holding 300 would be stored as 44. A
// header read from a file before version 46 goes out with the date group, and must then be read
// back with a fileVersion of at least 46.
void ScenarioHeader::Write(Stream& stream) const {
    stream.WriteI8(static_cast<std::int8_t>(environment));
    stream.WriteI8(static_cast<std::int8_t>(battleType));
    stream.WriteI8(static_cast<std::int8_t>(timeOfDay));
    stream.WriteI8(static_cast<std::int8_t>(scenarioSize));
    stream.WriteString(title);
    stream.WriteString(description);
    WriteScenarioPicture(stream, picture.get());
    stream.WriteString(note);
    stream.WriteI8(static_cast<std::int8_t>(month));
    stream.WriteI16(static_cast<std::int16_t>(year));
    stream.WriteI8(static_cast<std::int8_t>(region));
    stream.WriteI8(static_cast<std::int8_t>(day));
    stream.WriteI16(static_cast<std::int16_t>(startTime));
    stream.WriteI16(static_cast<std::int16_t>(summary1));
    stream.WriteI8(static_cast<std::int8_t>(summary2));
    stream.WriteI8(static_cast<std::int8_t>(temperature));
    stream.WriteI8(static_cast<std::int8_t>(summary3));
    stream.WriteI8(static_cast<std::int8_t>(emailStartSide));
    stream.WriteI16(static_cast<std::int16_t>(summary4));
    stream.WriteI16(static_cast<std::int16_t>(summary5));
    stream.WriteI8(static_cast<std::int8_t>(nation[0]));
    stream.WriteI8(static_cast<std::int8_t>(nation[1]));
}
