#include "engine/media/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstring>

#include "engine/media/Texture.h"

namespace {
std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}
}  // namespace

struct VideoDecoder::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    double timeBase = 0;
    double duration = 0;
    bool draining = false;  // the file is read to its end; the decoder gives up what it holds

    ~Impl() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::string& path, std::string* error) {
    auto impl = std::make_unique<Impl>();
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (int rc = avformat_open_input(&impl->format, path.c_str(), nullptr, nullptr); rc < 0)
        return fail("cannot open: " + AvError(rc));
    if (int rc = avformat_find_stream_info(impl->format, nullptr); rc < 0)
        return fail("no stream information: " + AvError(rc));
    const AVCodec* decoder = nullptr;
    impl->stream = av_find_best_stream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (impl->stream < 0 || !decoder) return fail("no video stream");
    AVStream* stream = impl->format->streams[impl->stream];
    impl->codec = avcodec_alloc_context3(decoder);
    if (!impl->codec) return fail("out of memory");
    if (int rc = avcodec_parameters_to_context(impl->codec, stream->codecpar); rc < 0)
        return fail("bad codec parameters: " + AvError(rc));
    impl->codec->thread_count = 1;  // the frame loop decodes; no helper threads
    if (int rc = avcodec_open2(impl->codec, decoder, nullptr); rc < 0)
        return fail("cannot open the decoder: " + AvError(rc));
    if (impl->codec->width <= 0 || impl->codec->height <= 0 || impl->codec->width > Texture::maxSide ||
        impl->codec->height > Texture::maxSide)
        return fail("unusable picture size");
    impl->timeBase = av_q2d(stream->time_base);
    // The video stream's own length when the container tells it, else the container's.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        impl->duration = stream->duration * impl->timeBase;
    else if (impl->format->duration != AV_NOPTS_VALUE && impl->format->duration > 0)
        impl->duration = impl->format->duration / static_cast<double>(AV_TIME_BASE);
    impl->packet = av_packet_alloc();
    impl->frame = av_frame_alloc();
    if (!impl->packet || !impl->frame) return fail("out of memory");
    impl_ = std::move(impl);
    return true;
}

double VideoDecoder::duration() const {
    return impl_ ? impl_->duration : 0;
}

int VideoDecoder::width() const {
    return impl_ ? impl_->codec->width : 0;
}

int VideoDecoder::height() const {
    return impl_ ? impl_->codec->height : 0;
}

bool VideoDecoder::Next(double* pts, std::string* error) {
    if (error) error->clear();
    if (!impl_) return false;
    Impl& d = *impl_;
    for (;;) {
        int rc = avcodec_receive_frame(d.codec, d.frame);
        if (rc == 0) {
            int64_t stamp = d.frame->best_effort_timestamp;
            if (stamp == AV_NOPTS_VALUE) stamp = d.frame->pts;
            *pts = stamp == AV_NOPTS_VALUE ? 0 : stamp * d.timeBase;
            return true;
        }
        if (rc == AVERROR_EOF) return false;
        if (rc != AVERROR(EAGAIN)) {
            if (error) *error = "decoding failed: " + AvError(rc);
            return false;
        }
        if (d.draining) return false;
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
                if (error) *error = "decoding failed: " + AvError(rc);
                return false;
            }
            break;
        }
    }
}

void VideoDecoder::CopyFrame(std::shared_ptr<Texture>& into) {
    if (!impl_) return;
    Impl& d = *impl_;
    const int w = d.frame->width, h = d.frame->height;
    if (w <= 0 || h <= 0) return;
    if (!into || into->width() != w || into->height() != h) into = std::make_shared<Texture>(w, h);
    d.scaler = sws_getCachedContext(d.scaler, w, h, static_cast<AVPixelFormat>(d.frame->format), w, h,
                                    AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!d.scaler) return;
    uint8_t* planes[1] = {into->pixels().data()};
    int strides[1] = {w * 4};
    sws_scale(d.scaler, d.frame->data, d.frame->linesize, 0, h, planes, strides);
}

bool VideoDecoder::Rewind() {
    if (!impl_) return false;
    Impl& d = *impl_;
    if (av_seek_frame(d.format, d.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
    avcodec_flush_buffers(d.codec);
    d.draining = false;
    return true;
}
