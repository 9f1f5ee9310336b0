#include "platform/BufferedFileStream.h"
#include "platform/FileStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "os/OsFiles.h"
#include "platform/FileServices.h"
#include "platform/MemoryStream.h"
#include "support/TempBaseFolder.h"

namespace {

std::string Pattern(std::uint32_t n, char seed = 0) {
    std::string bytes(n, '\0');
    for (std::uint32_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(seed + i * 13 + (i >> 8));
    return bytes;
}

class FileStreamTest : public ::testing::Test {
protected:
    FileStreamTest() : files(FilePath(base.ProgramPath(), true)) {}

    std::unique_ptr<BufferedFileStream> Buffered(const std::string& name, bool create) {
        Stream* stream = create ? files.CreateNewFile(FilePath(name), true)
                                : files.OpenExistingFile(FilePath(name), true);
        return std::unique_ptr<BufferedFileStream>(static_cast<BufferedFileStream*>(stream));
    }
    std::unique_ptr<FileStream> Plain(const std::string& name, bool create) {
        Stream* stream = create ? files.CreateNewFile(FilePath(name), false)
                                : files.OpenExistingFile(FilePath(name), false);
        return std::unique_ptr<FileStream>(static_cast<FileStream*>(stream));
    }
    std::uintmax_t OnDisk(const std::string& name) { return std::filesystem::file_size(base.Host(name)); }

    TempBaseFolder base;
    FileServices files;
};

}  // namespace

TEST_F(FileStreamTest, PlainStreamWritesReadsSeeksAndTruncates) {
    auto stream = Plain("plain.bin", true);
    ASSERT_NE(stream, nullptr);
    const std::string data = Pattern(100);
    EXPECT_EQ(stream->Write(data.data(), 100), 100u);
    EXPECT_EQ(stream->Size(), 100u);
    EXPECT_EQ(stream->Seek(-10, 2), 90u);
    EXPECT_EQ(stream->Remaining(), 10u);
    EXPECT_EQ(stream->Seek(-200, 1), 90u);  // refused: the position stays
    EXPECT_EQ(stream->Seek(40, 7), 40u);    // other origins count as the start
    stream->Truncate();
    EXPECT_EQ(stream->Size(), 40u);
    EXPECT_EQ(stream->Seek(0, 0), 0u);
    char back[40];
    EXPECT_EQ(stream->Read(back, 100), 40u);
    EXPECT_EQ(std::string(back, 40), data.substr(0, 40));
    stream->Seek(50, 0);
    stream->CutAndRewind();  // at 50 of 40: cut there (the file grows to 50)
    EXPECT_EQ(stream->Position(), 0u);
}

TEST_F(FileStreamTest, FileIntoMemoryAndBack) {
    base.WriteFile("source.bin", Pattern(70000));
    auto source = Plain("source.bin", false);
    source->Seek(1000, 0);
    MemoryStream memory;
    memory.WriteString("head", false);
    memory.CopyFrom(*source, 50000);
    EXPECT_EQ(memory.Size(), 50004u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(memory.Data()) + 4, 50000), Pattern(70000).substr(1000, 50000));
    // Asking for more than the file holds takes only what is there.
    MemoryStream rest;
    rest.CopyFrom(*source, 0x7FFFFFFF);
    EXPECT_EQ(rest.Size(), 70000u - 51000u);
    EXPECT_LT(rest.Capacity(), 1u << 20);

    auto target = Plain("copy.bin", true);
    memory.Seek(4, 0);
    target->CopyFrom(memory, 50000);
    target.reset();
    EXPECT_EQ(base.ReadFile("copy.bin"), Pattern(70000).substr(1000, 50000));

    // File to file through the 32 KB work block.
    source->Seek(0, 0);
    auto whole = Plain("whole.bin", true);
    source->CopyTo(*whole, 70000);
    whole.reset();
    EXPECT_EQ(base.ReadFile("whole.bin"), Pattern(70000));

    // A memory stream filled from a handle.
    source->Seek(69990, 0);
    MemoryStream fromHandle(source->Handle(), 100);
    EXPECT_EQ(fromHandle.Size(), 10u);
}

TEST_F(FileStreamTest, BufferedWriteOf4095StaysAnd4096GoesStraightAfterIt) {
    auto stream = Buffered("out.bin", true);
    ASSERT_NE(stream, nullptr);
    const std::string small = Pattern(4095, 1);
    const std::string large = Pattern(4096, 2);
    EXPECT_EQ(stream->Write(small.data(), 4095), 4095u);
    EXPECT_EQ(OnDisk("out.bin"), 0u);
    EXPECT_EQ(stream->BufferedBytes(), 4095u);
    EXPECT_EQ(stream->Write(large.data(), 4096), 4096u);
    EXPECT_EQ(OnDisk("out.bin"), 8191u);
    EXPECT_EQ(stream->BufferedBytes(), 0u);
    EXPECT_EQ(base.ReadFile("out.bin"), small + large);
}

TEST_F(FileStreamTest, BufferedSmallWritesReachTheFileInFullBuffers) {
    auto stream = Buffered("out.bin", true);
    const std::string data = Pattern(40000, 3);
    for (std::uint32_t at = 0; at < data.size(); at += 1000) stream->Write(data.data() + at, 1000);
    EXPECT_EQ(OnDisk("out.bin"), 32768u);  // two full buffers
    EXPECT_EQ(stream->Size(), 40000u);     // a size query flushes
    EXPECT_EQ(OnDisk("out.bin"), 40000u);
    stream->Write(data.data(), 10);
    stream.reset();  // destruction flushes
    EXPECT_EQ(base.ReadFile("out.bin"), data + data.substr(0, 10));
}

TEST_F(FileStreamTest, BufferedSeekFlushesAndTruncates) {
    auto stream = Buffered("out.bin", true);
    const std::string data = Pattern(300, 4);
    stream->Write(data.data(), 300);
    EXPECT_EQ(stream->Seek(100, 0), 100u);
    EXPECT_EQ(OnDisk("out.bin"), 300u);
    stream->Write("XY", 2);
    stream->Truncate();
    EXPECT_EQ(OnDisk("out.bin"), 102u);
    stream.reset();
    EXPECT_EQ(base.ReadFile("out.bin"), data.substr(0, 100) + "XY");
}

TEST_F(FileStreamTest, BufferedReadsAheadAndServesFromTheBuffer) {
    const std::string data = Pattern(50000, 5);
    base.WriteFile("in.bin", data);
    auto stream = Buffered("in.bin", false);
    ASSERT_NE(stream, nullptr);
    std::string got(100, '\0');
    EXPECT_EQ(stream->Read(got.data(), 100), 100u);
    EXPECT_EQ(got, data.substr(0, 100));
    const std::int64_t filePosition = OsSeekFile(stream->Handle(), 0, 1);
    EXPECT_EQ(filePosition, 16384);  // one buffer read ahead
    EXPECT_EQ(stream->Position(), 100u);

    // Relative seeks inside the read-ahead bytes leave the file alone.
    EXPECT_EQ(stream->Seek(-60, 1), 40u);
    EXPECT_EQ(stream->Seek(1000, 1), 1040u);
    EXPECT_EQ(OsSeekFile(stream->Handle(), 0, 1), filePosition);
    EXPECT_EQ(stream->Read(got.data(), 100), 100u);
    EXPECT_EQ(got, data.substr(1040, 100));
    EXPECT_EQ(stream->Remaining(), 50000u - 1140u);

    // Backwards out of the buffer and forwards past it.
    EXPECT_EQ(stream->Seek(-1100, 1), 40u);
    EXPECT_EQ(stream->Read(got.data(), 100), 100u);
    EXPECT_EQ(got, data.substr(40, 100));
    EXPECT_EQ(stream->Seek(20000, 1), 20140u);
    EXPECT_EQ(stream->Read(got.data(), 100), 100u);
    EXPECT_EQ(got, data.substr(20140, 100));
    EXPECT_EQ(stream->Seek(-10, 2), 49990u);
    EXPECT_EQ(stream->Read(got.data(), 100), 10u);

    // A request of 4096 or more goes straight to the file.
    stream->Seek(0, 0);
    std::string big(5000, '\0');
    EXPECT_EQ(stream->Read(big.data(), 5000), 5000u);
    EXPECT_EQ(stream->BufferedBytes(), 0u);
    EXPECT_EQ(big, data.substr(0, 5000));
}

TEST_F(FileStreamTest, BufferedReadsWholeFileInMixedPieces) {
    const std::string data = Pattern(100000, 6);
    base.WriteFile("in.bin", data);
    auto stream = Buffered("in.bin", false);
    std::string back;
    std::uint32_t piece = 1;
    char work[9000];
    for (;;) {
        std::uint32_t got = stream->Read(work, piece);
        back.append(work, got);
        if (got < piece) break;
        piece = piece * 7 % 8999 + 1;
    }
    EXPECT_EQ(back, data);
}

TEST_F(FileStreamTest, BufferedCopyIntoMemoryKeepsReadAheadBytes) {
    const std::string data = Pattern(30000, 7);
    base.WriteFile("in.bin", data);
    auto stream = Buffered("in.bin", false);
    char head[10];
    stream->Read(head, 10);
    MemoryStream memory;
    memory.CopyFrom(*stream, 20000);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(memory.Data()), memory.Size()), data.substr(10, 20000));
}

TEST_F(FileStreamTest, WritingAfterReadingWithoutASeekLandsAtTheLogicalPosition) {
    base.WriteFile("mixed.bin", Pattern(1000, 8));
    auto stream = Buffered("mixed.bin", false);
    char head[10];
    stream->Read(head, 10);
    stream->Write("ABCD", 4);
    stream.reset();
    const std::string expected = Pattern(1000, 8).replace(10, 4, "ABCD");
    EXPECT_EQ(base.ReadFile("mixed.bin"), expected);
}

TEST_F(FileStreamTest, BufferedWriteErrorsAreReported) {
    FileHandle full = OsOpenFile("\\dev\\full", false);
    if (full == kInvalidFileHandle) GTEST_SKIP() << "no device that is always full";
    BufferedFileStream stream(FilePath(), full, false);
    const std::string data = Pattern(100);
    EXPECT_EQ(stream.Write(data.data(), 100), 100u);  // still in the buffer
    EXPECT_FALSE(stream.Flush());
    EXPECT_TRUE(stream.WriteFailed());
    EXPECT_EQ(stream.Write(data.data(), 10), 0u);  // every later write says so
    const std::string big = Pattern(5000);
    EXPECT_EQ(stream.Write(big.data(), 5000), 0u);

    FileHandle other = OsOpenFile("\\dev\\full", false);
    BufferedFileStream direct(FilePath(), other, false);
    EXPECT_EQ(direct.Write(big.data(), 5000), 0u);
}

TEST_F(FileStreamTest, DeleteOnCloseRemovesTheFile) {
    {
        std::unique_ptr<Stream> stream(files.CreateStreamFile(FilePath("scratch.bin"), false, true));
        ASSERT_NE(stream, nullptr);
        stream->Write("x", 1);
        EXPECT_TRUE(std::filesystem::exists(base.Host("scratch.bin")));
    }
    EXPECT_FALSE(std::filesystem::exists(base.Host("scratch.bin")));
    {
        std::unique_ptr<Stream> stream(files.CreateStreamFile(FilePath("scratch2.bin"), true, true));
        stream->Write("y", 1);
    }
    EXPECT_FALSE(std::filesystem::exists(base.Host("scratch2.bin")));
}

TEST_F(FileStreamTest, StreamOverABareHandleLeavesItOpen) {
    base.WriteFile("bare.bin", "0123456789");
    FileHandle handle = OsOpenFile(base.ProgramPath() + "\\bare.bin", false);
    ASSERT_NE(handle, kInvalidFileHandle);
    {
        FileStream stream(handle);
        EXPECT_EQ(stream.Size(), 10u);
        char two[2];
        EXPECT_EQ(stream.Read(two, 2), 2u);
    }
    char next[2];
    EXPECT_EQ(OsReadFile(handle, next, 2), 2u);  // still open, position kept
    EXPECT_EQ(std::string(next, 2), "23");
    OsCloseFile(handle);
    EXPECT_TRUE(std::filesystem::exists(base.Host("bare.bin")));
}
