// Side-password records from another player's files: the input's first line
// is the typed password, the rest the record. Any record is refused or
// checked without a fault; a record made for a password matches it and no
// other; an older-form record matches exactly the digest text.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/Haval.h"
#include "platform/PasswordHash.h"

namespace {

// A salted record may legally ask for up to 500,000 rounds (about a second
// of hashing). The count check is tried with every count above the maximum;
// legal counts above this one are left out so that the fuzzer keeps its pace.
constexpr std::uint64_t kRoundsBudget = 1000;

// The count a salted record asks for, read as the checker reads it (at most
// eight digits); 0 when there is none.
std::uint64_t RequestedRounds(const std::string& record) {
    const std::string prefix = kPasswordRecordPrefix;
    if (record.compare(0, prefix.size(), prefix) != 0) return 0;
    std::uint64_t rounds = 0;
    for (std::size_t at = prefix.size(); at < record.size() && at - prefix.size() < 8; ++at) {
        if (record[at] < '0' || record[at] > '9') break;
        rounds = rounds * 10 + static_cast<std::uint64_t>(record[at] - '0');
    }
    return rounds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string password = input.substr(0, lineEnd);
    const std::string record = lineEnd == std::string::npos ? std::string() : input.substr(lineEnd + 1);

    const std::uint64_t rounds = RequestedRounds(record);
    if (rounds <= kRoundsBudget || rounds > kPasswordMaxIterations) {
        const bool matches = PasswordMatchesRecord(password, record);
        if (!IsSaltedPasswordRecord(record)) FUZZ_CHECK(matches == (record == HavalDigestText(password)));
        if (rounds > kPasswordMaxIterations) FUZZ_CHECK(!matches);
    }

    // A record made from the password and a salt from the record's bytes
    // matches it, and not the password with one byte changed.
    const std::size_t saltBytes = record.empty() ? 1 : (record.size() - 1) % kPasswordMaxSaltBytes + 1;
    std::uint8_t salt[kPasswordMaxSaltBytes] = {};
    for (std::size_t i = 0; i < saltBytes && i < record.size(); ++i) salt[i] = static_cast<std::uint8_t>(record[i]);
    const std::uint32_t madeRounds = static_cast<std::uint32_t>(size % 7 + 1);
    std::string made;
    FUZZ_CHECK(MakePasswordRecordWithSalt(password, salt, saltBytes, madeRounds, made));
    FUZZ_CHECK(IsSaltedPasswordRecord(made));
    FUZZ_CHECK(PasswordMatchesRecord(password, made));
    std::string other = password;
    if (other.empty()) {
        other.push_back('x');
    } else {
        other[0] = static_cast<char>(other[0] ^ 1);
    }
    FUZZ_CHECK(!PasswordMatchesRecord(other, made));
    return 0;
}
