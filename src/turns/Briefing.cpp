/*
 * Fills, loads and stores both sides' briefing texts and pictures. Read and Write handle the plain
 * record. ReadFromStoredScenario and WriteStoredScenario wrap them in the two layers of coding,
 * with a memory stream as the work block between one layer and the next. Decoding undoes LZ first
 * and run lengths second; encoding goes the other way round.
 */
#include "turns/Briefing.h"

#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Stream.h"
#include "platform/StringTable.h"
#include "turns/ScenarioPicture.h"

Briefing::Briefing() {
    if (gEnvironment == nullptr) return;
    const StringTable& strings = gEnvironment->Strings();
    for (auto& side : texts) {
        for (int i = 0; i < kTextCount; ++i) side[i] = strings.Lookup("mission_briefing_defaults", i);
    }
}

bool Briefing::Read(Stream& stream) {
    // Everything is read into locals first, so a failure as late as the last picture returns
    // before a member has been touched.
    std::array<std::array<std::string, kTextCount>, 2> readTexts;
    for (auto& side : readTexts) {
        for (std::string& text : side) {
            if (!stream.ReadString(text)) return false;
        }
    }
    std::array<std::array<std::unique_ptr<Image>, kPictureCount>, 2> readPictures;
    for (auto& side : readPictures) {
        for (std::unique_ptr<Image>& picture : side) {
            if (!ReadScenarioPicture(stream, picture)) return false;
        }
    }
    texts = std::move(readTexts);
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < kPictureCount; ++i) {
            // A null here is a picture of byte count 0. Skipping it keeps the picture already in
            // the slot, so reading over a used briefing does not clear its old pictures.
            if (readPictures[side][i]) pictures[side][i] = std::move(readPictures[side][i]);
        }
    }
    return true;
}

void Briefing::Write(Stream& stream) const {
    for (const auto& side : texts) {
        for (const std::string& text : side) stream.WriteString(text);
    }
    for (const auto& side : pictures) {
        for (const std::unique_ptr<Image>& picture : side) WriteScenarioPicture(stream, picture.get());
    }
}

namespace {
// The work blocks start at 16 KB and grow up to the expansion cap.
constexpr std::uint32_t kWorkBytes = 16 * 1024;
}  // namespace

bool Briefing::ReadFromStoredScenario(Stream& stored) {
    stored.Seek(0, 0);
    MemoryStream runs(kWorkBytes);
    const bool lzIntact = runs.LzDecodeFrom(stored, 0);
    // Done before the result is tested, so that the stream stands at the block's end after a
    // damaged block too.
    stored.Seek(0, 2);
    if (!lzIntact) return false;
    runs.CutAndRewind();
    MemoryStream records(kWorkBytes);
    if (!records.RleDecodeFrom(runs, 0)) return false;
    records.CutAndRewind();
    // Only the briefing is taken; the records behind it stay unread in the work block.
    return Read(records);
}

void Briefing::WriteStoredScenario(Stream& stored, Stream* following) const {
    MemoryStream records(kWorkBytes);
    Write(records);
    if (following != nullptr) {
        // The whole of the following stream is copied, wherever it stood, and its position is
        // moved by this.
        following->Seek(0, 0);
        records.CopyFrom(*following, following->Size());
    }
    // Writing left the position at the end; the encoder has to start from the first byte.
    records.Seek(0, 0);
    MemoryStream runs(kWorkBytes);
    runs.RleEncodeFrom(records);
    runs.Seek(0, 0);
    stored.LzEncodeFrom(runs);
}
