// The video plug-in: FFmpeg behind the plain table of engine/media/VideoPluginApi.h. Built as its own
// shared library so the game starts without FFmpeg's libraries and loads them with the first video.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/VideoPluginApi.h"

namespace {

GallopVideoLogFn routedLog = nullptr;

// FFmpeg's messages, warnings and worse, one formatted line each, to the game's log.
void RouteLog(void* context, int level, const char* format, va_list args) {
    if (level > AV_LOG_WARNING || !routedLog) return;
    static int printPrefix = 1;  // FFmpeg's own state between pieces of one line
    char line[1024];
    av_log_format_line2(context, level, format, args, line, sizeof line, &printPrefix);
    size_t n = std::strlen(line);
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r' || line[n - 1] == ' ')) line[--n] = '\0';
    if (n == 0) return;
    routedLog(level <= AV_LOG_ERROR ? GallopVideoLogError : GallopVideoLogWarning, line);
}

void SetLog(GallopVideoLogFn log) {
    routedLog = log;
    av_log_set_level(AV_LOG_WARNING);
    av_log_set_callback(RouteLog);
}

void Say(char* error, size_t size, const std::string& why) {
    if (error && size > 0) std::snprintf(error, size, "%s", why.c_str());
}

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Packets read from the file for the other stream than the one being decoded, kept for it in order.
// Both streams are read from one demuxer; a well-made file interleaves them closely, so this holds a
// fraction of a second. A file that does not is cut short rather than held whole.
constexpr size_t kMaxWaitingPackets = 2048;

struct PacketQueue {
    std::deque<AVPacket*> packets;
    void Push(AVPacket* packet) {
        if (packets.size() >= kMaxWaitingPackets) {
            av_packet_free(&packets.front());
            packets.pop_front();
        }
        AVPacket* kept = av_packet_alloc();
        if (kept) av_packet_move_ref(kept, packet);
        if (kept) packets.push_back(kept);
    }
    AVPacket* Pop() {
        if (packets.empty()) return nullptr;
        AVPacket* p = packets.front();
        packets.pop_front();
        return p;
    }
    void Clear() {
        for (AVPacket*& p : packets) av_packet_free(&p);
        packets.clear();
    }
    ~PacketQueue() { Clear(); }
};

// One stream's decoder and where it has got to.
struct Decoding {
    AVCodecContext* codec = nullptr;
    int stream = -1;
    double timeBase = 0;
    bool draining = false;  // the file is read to its end; the decoder gives up what it holds
    PacketQueue waiting;    // this stream's packets read while the other stream was fed

    ~Decoding() { avcodec_free_context(&codec); }
};

struct Video {
    AVFormatContext* format = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    Decoding picture;
    // The sound track, once openSound has asked for it.
    Decoding sound;
    AVFrame* soundFrame = nullptr;
    SwrContext* resampler = nullptr;
    int soundChannels = 0;
    int soundRate = 0;
    bool soundFlushed = false;  // the resampler's tail has been given out
    std::vector<int16_t> pcm;   // the last converted piece
    double nextSoundPts = 0;    // where a piece without its own time starts
    bool readToEnd = false;     // the demuxer has no more packets

    ~Video() {
        sws_freeContext(scaler);
        swr_free(&resampler);
        av_frame_free(&frame);
        av_frame_free(&soundFrame);
        av_packet_free(&packet);
        avformat_close_input(&format);  // the decoders go with their members
    }
};

// The size a stream declares, checked against the caps; empty when it passes.
std::string SizeRefusal(int width, int height, int64_t maxPixels, int maxSide) {
    if (width <= 0 || height <= 0) return "";  // not told yet
    if (width > maxSide || height > maxSide || int64_t{width} * height > maxPixels)
        return "video of " + std::to_string(width) + "x" + std::to_string(height) + " exceeds the cap of " +
               std::to_string(maxPixels) + " pixels";
    return "";
}

void* Open(const char* path, int64_t maxPixels, int maxSide, GallopVideoInfo* info, char* error,
           size_t size) {
    auto video = std::make_unique<Video>();
    auto fail = [&](const std::string& why) -> void* {
        Say(error, size, why);
        return nullptr;
    };
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);  // a local file, nothing it points to
    int rc = avformat_open_input(&video->format, path, nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) return fail("cannot open: " + AvError(rc));
    // The header's sizes, before the stream probe below decodes anything.
    AVFormatContext* format = video->format;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* p = format->streams[i]->codecpar;
        if (p->codec_type != AVMEDIA_TYPE_VIDEO) continue;
        if (std::string why = SizeRefusal(p->width, p->height, maxPixels, maxSide); !why.empty())
            return fail(why);
    }
    // The probe may decode a frame of each stream: held to the cap as well.
    std::string pixels = std::to_string(maxPixels);
    std::vector<AVDictionary*> probe(format->nb_streams, nullptr);
    for (AVDictionary*& d : probe) av_dict_set(&d, "max_pixels", pixels.c_str(), 0);
    rc = avformat_find_stream_info(format, probe.empty() ? nullptr : probe.data());
    for (AVDictionary*& d : probe) av_dict_free(&d);
    if (rc < 0) return fail("no stream information: " + AvError(rc));
    const AVCodec* decoder = nullptr;
    video->picture.stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (video->picture.stream < 0 || !decoder) return fail("no video stream");
    AVStream* stream = format->streams[video->picture.stream];
    if (stream->codecpar->width <= 0 || stream->codecpar->height <= 0) return fail("unusable picture size");
    if (std::string why = SizeRefusal(stream->codecpar->width, stream->codecpar->height, maxPixels, maxSide);
        !why.empty())
        return fail(why);
    AVCodecContext*& codec = video->picture.codec;
    codec = avcodec_alloc_context3(decoder);
    if (!codec) return fail("out of memory");
    if (rc = avcodec_parameters_to_context(codec, stream->codecpar); rc < 0)
        return fail("bad codec parameters: " + AvError(rc));
    codec->thread_count = 1;  // the frame loop decodes; no helper threads
    codec->max_pixels = maxPixels;
    if (rc = avcodec_open2(codec, decoder, nullptr); rc < 0)
        return fail("cannot open the decoder: " + AvError(rc));
    video->picture.timeBase = av_q2d(stream->time_base);
    info->width = stream->codecpar->width;
    info->height = stream->codecpar->height;
    info->duration = 0;
    // The video stream's own length when the container tells it, else the container's.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        info->duration = static_cast<double>(stream->duration) * video->picture.timeBase;
    else if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        info->duration = static_cast<double>(format->duration) / AV_TIME_BASE;
    // The sound track, told but not opened: only an output that plays it asks for it.
    info->soundChannels = 0;
    info->soundRate = 0;
    video->sound.stream =
        av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, video->picture.stream, nullptr, 0);
    if (video->sound.stream >= 0) {
        const AVCodecParameters* p = format->streams[video->sound.stream]->codecpar;
        info->soundChannels = p->ch_layout.nb_channels;
        info->soundRate = p->sample_rate;
        if (info->soundChannels <= 0 || info->soundRate <= 0) video->sound.stream = -1;
    }
    if (video->sound.stream < 0) info->soundChannels = info->soundRate = 0;
    video->packet = av_packet_alloc();
    video->frame = av_frame_alloc();
    if (!video->packet || !video->frame) return fail("out of memory");
    return video.release();
}

void Close(void* handle) {
    delete static_cast<Video*>(handle);
}

// The next packet of `want`'s stream into d.packet: from what was kept for it, else from the file
// (keeping the other stream's packets when that one is being decoded). False at the end of the file.
bool ReadPacket(Video& d, Decoding& want) {
    if (AVPacket* kept = want.waiting.Pop()) {
        av_packet_move_ref(d.packet, kept);
        av_packet_free(&kept);
        return true;
    }
    Decoding& other = &want == &d.picture ? d.sound : d.picture;
    const bool otherDecoded = other.codec != nullptr;
    while (!d.readToEnd) {
        if (av_read_frame(d.format, d.packet) < 0) {
            d.readToEnd = true;
            break;
        }
        if (d.packet->stream_index == want.stream) return true;
        if (otherDecoded && d.packet->stream_index == other.stream) other.waiting.Push(d.packet);
        av_packet_unref(d.packet);
    }
    return false;
}

// The next frame of one stream into `frame`: 1, 0 at its end, -1 on a decoding error.
int Decode(Video& d, Decoding& s, AVFrame* frame, char* error, size_t size) {
    for (;;) {
        int rc = avcodec_receive_frame(s.codec, frame);
        if (rc == 0) return 1;
        if (rc == AVERROR_EOF) return 0;
        if (rc != AVERROR(EAGAIN)) {
            Say(error, size, "decoding failed: " + AvError(rc));
            return -1;
        }
        if (s.draining) return 0;
        if (!ReadPacket(d, s)) {
            s.draining = true;
            avcodec_send_packet(s.codec, nullptr);
            continue;
        }
        rc = avcodec_send_packet(s.codec, d.packet);
        av_packet_unref(d.packet);
        if (rc < 0 && rc != AVERROR(EAGAIN)) {
            Say(error, size, "decoding failed: " + AvError(rc));
            return -1;
        }
    }
}

double FrameTime(const AVFrame* frame, double timeBase) {
    int64_t stamp = frame->best_effort_timestamp;
    if (stamp == AV_NOPTS_VALUE) stamp = frame->pts;
    return stamp == AV_NOPTS_VALUE ? -1 : static_cast<double>(stamp) * timeBase;
}

int Next(void* handle, double* pts, char* error, size_t size) {
    Video& d = *static_cast<Video*>(handle);
    int rc = Decode(d, d.picture, d.frame, error, size);
    if (rc == 1) *pts = std::max(0.0, FrameTime(d.frame, d.picture.timeBase));
    return rc;
}

int OpenSound(void* handle, int channels, int rate, char* error, size_t size) {
    Video& d = *static_cast<Video*>(handle);
    if (d.sound.codec) return 1;
    if (d.sound.stream < 0) {
        Say(error, size, "no sound track");
        return 0;
    }
    if ((channels != 1 && channels != 2) || rate <= 0) {
        Say(error, size, "unusable sound format");
        return 0;
    }
    const AVStream* stream = d.format->streams[d.sound.stream];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder) {
        Say(error, size, "no decoder for the sound track");
        return 0;
    }
    auto fail = [&](const std::string& why) {
        avcodec_free_context(&d.sound.codec);
        swr_free(&d.resampler);
        Say(error, size, why);
        return 0;
    };
    d.sound.codec = avcodec_alloc_context3(decoder);
    d.soundFrame = d.soundFrame ? d.soundFrame : av_frame_alloc();
    if (!d.sound.codec || !d.soundFrame) return fail("out of memory");
    int rc = avcodec_parameters_to_context(d.sound.codec, stream->codecpar);
    if (rc < 0) return fail("bad sound codec parameters: " + AvError(rc));
    d.sound.codec->thread_count = 1;
    if (rc = avcodec_open2(d.sound.codec, decoder, nullptr); rc < 0)
        return fail("cannot open the sound decoder: " + AvError(rc));
    d.sound.timeBase = av_q2d(stream->time_base);
    AVChannelLayout out;
    av_channel_layout_default(&out, channels);
    rc = swr_alloc_set_opts2(&d.resampler, &out, AV_SAMPLE_FMT_S16, rate, &d.sound.codec->ch_layout,
                             d.sound.codec->sample_fmt, d.sound.codec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&out);
    if (rc < 0 || !d.resampler || swr_init(d.resampler) < 0) return fail("cannot convert the sound track");
    d.soundChannels = channels;
    d.soundRate = rate;
    return 1;
}

int NextSound(void* handle, const int16_t** samples, int* frames, double* pts, char* error, size_t size) {
    Video& d = *static_cast<Video*>(handle);
    if (!d.sound.codec) return 0;
    for (;;) {
        int rc = d.soundFlushed ? 0 : Decode(d, d.sound, d.soundFrame, error, size);
        if (rc < 0) return -1;
        const bool tail = rc == 0;
        if (tail && d.soundFlushed) return 0;
        // What the converter will give for this frame (or, at the end, for what it still holds).
        const int in = tail ? 0 : d.soundFrame->nb_samples;
        const int room = swr_get_out_samples(d.resampler, in);
        if (room < 0) {
            Say(error, size, "cannot convert the sound track");
            return -1;
        }
        d.pcm.resize(static_cast<size_t>(room) * d.soundChannels);
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(d.pcm.data())};
        const uint8_t** input = tail ? nullptr : const_cast<const uint8_t**>(d.soundFrame->extended_data);
        const int made = swr_convert(d.resampler, out, room, input, in);
        if (tail) d.soundFlushed = true;
        if (made < 0) {
            Say(error, size, "cannot convert the sound track: " + AvError(made));
            return -1;
        }
        if (!tail) {
            const double at = FrameTime(d.soundFrame, d.sound.timeBase);
            if (at >= 0) d.nextSoundPts = at;
        }
        if (made == 0) continue;  // the converter keeps it for the next piece
        *samples = d.pcm.data();
        *frames = made;
        *pts = d.nextSoundPts;
        d.nextSoundPts += static_cast<double>(made) / d.soundRate;
        return 1;
    }
}

int CopyFrame(void* handle, uint8_t* rgba, int width, int height) {
    Video& d = *static_cast<Video*>(handle);
    const int w = d.frame->width, h = d.frame->height;
    if (w <= 0 || h <= 0 || width <= 0 || height <= 0) return 0;
    d.scaler = sws_getCachedContext(d.scaler, w, h, static_cast<AVPixelFormat>(d.frame->format), width,
                                    height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!d.scaler) return 0;
    uint8_t* planes[1] = {rgba};
    int strides[1] = {width * 4};
    sws_scale(d.scaler, d.frame->data, d.frame->linesize, 0, h, planes, strides);
    return 1;
}

int Rewind(void* handle) {
    Video& d = *static_cast<Video*>(handle);
    if (av_seek_frame(d.format, d.picture.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return 0;
    d.readToEnd = false;
    for (Decoding* s : {&d.picture, &d.sound}) {
        s->waiting.Clear();
        s->draining = false;
        if (s->codec) avcodec_flush_buffers(s->codec);
    }
    if (d.resampler) {
        swr_close(d.resampler);
        swr_init(d.resampler);
    }
    d.soundFlushed = false;
    d.nextSoundPts = 0;
    return 1;
}

const GallopVideoApi api = {
    kGallopVideoApiVersion, SetLog, Open, Close, Next, CopyFrame, Rewind, OpenSound, NextSound};

}  // namespace

extern "C" __attribute__((visibility("default"))) const GallopVideoApi* gallop_video_api(void) {
    return &api;
}
