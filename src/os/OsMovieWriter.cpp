#include "os/OsMovieWriter.h"

#include <vector>

#include "os/OsFiles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int kAudioRate = 44100;

}  // namespace

struct OsMovieWriter::State {
    ~State() {
        sws_freeContext(scaler);
        av_frame_free(&picture);
        av_frame_free(&sound);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format != nullptr) {
            if (format->pb != nullptr) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Sends frame (null: the end) to coder and writes every packet it gives.
    bool Encode(AVCodecContext* coder, AVStream* stream, AVFrame* frame) {
        if (avcodec_send_frame(coder, frame) < 0) return false;
        for (;;) {
            const int received = avcodec_receive_packet(coder, packet);
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
            if (received < 0) return false;
            av_packet_rescale_ts(packet, coder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(format, packet) < 0) return false;
        }
    }

    // Codes one whole sound frame from the first frameSize sample pairs held.
    bool EncodeSoundFrame(int frameSize) {
        if (av_frame_make_writable(sound) < 0) return false;
        float* left = reinterpret_cast<float*>(sound->data[0]);
        float* right = reinterpret_cast<float*>(sound->data[1]);
        for (int i = 0; i < frameSize; ++i) {
            left[i] = static_cast<float>(held[2 * i]) / 32768.0f;
            right[i] = static_cast<float>(held[2 * i + 1]) / 32768.0f;
        }
        held.erase(held.begin(), held.begin() + 2 * frameSize);
        sound->pts = soundPts;
        soundPts += frameSize;
        return Encode(audio, audioStream, sound);
    }

    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    std::int64_t picturePts = 0;
    std::int64_t soundPts = 0;
    std::vector<std::int16_t> held;  // sample pairs not yet coded
    int width = 0;
    int height = 0;
    bool failed = false;
    bool finished = false;
};

OsMovieWriter::OsMovieWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}

OsMovieWriter::~OsMovieWriter() = default;

std::unique_ptr<OsMovieWriter> OsMovieWriter::Create(const std::string& path, const Settings& settings,
                                                     std::string& error) {
    // The program keeps no log: the libraries' messages about damaged data
    // would only clutter the terminal.
    av_log_set_level(AV_LOG_QUIET);
    if (settings.width < 16 || settings.height < 16 || settings.width > 4096 || settings.height > 4096 ||
        settings.width % 2 != 0 || settings.height % 2 != 0 || settings.picturesPerSecond < 1 ||
        settings.picturesPerSecond > 60) {
        error = "picture size or rate out of range";
        return nullptr;
    }
    auto s = std::make_unique<State>();
    s->width = settings.width;
    s->height = settings.height;
    const std::string host = OsHostPath(path);
    if (avformat_alloc_output_context2(&s->format, nullptr, "asf", host.c_str()) < 0 || s->format == nullptr) {
        error = "the media libraries have no ASF writer";
        return nullptr;
    }
    const bool globalHeader = (s->format->oformat->flags & AVFMT_GLOBALHEADER) != 0;

    const AVCodec* videoCoder = avcodec_find_encoder(AV_CODEC_ID_WMV2);
    if (videoCoder == nullptr || (s->video = avcodec_alloc_context3(videoCoder)) == nullptr) {
        error = "no WMV2 coder";
        return nullptr;
    }
    s->video->width = settings.width;
    s->video->height = settings.height;
    s->video->time_base = AVRational{1, settings.picturesPerSecond};
    s->video->framerate = AVRational{settings.picturesPerSecond, 1};
    s->video->pix_fmt = AV_PIX_FMT_YUV420P;
    s->video->bit_rate = settings.videoBitRate;
    s->video->gop_size = settings.picturesPerSecond;
    if (globalHeader) s->video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    s->videoStream = avformat_new_stream(s->format, nullptr);
    if (s->videoStream == nullptr || avcodec_open2(s->video, videoCoder, nullptr) < 0 ||
        avcodec_parameters_from_context(s->videoStream->codecpar, s->video) < 0) {
        error = "cannot start the WMV2 coder";
        return nullptr;
    }
    s->videoStream->time_base = s->video->time_base;

    if (settings.withAudio) {
        const AVCodec* audioCoder = avcodec_find_encoder(AV_CODEC_ID_WMAV2);
        if (audioCoder == nullptr || (s->audio = avcodec_alloc_context3(audioCoder)) == nullptr) {
            error = "no WMA v2 coder";
            return nullptr;
        }
        s->audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        s->audio->sample_rate = kAudioRate;
        const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        if (av_channel_layout_copy(&s->audio->ch_layout, &stereo) < 0) {
            error = "out of memory";
            return nullptr;
        }
        s->audio->bit_rate = settings.audioBitRate;
        s->audio->time_base = AVRational{1, kAudioRate};
        if (globalHeader) s->audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        s->audioStream = avformat_new_stream(s->format, nullptr);
        if (s->audioStream == nullptr || avcodec_open2(s->audio, audioCoder, nullptr) < 0 ||
            avcodec_parameters_from_context(s->audioStream->codecpar, s->audio) < 0 || s->audio->frame_size <= 0) {
            error = "cannot start the WMA v2 coder";
            return nullptr;
        }
        s->audioStream->time_base = s->audio->time_base;
        s->sound = av_frame_alloc();
        if (s->sound == nullptr) {
            error = "out of memory";
            return nullptr;
        }
        s->sound->format = AV_SAMPLE_FMT_FLTP;
        s->sound->nb_samples = s->audio->frame_size;
        s->sound->sample_rate = kAudioRate;
        if (av_channel_layout_copy(&s->sound->ch_layout, &stereo) < 0 || av_frame_get_buffer(s->sound, 0) < 0) {
            error = "out of memory";
            return nullptr;
        }
    }

    s->picture = av_frame_alloc();
    s->packet = av_packet_alloc();
    if (s->picture == nullptr || s->packet == nullptr) {
        error = "out of memory";
        return nullptr;
    }
    s->picture->format = AV_PIX_FMT_YUV420P;
    s->picture->width = settings.width;
    s->picture->height = settings.height;
    if (av_frame_get_buffer(s->picture, 0) < 0) {
        error = "out of memory";
        return nullptr;
    }
    s->scaler = sws_getContext(settings.width, settings.height, AV_PIX_FMT_RGB24, settings.width, settings.height,
                               AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (s->scaler == nullptr) {
        error = "cannot convert the pictures";
        return nullptr;
    }
    if (avio_open(&s->format->pb, host.c_str(), AVIO_FLAG_WRITE) < 0) {
        error = "cannot create the movie file";
        return nullptr;
    }
    if (avformat_write_header(s->format, nullptr) < 0) {
        error = "cannot write the movie's header";
        return nullptr;
    }
    return std::unique_ptr<OsMovieWriter>(new OsMovieWriter(std::move(s)));
}

bool OsMovieWriter::AddPicture(const std::uint8_t* rgb) {
    State& s = *state_;
    if (s.failed || s.finished) return false;
    if (av_frame_make_writable(s.picture) < 0) return s.failed = true, false;
    const std::uint8_t* source[1] = {rgb};
    const int stride[1] = {s.width * 3};
    sws_scale(s.scaler, source, stride, 0, s.height, s.picture->data, s.picture->linesize);
    s.picture->pts = s.picturePts++;
    if (!s.Encode(s.video, s.videoStream, s.picture)) s.failed = true;
    return !s.failed;
}

bool OsMovieWriter::AddAudio(const std::int16_t* samples, std::size_t frames) {
    State& s = *state_;
    if (s.failed || s.finished || s.audio == nullptr) return false;
    s.held.insert(s.held.end(), samples, samples + 2 * frames);
    const int frameSize = s.audio->frame_size;
    while (s.held.size() >= static_cast<std::size_t>(2 * frameSize)) {
        if (!s.EncodeSoundFrame(frameSize)) return s.failed = true, false;
    }
    return true;
}

bool OsMovieWriter::Finish() {
    State& s = *state_;
    if (s.finished) return !s.failed;
    s.finished = true;
    if (s.failed) return false;
    if (s.audio != nullptr) {
        // The last sound frame is filled up with silence.
        const int frameSize = s.audio->frame_size;
        if (!s.held.empty()) {
            s.held.resize(static_cast<std::size_t>(2 * frameSize), 0);
            if (!s.EncodeSoundFrame(frameSize)) s.failed = true;
        }
        if (!s.failed && !s.Encode(s.audio, s.audioStream, nullptr)) s.failed = true;
    }
    if (!s.failed && !s.Encode(s.video, s.videoStream, nullptr)) s.failed = true;
    if (av_write_trailer(s.format) < 0) s.failed = true;
    if (avio_closep(&s.format->pb) < 0) s.failed = true;
    return !s.failed;
}
