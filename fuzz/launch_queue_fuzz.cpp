// The battle's launch queue as a saved battle stores it: an i32 count and the
// launch records, read as a file of version 52, 23 or 22 stores them (the
// first input byte chooses). An accepted queue is written in the current form;
// that must read back and write the same bytes a second time.
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "battle/LaunchRecord.h"
#include "platform/MemoryStream.h"
#include "turns/ObjectListRecords.h"

namespace {

constexpr std::int32_t kVersions[] = {52, 23, 22};

bool ReadQueue(Stream& stream, std::vector<LaunchRecord>& queue, std::int32_t version) {
    return ReadInPlaceList(stream, queue, LaunchRecord::BytesInVersion(version), &ReadLaunchRecord, version);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const std::int32_t version = kVersions[data[0] % 3];
    MemoryStream stream(static_cast<std::uint32_t>(size - 1));
    if (size > 1) stream.Write(data + 1, static_cast<std::uint32_t>(size - 1));
    stream.Seek(0, 0);
    std::vector<LaunchRecord> queue;
    if (!ReadQueue(stream, queue, version)) {
        FUZZ_CHECK(queue.empty());
        return 0;
    }
    MemoryStream first;
    WriteInPlaceList(first, queue, &WriteLaunchRecord);
    FUZZ_CHECK(first.Size() == 4 + queue.size() * LaunchRecord::kBytes);
    first.Seek(0, 0);
    std::vector<LaunchRecord> again;
    FUZZ_CHECK(ReadQueue(first, again, 52));
    FUZZ_CHECK(first.Remaining() == 0);
    MemoryStream second;
    WriteInPlaceList(second, again, &WriteLaunchRecord);
    FUZZ_CHECK(second.Size() == first.Size());
    FUZZ_CHECK(std::memcmp(second.Data(), first.Data(), first.Size()) == 0);
    return 0;
}
