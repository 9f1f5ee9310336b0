#include "platform/WavWriter.h"

namespace {

void PutU16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutU32(std::string& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

}  // namespace

std::string WavFileBytes(std::uint16_t channels, const std::vector<std::int16_t>& samples) {
    constexpr std::uint32_t kRate = 44100;
    const std::uint32_t block = channels * 2u;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    PutU32(out, 36 + dataBytes);
    out += "WAVE";
    out += "fmt ";
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, channels);
    PutU32(out, kRate);
    PutU32(out, kRate * block);
    PutU16(out, block);
    PutU16(out, 16);
    out += "data";
    PutU32(out, dataBytes);
    for (const std::int16_t s : samples) PutU16(out, static_cast<std::uint16_t>(s));
    return out;
}
