#include "platform/TextAppend.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Decimal digits of value into the end of buf; answers the first digit.
char* FormatDigits(std::uint64_t value, char* end) {
    char* p = end;
    do {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return p;
}

void AppendPadded(std::string& text, const char* digits, std::size_t length, int width) {
    const std::int64_t wanted = std::llabs(static_cast<std::int64_t>(width));
    if (wanted > static_cast<std::int64_t>(length)) {
        text.append(static_cast<std::size_t>(wanted) - length, width < 0 ? '0' : ' ');
    }
    text.append(digits, length);
}

// A 64-bit value in decimal, zero-padded to exactly the given digit count
// (the fraction of AppendFloat can need up to 12 digits, beyond 32 bits).
void AppendFraction(std::string& text, std::uint64_t value, unsigned digits) {
    char buf[24];
    char* end = buf + sizeof buf;
    char* first = FormatDigits(value, end);
    AppendPadded(text, first, static_cast<std::size_t>(end - first), -static_cast<int>(digits));
}

constexpr std::uint64_t kPowersOfTen[13] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull,
    10000000ull, 100000000ull, 1000000000ull, 10000000000ull, 100000000000ull, 1000000000000ull};

}  // namespace

void AppendLineBreak(std::string& text) { text.append("\r\n"); }

void AppendUnsigned(std::string& text, std::uint32_t value) {
    char buf[12];
    char* end = buf + sizeof buf;
    char* first = FormatDigits(value, end);
    text.append(first, end);
}

void AppendInt(std::string& text, std::int32_t value) {
    char buf[12];
    char* end = buf + sizeof buf;
    const bool negative = value < 0;
    // The magnitude in 64 bits, so that the most negative value has one too.
    const std::uint64_t magnitude = negative ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(value))
                                             : static_cast<std::uint64_t>(value);
    char* first = FormatDigits(magnitude, end);
    if (negative) *--first = '-';
    text.append(first, end);
}

void AppendIntPadded(std::string& text, std::int32_t value, int width) {
    std::string number;
    AppendInt(number, value);
    AppendPadded(text, number.data(), number.size(), width);
}

void AppendUnsignedPadded(std::string& text, std::uint32_t value, int width) {
    std::string number;
    AppendUnsigned(number, value);
    AppendPadded(text, number.data(), number.size(), width);
}

void AppendFloat(std::string& text, float value, unsigned decimals) {
    // Not a number reads as 0 and the infinities as the largest float, so
    // that the integer part below always fits its conversion.
    if (std::isnan(value)) value = 0.0f;
    if (value < 0.0f) {
        text.push_back('-');
        value = -value;
    }
    if (std::isinf(value)) value = std::numeric_limits<float>::max();
    if (decimals > 12) decimals = 12;
    value += 0.5f / static_cast<float>(kPowersOfTen[decimals]);
    unsigned exponent = 0;
    if (value >= 4294967296.0f) {
        decimals = 3;
        while (value >= 10.0f && exponent < 50) {
            value /= 10.0f;
            ++exponent;
        }
    }
    const float whole = std::trunc(value);
    AppendUnsigned(text, whole < 4294967296.0f ? static_cast<std::uint32_t>(whole) : 0xFFFFFFFFu);
    if (decimals > 0) {
        text.push_back('.');
        // The product in double with an exact power of ten: 10^12 as a float
        // is not exact, and the digits are taken as a 64-bit value since up
        // to 12 of them do not fit 32 bits.
        const std::uint64_t limit = kPowersOfTen[decimals];
        std::uint64_t fraction =
            static_cast<std::uint64_t>(static_cast<double>(value - whole) * static_cast<double>(limit));
        if (fraction >= limit) fraction = limit - 1;  // rounding must not add a digit
        AppendFraction(text, fraction, decimals);
    }
    if (exponent != 0) {
        text.append("E+");
        AppendUnsigned(text, exponent);
    }
}

void AppendFloatPadded(std::string& text, float value, unsigned decimals, int width) {
    std::string number;
    AppendFloat(number, value, decimals);
    AppendPadded(text, number.data(), number.size(), width);
}

void AppendClockTime(std::string& text, std::int32_t seconds, bool omitZeroHours, bool full) {
    std::int64_t total = seconds;
    if (total < 0) {
        text.push_back('-');
        total = -total;
    }
    const std::int32_t h = static_cast<std::int32_t>(total / 3600);
    const std::int32_t m = static_cast<std::int32_t>((total % 3600) / 60);
    const std::int32_t s = static_cast<std::int32_t>(total % 60);
    if (h != 0 || !omitZeroHours) {
        AppendIntPadded(text, h, -2);
        if (full) text.push_back(':');
    }
    AppendIntPadded(text, m, -2);
    if (full) {
        text.push_back(':');
        AppendIntPadded(text, s, -2);
    }
}
