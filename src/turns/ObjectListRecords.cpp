/*
 * Tests a stored count against the bytes left, in 64 bits so the product cannot wrap.
 */
#include "turns/ObjectListRecords.h"

bool ListCountFits(Stream& stream, std::int32_t count, std::uint32_t minRecordBytes) {
    if (count < 0) return false;
    const std::uint64_t least = static_cast<std::uint64_t>(count) * (minRecordBytes == 0 ? 1 : minRecordBytes);
    return least <= stream.Remaining();
}
