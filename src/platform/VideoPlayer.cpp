#include "platform/VideoPlayer.h"

#include <algorithm>
#include <string>

#include "os/OsMovie.h"
#include "platform/Environment.h"
#include "platform/PreciseClock.h"

namespace {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

OsScreenRect VideoPlayer::DestinationRect(std::int32_t screenWidth, std::int32_t screenHeight, std::int32_t w,
                                          std::int32_t h) {
    OsScreenRect rect;
    rect.left = std::max<std::int32_t>(0, (screenWidth - w) / 2);
    rect.right = rect.left + w;
    rect.bottom = screenHeight - 1 - std::max<std::int32_t>(0, (screenHeight - h) / 2);
    rect.top = rect.bottom - h;
    return rect;
}

VideoPlayer::VideoPlayer(std::string_view movieName, bool countsAsMovie) : countsAsMovie_(countsAsMovie) {
    Environment* environment = gEnvironment;
    if (environment == nullptr) return;
    FilePath file;
    if (!environment->Resources().LooseFilePath(movieName, file)) return;
    // A member of an archive has the archive as its file: not playable.
    if (!SameNameIgnoringCase(file.FileName(true), movieName)) return;
    FilePath full;
    environment->ResolvePath(file, full);
    std::string error;
    movie_ = OsMovie::Open(full.path, error);
    if (!movie_) return;

    destination_ = DestinationRect(environment->ScreenWidth(), environment->ScreenHeight(), movie_->Width(),
                                   movie_->Height());
    stopMs_ = movie_->StopMs();
    StartSound();
    startMs_ = gPreciseClock.NowMs();
    running_ = true;
    if (countsAsMovie_) {
        environment_ = environment;
        environment_->SetMovieCount(environment_->MovieCount() + 1);
        counted_ = true;
    }
}

VideoPlayer::~VideoPlayer() {
    if (soundDevice_ != nullptr && soundBuffer_ != kNoSoundBuffer) {
        soundDevice_->Stop(soundBuffer_);
        soundDevice_->ReleaseBuffer(soundBuffer_);
    }
    if (counted_ && environment_ != nullptr && environment_ == gEnvironment) {
        environment_->SetMovieCount(environment_->MovieCount() - 1);
    }
}

void VideoPlayer::StartSound() {
    const std::vector<std::int16_t>& samples = movie_->Audio();
    if (samples.empty()) return;
    SoundManager& sound = gEnvironment->Sound();
    if (!sound.HasDevice() || !sound.Enabled()) return;
    OsSoundDevice* device = sound.Device();
    OsSoundBufferDesc desc;
    desc.channels = 2;
    desc.bytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    desc.volumeControl = true;
    const OsSoundBufferId id = device->CreateBuffer(desc);
    if (id == kNoSoundBuffer) return;
    if (!device->FillBuffer(id, samples.data(), desc.bytes)) {
        device->ReleaseBuffer(id);
        return;
    }
    device->Play(id, false);
    soundDevice_ = device;
    soundBuffer_ = id;
}

bool VideoPlayer::IsFinished() {
    if (skipRequested || !running_) return true;
    const std::uint32_t elapsed = gPreciseClock.NowMs() - startMs_;
    switch (movie_->Advance(elapsed)) {
        case OsMovie::Step::kFailed:
            running_ = false;
            return true;
        case OsMovie::Step::kNewPicture:
            ShowPicture(movie_->Picture(), movie_->Width(), movie_->Height());
            break;
        case OsMovie::Step::kEnded:
            if (elapsed >= movie_->EndMs()) return true;
            break;
        case OsMovie::Step::kNoNewPicture:
            break;
    }
    return stopMs_ != 0 && elapsed + kEndMarginMs >= stopMs_;
}

void VideoPlayer::ShowPicture(const std::uint8_t* rgb, int width, int height) {
    if (gEnvironment == nullptr) return;
    screen_.Show(gEnvironment->Window(), rgb, width, height, destination_, gEnvironment->ScreenWidth(),
                 gEnvironment->ScreenHeight());
}
