// Memory streams when storage runs out: the allocator is replaced by one that
// refuses chosen requests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/FileServices.h"
#include "platform/MemoryStream.h"
#include "support/TempBaseFolder.h"

namespace {

// Requests of at least gRefuseFrom bytes fail while gRefusals is above 0
// (negative: always).
std::size_t gRefuseFrom = 0;
int gRefusals = 0;

void* Refusing(std::size_t bytes) {
    if (bytes >= gRefuseFrom && gRefusals != 0) {
        if (gRefusals > 0) --gRefusals;
        return nullptr;
    }
    return std::malloc(bytes);
}

class MemoryStreamStorageTest : public ::testing::Test {
protected:
    MemoryStreamStorageTest() {
        gFileServices.SetBaseFolder(FilePath(base.ProgramPath(), true));
        SetMemoryStreamAllocator(Refusing);
    }
    ~MemoryStreamStorageTest() override {
        SetMemoryStreamAllocator(nullptr);
        ResetFileServices();
    }

    void Refuse(std::size_t from, int times) {
        gRefuseFrom = from;
        gRefusals = times;
    }

    std::string Text(MemoryStream& stream) {
        return std::string(reinterpret_cast<const char*>(stream.Data()), stream.Size());
    }

    TempBaseFolder base;
};

}  // namespace

TEST_F(MemoryStreamStorageTest, GrowthThatDoesNotFitBesideTheOldBufferGoesThroughATempFile) {
    MemoryStream stream(16);
    const std::string head = "0123456789abcdef";
    stream.Write(head.data(), 16);
    Refuse(17, 1);  // only the first request for the larger buffer fails
    const std::string tail(100, 'x');
    EXPECT_EQ(stream.Write(tail.data(), 100), 100u);
    EXPECT_EQ(Text(stream), head + tail);
    EXPECT_TRUE(std::filesystem::is_empty(base.HostPath()));  // the parking file is gone
}

TEST_F(MemoryStreamStorageTest, WithoutATempFileTheOldBufferStaysAndOnlyWhatFitsIsWritten) {
    gFileServices.SetBaseFolder(FilePath(base.ProgramPath() + "\\missing", true));
    MemoryStream stream(16);
    stream.Write("abcdefghij", 10);
    Refuse(17, -1);
    EXPECT_EQ(stream.Write("0123456789", 10), 6u);
    EXPECT_EQ(Text(stream), "abcdefghij012345");
    EXPECT_EQ(stream.Capacity(), 16u);
}

TEST_F(MemoryStreamStorageTest, StorageLostAfterParkingLeavesAnEmptyStream) {
    MemoryStream stream(16);
    stream.Write("abcdefghij", 10);
    Refuse(17, -1);  // the new buffer never comes
    stream.Seek(10, 0);
    EXPECT_EQ(stream.Write("0123456789", 10), 0u);
    EXPECT_EQ(stream.Data(), nullptr);
    EXPECT_EQ(stream.Capacity(), 0u);
    EXPECT_EQ(stream.Size(), 0u);
    char byte;
    EXPECT_EQ(stream.Read(&byte, 1), 0u);
    EXPECT_EQ(stream.Write("z", 1), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(base.HostPath()));
}

TEST_F(MemoryStreamStorageTest, StreamCreatedWithoutStorageTransfersNothing) {
    Refuse(0, 1);
    MemoryStream stream(64);
    EXPECT_EQ(stream.Capacity(), 0u);
    EXPECT_EQ(stream.Write("abc", 3), 0u);
    EXPECT_EQ(stream.Seek(5, 0), 0u);
    EXPECT_EQ(stream.Remaining(), 0u);
}

TEST_F(MemoryStreamStorageTest, OpenRoomThatCannotBeAllocatedAnswersNull) {
    MemoryStream stream(16);
    stream.Write("abcdefghij", 10);
    gFileServices.SetBaseFolder(FilePath(base.ProgramPath() + "\\missing", true));
    Refuse(17, -1);
    EXPECT_EQ(stream.OpenRoom(1000, true), nullptr);
    EXPECT_EQ(Text(stream), "abcdefghij");  // the data before the position is kept
    EXPECT_EQ(stream.OpenRoom(1000, false), nullptr);
    EXPECT_LE(stream.Size(), stream.Capacity());
}
