/*
 * Stores an optional picture as a length-prefixed BMP, encoding it in memory first because the
 * size precedes the bytes.
 */
#include "turns/ScenarioPicture.h"

#include "gfx/BmpWriter.h"
#include "platform/MemoryStream.h"
#include "platform/Stream.h"

void WriteScenarioPicture(Stream& stream, const Image* picture) {
    MemoryStream bmp;
    // A picture that fails to encode is stored like a missing one, so the record stays readable.
    if (picture == nullptr || !WriteImageBmp(bmp, *picture)) {
        stream.WriteU32(0);
        return;
    }
    stream.WriteBlock(bmp);
}

bool ReadScenarioPicture(Stream& stream, std::unique_ptr<Image>& picture) {
    std::uint32_t size = 0;
    if (!stream.ReadU32(size) || size > stream.Remaining()) return false;
    if (size == 0) {
        picture.reset();
        return true;
    }
    MemoryStream block(stream, size);
    if (block.Size() != size) return false;
    picture = Image::FromStream(block, 0, Image::kNoRectangleTexture);
    return true;
}
