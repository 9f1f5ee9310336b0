#pragma once
// The stored form of side passwords. Saved games and turn files carry each
// side's password record, and the opponent receives those files, so a record
// must not let him find the password by guessing cheaply:
//
//   "pbkdf2-haval256-3$<iterations>$<salt, hex>$<key, hex>"
//
// the key being PBKDF2 over HMAC-HAVAL-256/3 (platform/Haval.h) of the typed
// password with a random salt from the operating system, the whole 32 bytes
// kept. A record is plain text, so it travels in the same string field as
// before. Records without the prefix are of the older form, the HAVAL digest
// text cut at its first zero byte (HavalDigestText); they are still checked
// as such, so older saved games keep their passwords. Comparisons take the
// same time whichever byte differs.
#include <cstddef>
#include <cstdint>
#include <string>

constexpr const char* kPasswordRecordPrefix = "pbkdf2-haval256-3$";
constexpr std::uint32_t kPasswordIterations = 50000;
// Records asking for more iterations are refused: they come from files of the
// other player, and checking one must not stall the program.
constexpr std::uint32_t kPasswordMaxIterations = 500000;
constexpr std::size_t kPasswordSaltBytes = 16;
constexpr std::size_t kPasswordMaxSaltBytes = 64;

// The record of a typed password with a fresh salt and kPasswordIterations.
// False (record left empty) when the system supplied no random bytes.
bool MakePasswordRecord(const std::string& password, std::string& record);
// The record for a given salt and iteration count (1 to the maximum; salt of
// 1 to kPasswordMaxSaltBytes bytes). False for counts outside those ranges.
bool MakePasswordRecordWithSalt(const std::string& password, const std::uint8_t* salt,
                                std::size_t saltBytes, std::uint32_t iterations, std::string& record);
// True when the password gives the record: a salted record is recomputed with
// its own salt and count (a malformed one never matches); an older record is
// compared with HavalDigestText of the password, length and bytes.
bool PasswordMatchesRecord(const std::string& password, const std::string& record);
// True when the record has the salted form's prefix.
bool IsSaltedPasswordRecord(const std::string& record);

// HMAC (block size 128) over HAVAL-256/3.
void HmacHaval(const void* key, std::size_t keyBytes, const void* message, std::size_t messageBytes,
               std::uint8_t mac[32]);
// PBKDF2 with HMAC-HAVAL-256/3 as its function, one 32-byte output block.
void Pbkdf2HmacHaval(const void* password, std::size_t passwordBytes, const std::uint8_t* salt,
                     std::size_t saltBytes, std::uint32_t iterations, std::uint8_t key[32]);
// Byte comparison whose time does not depend on where the ranges differ.
bool ConstantTimeEquals(const void* a, const void* b, std::size_t count);
