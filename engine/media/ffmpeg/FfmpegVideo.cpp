// The video plug-in: FFmpeg behind the plain table of engine/media/VideoPluginApi.h. Built as its own
// shared library so the game starts without FFmpeg's libraries and loads them with the first video.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <cstdarg>
#include <cstdio>
#include <cstring>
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

struct Video {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    double timeBase = 0;
    bool draining = false;  // the file is read to its end; the decoder gives up what it holds

    ~Video() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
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
    video->stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (video->stream < 0 || !decoder) return fail("no video stream");
    AVStream* stream = format->streams[video->stream];
    if (stream->codecpar->width <= 0 || stream->codecpar->height <= 0) return fail("unusable picture size");
    if (std::string why = SizeRefusal(stream->codecpar->width, stream->codecpar->height, maxPixels, maxSide);
        !why.empty())
        return fail(why);
    video->codec = avcodec_alloc_context3(decoder);
    if (!video->codec) return fail("out of memory");
    if (rc = avcodec_parameters_to_context(video->codec, stream->codecpar); rc < 0)
        return fail("bad codec parameters: " + AvError(rc));
    video->codec->thread_count = 1;  // the frame loop decodes; no helper threads
    video->codec->max_pixels = maxPixels;
    if (rc = avcodec_open2(video->codec, decoder, nullptr); rc < 0)
        return fail("cannot open the decoder: " + AvError(rc));
    video->timeBase = av_q2d(stream->time_base);
    info->width = stream->codecpar->width;
    info->height = stream->codecpar->height;
    info->duration = 0;
    // The video stream's own length when the container tells it, else the container's.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        info->duration = static_cast<double>(stream->duration) * video->timeBase;
    else if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        info->duration = static_cast<double>(format->duration) / AV_TIME_BASE;
    video->packet = av_packet_alloc();
    video->frame = av_frame_alloc();
    if (!video->packet || !video->frame) return fail("out of memory");
    return video.release();
}

void Close(void* handle) {
    delete static_cast<Video*>(handle);
}

int Next(void* handle, double* pts, char* error, size_t size) {
    Video& d = *static_cast<Video*>(handle);
    for (;;) {
        int rc = avcodec_receive_frame(d.codec, d.frame);
        if (rc == 0) {
            int64_t stamp = d.frame->best_effort_timestamp;
            if (stamp == AV_NOPTS_VALUE) stamp = d.frame->pts;
            *pts = stamp == AV_NOPTS_VALUE ? 0 : static_cast<double>(stamp) * d.timeBase;
            return 1;
        }
        if (rc == AVERROR_EOF) return 0;
        if (rc != AVERROR(EAGAIN)) {
            Say(error, size, "decoding failed: " + AvError(rc));
            return -1;
        }
        if (d.draining) return 0;
        // Feed the decoder the next packet of our stream.
        for (;;) {
            rc = av_read_frame(d.format, d.packet);
            if (rc < 0) {
                d.draining = true;
                avcodec_send_packet(d.codec, nullptr);
                break;
            }
            if (d.packet->stream_index != d.stream) {
                av_packet_unref(d.packet);
                continue;
            }
            rc = avcodec_send_packet(d.codec, d.packet);
            av_packet_unref(d.packet);
            if (rc < 0 && rc != AVERROR(EAGAIN)) {
                Say(error, size, "decoding failed: " + AvError(rc));
                return -1;
            }
            break;
        }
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
    if (av_seek_frame(d.format, d.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return 0;
    avcodec_flush_buffers(d.codec);
    d.draining = false;
    return 1;
}

const GallopVideoApi api = {kGallopVideoApiVersion, SetLog, Open, Close, Next, CopyFrame, Rewind};

}  // namespace

extern "C" __attribute__((visibility("default"))) const GallopVideoApi* gallop_video_api(void) {
    return &api;
}
