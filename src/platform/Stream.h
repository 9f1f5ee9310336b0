#pragma once
// The abstract byte stream through which every saved, loaded, compressed or
// transmitted byte passes, and the encodings written on top of it.
//
// Concrete kinds: MemoryStream (platform/MemoryStream.h), FileStream
// (platform/FileStream.h) and BufferedFileStream (platform/BufferedFileStream.h).
//
// Hand-over convention: whoever has written a stream and passes it on calls
// CutAndRewind, so that what was written up to the position becomes the whole
// content, ready to be read from its start.
//
// Encoding of saved and transmitted data (all little-endian):
//   integers in their own width, floats as IEEE single precision;
//   a string is a u16 length and that many bytes (no terminator);
//   a string list is a u32 count and that many strings;
//   a block is a u32 length and that many bytes;
//   a bit group is bit fields packed most significant bit first into whole
//   bytes, at most 1024 bytes, ended by the writer with FlushBits and loaded by
//   the reader with LoadBits(the byte count the record fixes).
//
// Readers never trust a count or length taken from the data: each is checked
// against what the stream still holds before anything is allocated, and the
// reading operations answer false when the data was short or inconsistent.
#include <cstdint>
#include <string>
#include <vector>

class MemoryStream;

class Stream {
public:
    static constexpr std::uint32_t kBitBufferBytes = 1024;
    static constexpr std::uint32_t kBitBufferBits = kBitBufferBytes * 8;

    Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // ---- the eleven virtual operations, in this order ----

    // Writes n bytes at the position, which moves past them; the data grows
    // when the write passes its end. Answers the count of bytes written: a
    // memory stream may write fewer when it cannot grow, a file stream
    // answers n when the system write succeeded and fewer (usually 0) when it
    // failed, so a result != n (for n > 0) is always a failure.
    virtual std::uint32_t Write(const void* bytes, std::uint32_t n) = 0;
    // Reads up to n bytes from the position; answers the count read.
    virtual std::uint32_t Read(void* bytes, std::uint32_t n) = 0;
    // origin 0 the start, 1 the current position, 2 the end (any other value
    // counts as 0); answers the new position.
    virtual std::uint32_t Seek(std::int32_t offset, int origin) = 0;
    // Length of the data in bytes.
    virtual std::uint32_t Size() = 0;
    // Size minus position, 0 when the position is past the end.
    virtual std::uint32_t Remaining();
    // Ends the data at the current position.
    virtual void Truncate() = 0;
    // Makes room for a total of n bytes of data; true when there is room.
    virtual bool Reserve(std::uint32_t n);
    virtual ~Stream();
    // Copies n bytes from this stream's position into the target.
    virtual void CopyTo(Stream& target, std::uint32_t n);
    // The same with a memory stream as target (a source may write straight
    // into the target's buffer).
    virtual void CopyToMemory(MemoryStream& target, std::uint32_t n);
    // Copies n bytes from the source's position into this stream.
    virtual void CopyFrom(Stream& source, std::uint32_t n);

    // ---- hand-over and copying ----

    // When the position is not 0: Truncate, then Seek(0, 0). A stream at
    // position 0 is left as it is (its whole content counts).
    void CutAndRewind();
    // CopyFrom(source, source.Remaining()).
    void AppendRest(Stream& source);
    // The current position (Seek(0, 1)).
    std::uint32_t Position() { return Seek(0, 1); }

    // ---- integers and floats (little-endian, raw bytes) ----
    // A read from a stream that holds too few bytes yields 0 for the value;
    // the bool form answers whether all bytes were there.
    void WriteU8(std::uint8_t value);
    void WriteU16(std::uint16_t value);
    void WriteU32(std::uint32_t value);
    void WriteI8(std::int8_t value);
    void WriteI16(std::int16_t value);
    void WriteI32(std::int32_t value);
    void WriteFloat(float value);
    void WriteBool(bool value);
    std::uint8_t ReadU8();
    std::uint16_t ReadU16();
    std::uint32_t ReadU32();
    std::int8_t ReadI8();
    std::int16_t ReadI16();
    std::int32_t ReadI32();
    float ReadFloat();
    bool ReadBool();
    bool ReadU8(std::uint8_t& value);
    bool ReadU16(std::uint16_t& value);
    bool ReadU32(std::uint32_t& value);
    bool ReadI8(std::int8_t& value);
    bool ReadI16(std::int16_t& value);
    bool ReadI32(std::int32_t& value);
    bool ReadFloat(float& value);
    // Reads exactly n bytes; false (with the rest of bytes zeroed) when the
    // stream held fewer.
    bool ReadExact(void* bytes, std::uint32_t n);

    // ---- strings, lists, blocks, filler ----

    // With withLength: the length as u16 (capped at 65535, a longer text is
    // cut to its first 65535 bytes), then the bytes. Without: all bytes of the
    // text and no length.
    void WriteString(const std::string& text, bool withLength = true);
    // Clears text, reads the u16 length and then the bytes in pieces of at
    // most 255, appending each piece up to its first zero byte. A short stream
    // leaves in text only the bytes that were read; answers false then.
    bool ReadString(std::string& text);
    // u32 count, then each string with its length.
    void WriteStringList(const std::vector<std::string>& list);
    // Reads the u32 count and that many strings. A count that the rest of the
    // stream cannot hold (every string takes at least 2 bytes) is refused
    // before anything is allocated: the list is left empty and the answer is
    // false. A short string also answers false.
    bool ReadStringList(std::vector<std::string>& list);
    // CutAndRewind on the source, its size as u32, then the whole source.
    void WriteBlock(Stream& source);
    // Reads a u32 length n from source; with withLength, writes n as u32 into
    // this stream first; then copies the next n bytes of source into this
    // stream. A length above what source still holds is refused: nothing is
    // written and the answer is false.
    bool ReadBlock(Stream& source, bool withLength);
    // n zero bytes, written in pieces of 256.
    void WriteZeros(std::uint32_t n);
    // n bytes, each the low byte of one RandomDraw().
    void WriteRandomBytes(std::uint32_t n);

    // ---- bit groups ----

    // Appends the low n bits of value (1 <= n <= 32), most significant first.
    // Bits that would fall beyond the 1024-byte buffer are dropped.
    void WriteBits(std::uint32_t value, int n);
    // Writes the bytes of the bit buffer that hold bits, (bit position + 7) / 8,
    // and marks the next WriteBits as the start of a new group.
    void FlushBits();
    // Sets the bit position to 0 and reads n bytes (at most 1024) into the bit
    // buffer; bytes the stream did not have read as zero. Answers whether all
    // n bytes were read.
    bool LoadBits(std::uint32_t n);
    // The next n bits (1 <= n <= 32) as an unsigned value, first bit most
    // significant. Bits beyond the buffer read as zero.
    std::uint32_t ReadBits(int n);
    // Clamps value to lo..hi and writes q = floor(r x (2^n - 1) + 0.5), r the
    // clamped ratio, with WriteBits(q, n); q never exceeds 2^n - 1.
    void WriteQuantized(float value, float lo, float hi, int n);
    // lo + (hi - lo) x q / (2^n - 1) for the n-bit q read from the group.
    float ReadQuantized(float lo, float hi, int n);

    // ---- compressed blocks (defined with the compression code) ----

    // Applies CutAndRewind to source and writes its content into this stream
    // as one compressed block.
    bool WriteCompressed(Stream& source);
    // Reads one compressed block from source; its expansion becomes this
    // stream's whole content (what it held before is replaced), positioned at
    // its start. False when the block was damaged or cut short.
    bool ReadCompressed(Stream& source);

    // The coders of a compressed block one stage at a time. The encoders take
    // the source's bytes from its position to its end and append their code
    // to this stream. The decoders take n bytes from the source's position (0:
    // all it has left; never more than it has) and append what they decode,
    // at most kMaxExpandedBytes (platform/Compression.h).
    void RleEncodeFrom(Stream& source);
    // False for fewer than 2 bytes (nothing written), a marker count above 3,
    // or an expansion past the cap; true otherwise, also when the last code
    // was cut short (what came before it is written).
    bool RleDecodeFrom(Stream& source, std::uint32_t n);
    // Ends with the end code and the last bits flushed.
    void LzEncodeFrom(Stream& source);
    // True when the end code was reached; false on an invalid code, when the
    // bits ran out or on an expansion past the cap (what was decoded before
    // is written either way).
    bool LzDecodeFrom(Stream& source, std::uint32_t n);
    // The CRC-32 of the stream's bytes from its start up to, not including,
    // its last n bytes; leaves the position after those bytes
    // (platform/Crc32.h).
    std::uint32_t Crc32(std::uint32_t n);

protected:
    // Copy through a 32 KB work block: reserves receiver's position + n, then
    // moves min(32768, rest) bytes a piece. Stops early when the source runs
    // dry, writing only the bytes actually read.
    static void BaseCopy(Stream& source, Stream& receiver, std::uint32_t n);

    // Set by the constructor and by FlushBits: the next bit written clears the
    // bit buffer and starts at bit 0.
    bool newBitBlock_ = true;
    // The next bit to read or write in the bit buffer.
    std::int32_t bitPosition_ = 0;
    std::uint8_t bitBuffer_[kBitBufferBytes];
};
