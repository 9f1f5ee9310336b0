#include "app/GlPixelFormat.h"

#include <algorithm>

namespace {

bool EightBitsEach(const PixelFormatValues& f) {
    return f.redBits == 8 && f.greenBits == 8 && f.blueBits == 8 && f.alphaBits == 8;
}

void SortByScore(std::vector<PixelFormatCandidate>& candidates) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const PixelFormatCandidate& a, const PixelFormatCandidate& b) { return a.score > b.score; });
}

}  // namespace

std::int32_t ScorePlainPixelFormat(const PixelFormatValues& f, bool doubleBuffered) {
    if (!f.rgba || !f.drawToWindow || !f.supportOpenGl || f.doubleBuffer != doubleBuffered || f.colorBits < 32 ||
        f.depthBits == 0 || f.alphaShift != 24)
        return 0;
    std::int32_t score = 1;
    if (EightBitsEach(f)) score += 524288;
    if (f.genericAccelerated) score += 262144;
    score += f.depthBits * 4096;
    score += (32 - f.accumBits) * 64;
    score += 32 - f.stencilBits;
    return score;
}

std::int32_t MultisampleRank(const PixelFormatValues& f, bool antialias) {
    if (f.sampleBuffers == 0) return antialias ? 0 : 10;
    switch (f.samples) {
    case 4: return 9;
    case 8: return 8;
    case 16: return 7;
    case 32: return 6;
    case 64: return 5;
    case 128: return 4;
    case 256: return 3;
    case 2: return 1;
    default: return 2;
    }
}

std::int32_t ScoreAttributePixelFormat(const PixelFormatValues& f, bool antialias) {
    if (!f.supportOpenGl || !f.rgba || !f.drawToWindow || !f.doubleBuffer || f.colorBits < 32 ||
        f.alphaShift != 24 || f.acceleration == PixelFormatValues::kNoAcceleration || f.depthBits == 0)
        return 0;
    std::int32_t score = 1;
    if (f.acceleration == PixelFormatValues::kFullAcceleration) score += 16777216;
    if (EightBitsEach(f)) score += 8388608;
    score += f.depthBits * 131072;
    score += MultisampleRank(f, antialias) * 4096;
    score += (32 - f.accumBits) * 64;
    score += 32 - f.stencilBits;
    return score;
}

std::vector<PixelFormatCandidate> RankPlainPixelFormats(const std::vector<PixelFormatValues>& formats,
                                                        bool doubleBuffered) {
    std::vector<PixelFormatCandidate> candidates;
    const std::size_t examined = formats.size() > 24 ? formats.size() - 24 : 0;
    for (std::size_t i = 0; i < examined; ++i) {
        const std::int32_t score = ScorePlainPixelFormat(formats[i], doubleBuffered);
        if (score > 0) candidates.push_back({static_cast<std::int32_t>(i + 1), score, 0, formats[i]});
    }
    SortByScore(candidates);
    return candidates;
}

std::vector<PixelFormatCandidate> RankAttributePixelFormats(const std::vector<PixelFormatValues>& formats,
                                                            bool antialias) {
    std::vector<PixelFormatCandidate> candidates;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const std::int32_t score = ScoreAttributePixelFormat(formats[i], antialias);
        if (score > 0)
            candidates.push_back(
                {static_cast<std::int32_t>(i + 1), score, MultisampleRank(formats[i], antialias), formats[i]});
    }
    SortByScore(candidates);
    return candidates;
}

std::vector<PixelFormatCandidate> WindowFormatRequests(bool antialias) {
    std::vector<PixelFormatValues> formats;
    for (std::int32_t samples : {0, 2, 4, 8, 16, 32, 64, 128, 256}) {
        PixelFormatValues f;
        f.doubleBuffer = true;
        f.sampleBuffers = samples > 0 ? 1 : 0;
        f.samples = samples;
        formats.push_back(f);
    }
    return RankAttributePixelFormats(formats, antialias);
}
