// The end-of-battle message from the network host. The first input byte
// chooses: even, the rest is the message's payload (a compressed block); odd,
// it is the record itself. An accepted record is written again; that must
// read back and write the same bytes a second time.
#include <cstdint>
#include <cstring>

#include "FuzzStream.h"
#include "FuzzSupport.h"
#include "platform/MemoryStream.h"
#include "turns/BattleResult.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    FuzzStream input(data + 1, size - 1);
    BattleResultMessage message;
    const bool read = (data[0] & 1) == 0 ? ReadBattleResultMessage(input, message)
                                         : ReadBattleResultRecord(input, message);
    ResetBattleResultLevel();
    if (!read) return 0;
    FUZZ_CHECK(message.level >= 0 && message.level <= 8);
    MemoryStream first;
    WriteBattleResultRecord(first, message);
    first.Seek(0, 0);
    BattleResultMessage again;
    FUZZ_CHECK(ReadBattleResultRecord(first, again));
    FUZZ_CHECK(first.Remaining() == 0);
    MemoryStream second;
    WriteBattleResultRecord(second, again);
    FUZZ_CHECK(second.Size() == first.Size());
    FUZZ_CHECK(std::memcmp(second.Data(), first.Data(), first.Size()) == 0);
    return 0;
}
