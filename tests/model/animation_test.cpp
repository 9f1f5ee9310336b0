// Animations as ".ani" resources hold them: hostile counts refused, and root
// motion taken from damaged rotation keys kept finite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "model/Animation.h"
#include "platform/MemoryStream.h"

namespace {

struct Key {
    std::uint32_t time;
    float w, x, y, z;
};

// One root track without position keys and with the given rotation keys.
void WriteAnimation(MemoryStream& stream, const std::vector<Key>& rotations, std::uint32_t trackCount = 1) {
    stream.WriteU32(1000);
    for (int i = 0; i < 7; ++i) stream.WriteFloat(0.0f);
    stream.WriteU32(trackCount);
    stream.WriteString("bip01");
    stream.WriteString("");
    stream.WriteU32(0);
    stream.WriteU32(0);
    stream.WriteU32(static_cast<std::uint32_t>(rotations.size()));
    for (const Key& key : rotations) {
        stream.WriteU32(key.time);
        stream.WriteFloat(key.w);
        stream.WriteFloat(key.x);
        stream.WriteFloat(key.y);
        stream.WriteFloat(key.z);
    }
    stream.Seek(0, 0);
}

TEST(AnimationRead, CountsBeyondTheFileLeaveTheAnimationEmpty) {
    for (std::uint32_t trackCount : {2u, 0x10000000u}) {
        MemoryStream stream(256);
        WriteAnimation(stream, {{0, 1, 0, 0, 0}}, trackCount);
        Animation animation;
        EXPECT_FALSE(animation.Read(stream)) << trackCount;
        EXPECT_TRUE(animation.Tracks().empty());
        EXPECT_EQ(animation.LengthMs(), 1u);
    }
}

TEST(AnimationRootMotion, AZeroOrNaNLastRotationKeyLeavesEverythingFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Key& last : {Key{100, 0, 0, 0, 0}, Key{100, nan, 0, 0, 0}}) {
        MemoryStream stream(256);
        WriteAnimation(stream, {{0, 1, 0, 0, 0}, {50, 1, 0, 0, 0}, last});
        Animation animation;
        ASSERT_TRUE(animation.Read(stream));
        animation.ExtractRootMotion(0, 1, false, false, false, true);
        SCOPED_TRACE(last.w);
        EXPECT_TRUE(std::isfinite(animation.RootAngle()));
        EXPECT_TRUE(std::isfinite(animation.RootAxis().x) && std::isfinite(animation.RootAxis().y) &&
                    std::isfinite(animation.RootAxis().z));
        // The keys before the damaged one keep their rotation.
        const RotationKey& middle = animation.Tracks()[0].rotationKeys[1];
        EXPECT_TRUE(std::isfinite(middle.w) && std::isfinite(middle.x) && std::isfinite(middle.y) &&
                    std::isfinite(middle.z));
    }
}

}  // namespace
