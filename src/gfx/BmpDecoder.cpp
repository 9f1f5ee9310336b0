#include "gfx/BmpDecoder.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint32_t Rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

// The 5-bit channel values of 16-bit pixels scaled to 0..255 with rounding.
struct FiveBitTable {
    std::uint8_t value[32];
    constexpr FiveBitTable() : value() {
        for (int v = 0; v < 32; ++v) value[v] = static_cast<std::uint8_t>((v * 255 * 2 + 31) / 62);
    }
};
constexpr FiveBitTable kFiveBit;

// The bytes of one row that the file really holds.
struct RowData {
    const std::uint8_t* bytes;
    std::uint32_t available;
};

RowData Row(const BmpHeader& h, const std::uint8_t* file, std::size_t size, std::int32_t row) {
    const std::uint64_t start = h.dataStart + static_cast<std::uint64_t>(row) * (h.rowBytes + h.rowPadding);
    if (start >= size) return {file, 0};
    const std::uint64_t left = size - start;
    return {file + start, static_cast<std::uint32_t>(std::min<std::uint64_t>(left, h.rowBytes))};
}

void ConvertBmp32(const BmpHeader& h, const std::uint8_t* file, std::size_t size, std::uint32_t* pixels) {
    for (std::int32_t y = 0; y < h.height; ++y) {
        const RowData row = Row(h, file, size, y);
        std::uint32_t* out = pixels + static_cast<std::size_t>(y) * h.width;
        const std::int32_t complete = static_cast<std::int32_t>(row.available / 4);
        for (std::int32_t x = 0; x < complete; ++x) {
            const std::uint8_t* p = row.bytes + 4 * x;
            out[x] = Rgba(p[2], p[1], p[0], p[3]);
        }
    }
}

void ConvertBmp24(const BmpHeader& h, const std::uint8_t* file, std::size_t size, std::uint32_t* pixels) {
    for (std::int32_t y = 0; y < h.height; ++y) {
        const RowData row = Row(h, file, size, y);
        std::uint32_t* out = pixels + static_cast<std::size_t>(y) * h.width;
        const std::int32_t complete = static_cast<std::int32_t>(row.available / 3);
        for (std::int32_t x = 0; x < complete; ++x) {
            const std::uint8_t* p = row.bytes + 3 * x;
            out[x] = Rgba(p[2], p[1], p[0], 255);
        }
    }
}

void ConvertBmp16(const BmpHeader& h, const std::uint8_t* file, std::size_t size, std::uint32_t* pixels) {
    for (std::int32_t y = 0; y < h.height; ++y) {
        const RowData row = Row(h, file, size, y);
        std::uint32_t* out = pixels + static_cast<std::size_t>(y) * h.width;
        const std::int32_t complete = static_cast<std::int32_t>(row.available / 2);
        for (std::int32_t x = 0; x < complete; ++x) {
            const std::uint16_t v = U16(row.bytes + 2 * x);
            out[x] = Rgba(kFiveBit.value[(v >> 10) & 31], kFiveBit.value[(v >> 5) & 31], kFiveBit.value[v & 31], 255);
        }
    }
}

// 8, 4 and 1 bits: indices into the palette, high bits first within a byte.
void ConvertBmpIndexed(const BmpHeader& h, const std::uint8_t* file, std::size_t size, std::uint32_t* pixels) {
    const int bits = h.bitsPerPixel;
    const int perByte = 8 / bits;
    const unsigned mask = (1u << bits) - 1u;
    for (std::int32_t y = 0; y < h.height; ++y) {
        const RowData row = Row(h, file, size, y);
        std::uint32_t* out = pixels + static_cast<std::size_t>(y) * h.width;
        const std::int64_t complete = std::min<std::int64_t>(h.width, static_cast<std::int64_t>(row.available) * perByte);
        for (std::int32_t x = 0; x < complete; ++x) {
            const std::uint8_t byte = row.bytes[x / perByte];
            const int shift = 8 - bits * (x % perByte + 1);
            out[x] = h.palette[(byte >> shift) & mask];
        }
    }
}

// The run-length forms. Pixels are written in order and wrap to the next row
// at a row's end; nothing is ever written beyond width x height.
class RleDecoder {
public:
    RleDecoder(const BmpHeader& h, std::uint32_t* pixels)
        : header_(h), pixels_(pixels), width_(h.width),
          total_(static_cast<std::uint64_t>(h.width) * static_cast<std::uint64_t>(h.height)) {}

    void Decode(const std::uint8_t* data, std::uint64_t length, bool fourBit) {
        std::uint64_t at = 0;
        while (at + 2 <= length && next_ < total_) {
            const std::uint8_t count = data[at];
            const std::uint8_t value = data[at + 1];
            at += 2;
            if (count > 0) {
                // Encoded run.
                for (unsigned i = 0; i < count; ++i) {
                    const unsigned index = fourBit ? ((i & 1u) ? (value & 0x0Fu) : (value >> 4)) : value;
                    Put(header_.palette[index]);
                }
                wroteUpToRowEnd_ = next_ > 0 && next_ % width_ == 0;
                continue;
            }
            if (value == 0) {  // end of line
                EndOfLine();
                wroteUpToRowEnd_ = false;
            } else if (value == 1) {  // end of bitmap
                Fill(total_ - next_);
                return;
            } else if (value == 2) {  // delta
                if (at + 2 > length) return;
                const std::uint64_t dx = data[at];
                const std::uint64_t dy = data[at + 1];
                at += 2;
                Fill(dx + dy * static_cast<std::uint64_t>(width_));
                wroteUpToRowEnd_ = next_ > 0 && next_ % width_ == 0;
            } else {  // absolute run of `value` indices, padded to an even byte count
                const unsigned n = value;
                const std::uint64_t bytes = fourBit ? (n + 1) / 2 : n;
                for (unsigned i = 0; i < n; ++i) {
                    const std::uint64_t byteAt = at + (fourBit ? i / 2 : i);
                    if (byteAt >= length) return;  // the data ends inside the run
                    const std::uint8_t b = data[byteAt];
                    const unsigned index = fourBit ? ((i & 1u) ? (b & 0x0Fu) : (b >> 4)) : b;
                    Put(header_.palette[index]);
                }
                at += bytes + (bytes & 1u);
                wroteUpToRowEnd_ = next_ > 0 && next_ % width_ == 0;
            }
        }
    }

private:
    void Put(std::uint32_t colour) {
        if (next_ < total_) pixels_[next_++] = colour;
    }
    void Fill(std::uint64_t n) {
        const std::uint64_t end = std::min(total_, next_ + std::min(n, total_));
        std::fill(pixels_ + next_, pixels_ + end, header_.palette[0]);
        next_ = end;
    }
    void EndOfLine() {
        const std::uint64_t column = next_ % width_;
        // A run that ended exactly at the end of a row already left the
        // pointer at the start of the next one.
        if (column == 0 && wroteUpToRowEnd_) return;
        Fill(width_ - column);
    }

    const BmpHeader& header_;
    std::uint32_t* pixels_;
    std::uint64_t width_;
    std::uint64_t total_;
    std::uint64_t next_ = 0;
    bool wroteUpToRowEnd_ = false;
};

}  // namespace

bool ParseBmpHeader(const std::uint8_t* file, std::size_t size, BmpHeader& header) {
    if (file == nullptr || size < kBmpHeaderBytes) return false;
    if (file[0] != 'B' || file[1] != 'M') return false;
    BmpHeader h;
    h.pixelDataOffset = U32(file + 10);
    h.width = static_cast<std::int32_t>(U32(file + 18));
    h.height = static_cast<std::int32_t>(U32(file + 22));
    const std::uint16_t planes = U16(file + 26);
    h.bitsPerPixel = U16(file + 28);
    h.compression = U32(file + 30);
    const std::uint32_t storedDataSize = U32(file + 34);
    if (planes != 1) return false;
    const int bpp = h.bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    if (!(h.compression == 0 || (h.compression == 1 && bpp == 8) || (h.compression == 2 && bpp == 4))) return false;
    if (h.width <= 0 || h.height <= 0 || h.width > kMaxBmpSide || h.height > kMaxBmpSide) return false;
    if (static_cast<std::int64_t>(h.width) * h.height > kMaxBmpPixels) return false;
    if (h.pixelDataOffset > size) return false;

    const bool indexed = bpp <= 8;
    if (indexed) {
        if (h.pixelDataOffset < kBmpHeaderBytes) return false;
        const std::uint32_t paletteBytes = h.pixelDataOffset - kBmpHeaderBytes;
        h.paletteCount = static_cast<int>(std::min<std::uint32_t>(paletteBytes / 4, 256));
        for (int i = 0; i < h.paletteCount; ++i) {
            const std::uint8_t* p = file + kBmpHeaderBytes + 4 * i;
            h.palette[i] = Rgba(p[2], p[1], p[0], 255);
        }
        // Indices beyond the entries the file holds give colour 0 (black when
        // the file holds no palette at all).
        const std::uint32_t colourZero = h.paletteCount > 0 ? h.palette[0] : kOpaqueBlack;
        for (int i = h.paletteCount; i < 256; ++i) h.palette[i] = colourZero;
        h.dataStart = h.pixelDataOffset;
    } else {
        h.dataStart = kBmpHeaderBytes;
    }

    if (h.compression == 0) {
        const std::uint64_t w = static_cast<std::uint64_t>(h.width);
        switch (bpp) {
            case 32: h.rowBytes = static_cast<std::uint32_t>(w * 4); break;
            case 24: h.rowBytes = static_cast<std::uint32_t>(w * 3); break;
            case 16: h.rowBytes = static_cast<std::uint32_t>(w * 2); break;
            case 8: h.rowBytes = static_cast<std::uint32_t>(w); break;
            case 4: h.rowBytes = static_cast<std::uint32_t>((w + 1) / 2); break;
            default: h.rowBytes = static_cast<std::uint32_t>((w + 7) / 8); break;
        }
        h.rowPadding = (4 - h.rowBytes % 4) % 4;
        h.dataSize = static_cast<std::uint64_t>(h.rowBytes + h.rowPadding) * static_cast<std::uint64_t>(h.height);
    } else {
        // Run-length data: the stored size, but never beyond the file (a size
        // of 0 takes the rest of the file).
        const std::uint64_t rest = size - h.dataStart;
        h.dataSize = storedDataSize == 0 ? rest : std::min<std::uint64_t>(storedDataSize, rest);
    }
    header = h;
    return true;
}

int ConvertBmpPixels(const BmpHeader& h, const std::uint8_t* file, std::size_t size, std::uint32_t* pixels) {
    const std::size_t count = static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height);
    std::fill(pixels, pixels + count, kOpaqueBlack);
    if (h.compression != 0) {
        RleDecoder decoder(h, pixels);
        if (h.dataStart < size) decoder.Decode(file + h.dataStart, h.dataSize, h.compression == 2);
        return 0;
    }
    switch (h.bitsPerPixel) {
        case 32: {
            ConvertBmp32(h, file, size, pixels);
            int mode = 0;
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint32_t alpha = pixels[i] >> 24;
                if (alpha != 0 && alpha != 255) return 2;
                if (alpha == 0) mode = 1;
            }
            return mode;
        }
        case 24: ConvertBmp24(h, file, size, pixels); return 0;
        case 16: ConvertBmp16(h, file, size, pixels); return 0;
        default: ConvertBmpIndexed(h, file, size, pixels); return 0;
    }
}

bool DecodeBmp(const std::uint8_t* file, std::size_t size, DecodedBmp& out) {
    BmpHeader header;
    if (!ParseBmpHeader(file, size, header)) return false;
    const std::size_t count = static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height);
    std::unique_ptr<std::uint32_t[]> pixels(new (std::nothrow) std::uint32_t[count]);
    if (!pixels) return false;
    out.alphaMode = ConvertBmpPixels(header, file, size, pixels.get());
    out.width = header.width;
    out.height = header.height;
    out.pixels = std::move(pixels);
    return true;
}
