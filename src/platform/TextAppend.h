#pragma once
// Appending numbers, clock times and line breaks to text. The program formats
// every number it shows or writes with these.
#include <cstdint>
#include <string>

// "\r\n".
void AppendLineBreak(std::string& text);
// Decimal, with "-" for negative values.
void AppendInt(std::string& text, std::int32_t value);
// Decimal, the full value for every 32-bit number.
void AppendUnsigned(std::string& text, std::uint32_t value);
// The number as AppendInt / AppendUnsigned gives it, after |width| - length
// padding characters when |width| exceeds its length: "0" for a negative
// width, a blank for a positive one. Width 0 pads nothing; a longer number
// is not cut.
void AppendIntPadded(std::string& text, std::int32_t value, int width);
void AppendUnsignedPadded(std::string& text, std::uint32_t value, int width);
// value rounded to the given number of decimals (at most 12), "-" first for
// negative values: 2.345 with 2 gives 2.35, 7 with 1 gives 7.0. Values of 2^32
// and more are written with 3 decimals and a power of ten: 12345678901 with 2
// gives 1.234E+10.
void AppendFloat(std::string& text, float value, unsigned decimals);
// AppendFloat, padded like AppendIntPadded.
void AppendFloatPadded(std::string& text, float value, unsigned decimals, int width);
// Hours, minutes and (with full) seconds, two digits each (hours more when
// above 99), ":" between them only with full: 3725 gives 01:02:05 with full,
// 0102 without. omitZeroHours leaves out hours that are 0: 125 gives 02:05.
// Negative times get "-" first.
void AppendClockTime(std::string& text, std::int32_t seconds, bool omitZeroHours, bool full);
