#include "os/OsMovie.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "os/OsFiles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

// Bytes beyond the picture that the scaler's wide stores may touch.
constexpr std::size_t kPicturePadding = 64;

// The container the movie is written in. Only it is probed, and only plain
// files are opened, so a file that names other files or addresses (play
// lists, references) is refused instead of followed.
AVFormatContext* OpenInput(const std::string& hostPath, std::string& error) {
    const AVInputFormat* asf = av_find_input_format("asf");
    if (asf == nullptr) {
        error = "the media libraries have no ASF reader";
        return nullptr;
    }
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* format = nullptr;
    const int opened = avformat_open_input(&format, hostPath.c_str(), asf, &options);
    av_dict_free(&options);
    if (opened < 0) {
        error = "cannot open the movie file";
        return nullptr;
    }
    if (avformat_find_stream_info(format, nullptr) < 0) {
        error = "the movie file is damaged";
        avformat_close_input(&format);
        return nullptr;
    }
    return format;
}

// A decoder opened on stream `index` of format.
AVCodecContext* OpenDecoder(AVFormatContext* format, int index) {
    const AVCodecParameters* parameters = format->streams[index]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (codec == nullptr) return nullptr;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (context == nullptr) return nullptr;
    if (avcodec_parameters_to_context(context, parameters) < 0 || avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    return context;
}

enum class PacketResult { kSent, kEnd, kError };

// Reads on to the next packet of `stream` and sends it to decoder; at the end
// of the file the decoder is told so and kEnd answered.
PacketResult SendNextPacket(AVFormatContext* format, AVCodecContext* decoder, int stream, AVPacket* packet) {
    for (;;) {
        const int read = av_read_frame(format, packet);
        if (read == AVERROR_EOF) {
            return avcodec_send_packet(decoder, nullptr) >= 0 ? PacketResult::kEnd : PacketResult::kError;
        }
        if (read < 0) return PacketResult::kError;
        if (packet->stream_index != stream) {
            av_packet_unref(packet);
            continue;
        }
        const int sent = avcodec_send_packet(decoder, packet);
        av_packet_unref(packet);
        return sent >= 0 ? PacketResult::kSent : PacketResult::kError;
    }
}

std::uint32_t ClampMs(std::int64_t ms) {
    if (ms < 0) return 0;
    if (ms > std::numeric_limits<std::uint32_t>::max()) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(ms);
}

// The whole sound track of the file as 16-bit stereo at 44,100 Hz; false
// (and out emptied) when there is none or it cannot be decoded. Read through
// its own opening of the file, so that the pictures stream from the start.
class AudioTrackDecoder {
public:
    ~AudioTrackDecoder() {
        swr_free(&resampler_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&decoder_);
        avformat_close_input(&format_);
    }

    bool Decode(const std::string& hostPath, std::vector<std::int16_t>& out) {
        out.clear();
        if (!DecodeAll(hostPath, out)) {
            out.clear();
            return false;
        }
        return true;
    }

private:
    bool DecodeAll(const std::string& hostPath, std::vector<std::int16_t>& out) {
        std::string error;
        format_ = OpenInput(hostPath, error);
        if (format_ == nullptr) return false;
        stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (stream_ < 0) return false;
        decoder_ = OpenDecoder(format_, stream_);
        if (decoder_ == nullptr || decoder_->sample_rate <= 0 || decoder_->ch_layout.nb_channels <= 0) return false;
        AVChannelLayout inLayout;
        if (decoder_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
            av_channel_layout_default(&inLayout, decoder_->ch_layout.nb_channels);
        } else if (av_channel_layout_copy(&inLayout, &decoder_->ch_layout) < 0) {
            return false;
        }
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        const int made = swr_alloc_set_opts2(&resampler_, &stereo, AV_SAMPLE_FMT_S16, OsMovie::kAudioRate,
                                             &inLayout, decoder_->sample_fmt, decoder_->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&inLayout);
        if (made < 0 || swr_init(resampler_) < 0) return false;
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        if (packet_ == nullptr || frame_ == nullptr) return false;

        for (;;) {
            const PacketResult sent = SendNextPacket(format_, decoder_, stream_, packet_);
            if (sent == PacketResult::kEnd) break;
            if (sent == PacketResult::kError || !ReceiveFrames(out)) return false;
            if (Full(out)) return true;
        }
        if (!ReceiveFrames(out)) return false;
        return Convert(nullptr, 0, out);
    }

    static bool Full(const std::vector<std::int16_t>& out) {
        return out.size() * sizeof(std::int16_t) >= OsMovie::kMaxAudioBytes;
    }

    bool ReceiveFrames(std::vector<std::int16_t>& out) {
        for (;;) {
            const int received = avcodec_receive_frame(decoder_, frame_);
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
            if (received < 0) return false;
            const bool converted =
                Convert(const_cast<const std::uint8_t**>(frame_->extended_data), frame_->nb_samples, out);
            av_frame_unref(frame_);
            if (!converted) return false;
        }
    }

    // Appends what the resampler gives for n input samples (null: the rest it
    // holds), up to the cap.
    bool Convert(const std::uint8_t** in, int n, std::vector<std::int16_t>& out) {
        if (Full(out)) return true;
        const int room = swr_get_out_samples(resampler_, n);
        if (room < 0) return false;
        if (room == 0) return true;
        const std::size_t used = out.size();
        const std::size_t capFrames = (OsMovie::kMaxAudioBytes / sizeof(std::int16_t) - used) / 2;
        out.resize(used + static_cast<std::size_t>(room) * 2);
        std::uint8_t* target = reinterpret_cast<std::uint8_t*>(out.data() + used);
        const int produced = swr_convert(resampler_, &target, room, in, n);
        if (produced < 0) return false;
        const std::size_t kept = std::min(static_cast<std::size_t>(produced), capFrames);
        out.resize(used + kept * 2);
        return true;
    }

    AVFormatContext* format_ = nullptr;
    AVCodecContext* decoder_ = nullptr;
    SwrContext* resampler_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    int stream_ = -1;
};

}  // namespace

struct OsMovie::State {
    ~State() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    }

    // 1 a frame was decoded into `frame`, 0 no frame follows, -1 an error.
    int ReceiveNext() {
        if (drained) return 0;
        for (;;) {
            const int received = avcodec_receive_frame(decoder, frame);
            if (received == 0) return 1;
            if (received == AVERROR_EOF) {
                drained = true;
                return 0;
            }
            if (received != AVERROR(EAGAIN) || inputEnded) return -1;
            if (!SendNextPacket()) return -1;
        }
    }

    bool SendNextPacket() {
        const PacketResult sent = ::SendNextPacket(format, decoder, stream, packet);
        if (sent == PacketResult::kEnd) inputEnded = true;
        return sent != PacketResult::kError;
    }

    // The time of the decoded frame, from the stream's start.
    std::uint32_t FrameMs() const {
        const std::int64_t ts = frame->best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE) return shownAny ? lastMs + frameMs : 0;
        const std::int64_t start = format->streams[stream]->start_time;
        const std::int64_t from = start == AV_NOPTS_VALUE ? ts : ts - start;
        return ClampMs(av_rescale_q(from, format->streams[stream]->time_base, AVRational{1, 1000}));
    }

    bool ConvertFrame() {
        if (frame->width != width || frame->height != height) return false;
        scaler = sws_getCachedContext(scaler, width, height, static_cast<AVPixelFormat>(frame->format), width, height,
                                      AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (scaler == nullptr) return false;
        std::uint8_t* target[1] = {picture.data()};
        const int stride[1] = {width * 3};
        return sws_scale(scaler, frame->data, frame->linesize, 0, height, target, stride) == height;
    }

    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    int width = 0;
    int height = 0;
    std::uint32_t stopMs = 0;
    std::uint32_t frameMs = 40;  // one picture's time when the file gives none
    std::uint32_t lastMs = 0;    // the time of the picture shown
    bool pending = false;        // `frame` holds a picture not yet due
    bool shownAny = false;
    bool inputEnded = false;
    bool drained = false;
    bool ended = false;
    bool failed = false;
    std::vector<std::uint8_t> picture;
    std::vector<std::int16_t> audio;
};

OsMovie::OsMovie(std::unique_ptr<State> state) : state_(std::move(state)) {}
OsMovie::~OsMovie() = default;

std::unique_ptr<OsMovie> OsMovie::Open(const std::string& path, std::string& error) {
    // The program keeps no log: the libraries' messages about damaged data
    // would only clutter the terminal.
    av_log_set_level(AV_LOG_QUIET);
    const std::string host = OsHostPath(path);
    auto state = std::make_unique<State>();
    state->format = OpenInput(host, error);
    if (state->format == nullptr) return nullptr;
    state->stream = av_find_best_stream(state->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (state->stream < 0) {
        error = "the movie has no pictures";
        return nullptr;
    }
    state->decoder = OpenDecoder(state->format, state->stream);
    if (state->decoder == nullptr) {
        error = "no decoder for the movie's pictures";
        return nullptr;
    }
    state->width = state->decoder->width;
    state->height = state->decoder->height;
    if (state->width <= 0 || state->height <= 0 || state->width > kMaxSide || state->height > kMaxSide) {
        error = "the movie's picture size is out of range";
        return nullptr;
    }
    state->packet = av_packet_alloc();
    state->frame = av_frame_alloc();
    if (state->packet == nullptr || state->frame == nullptr) {
        error = "out of memory";
        return nullptr;
    }
    const AVStream* video = state->format->streams[state->stream];
    const AVRational rate = video->avg_frame_rate.num > 0 ? video->avg_frame_rate : video->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) {
        const std::int64_t ms = av_rescale(1000, rate.den, rate.num);
        if (ms > 0 && ms <= 1000) state->frameMs = static_cast<std::uint32_t>(ms);
    }
    if (state->format->duration != AV_NOPTS_VALUE && state->format->duration > 0) {
        state->stopMs = ClampMs(av_rescale(state->format->duration, 1000, AV_TIME_BASE));
    } else if (video->duration != AV_NOPTS_VALUE && video->duration > 0) {
        state->stopMs = ClampMs(av_rescale_q(video->duration, video->time_base, AVRational{1, 1000}));
    }
    state->picture.assign(static_cast<std::size_t>(state->width) * state->height * 3 + kPicturePadding, 0);
    AudioTrackDecoder().Decode(host, state->audio);
    return std::unique_ptr<OsMovie>(new OsMovie(std::move(state)));
}

int OsMovie::Width() const { return state_->width; }
int OsMovie::Height() const { return state_->height; }
std::uint32_t OsMovie::StopMs() const { return state_->stopMs; }
const std::vector<std::int16_t>& OsMovie::Audio() const { return state_->audio; }
const std::uint8_t* OsMovie::Picture() const { return state_->picture.data(); }
std::uint32_t OsMovie::EndMs() const { return state_->lastMs + state_->frameMs; }

OsMovie::Step OsMovie::Advance(std::uint32_t ms) {
    State& s = *state_;
    if (s.failed) return Step::kFailed;
    bool fresh = false;
    while (!s.ended) {
        if (!s.pending) {
            const int next = s.ReceiveNext();
            if (next < 0) {
                s.failed = true;
                return Step::kFailed;
            }
            if (next == 0) {
                s.ended = true;
                break;
            }
            s.pending = true;
        }
        const std::uint32_t due = s.FrameMs();
        // A picture stamped past the movie's length, or long after the one
        // before, has a damaged stamp: the movie ends with the picture shown
        // instead of waiting for it.
        const bool pastStop = s.stopMs != 0 && due > s.stopMs;
        const bool gap = due > s.lastMs && due - s.lastMs > kMaxPictureGapMs;
        if (s.shownAny && (pastStop || gap)) {
            av_frame_unref(s.frame);
            s.pending = false;
            s.ended = true;
            break;
        }
        // The first picture shows at once, whatever its stamp.
        if (s.shownAny && due > ms) break;
        const bool converted = s.ConvertFrame();
        av_frame_unref(s.frame);
        s.pending = false;
        if (!converted) {
            s.failed = true;
            return Step::kFailed;
        }
        s.lastMs = s.shownAny ? std::max(due, s.lastMs) : due;
        s.shownAny = true;
        fresh = true;
    }
    if (fresh) return Step::kNewPicture;
    return s.ended ? Step::kEnded : Step::kNoNewPicture;
}
