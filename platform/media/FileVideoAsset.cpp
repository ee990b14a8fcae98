#include "media/VideoAsset.hpp"

#include "ui/images/Image.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstring>
#include <system_error>

namespace kartova::media {
namespace {

// Row alignment and slack for the scaler's output (its widest vector blocks).
constexpr std::size_t kRowAlignment = 64;

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::string describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;

}  // namespace

struct FileVideoAsset::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* sws = nullptr;
    AVPacket* packet = nullptr;
    int stream = -1;
    AVRational timeBase{1, 1};
    std::int64_t startPts = 0;
    float fps = 0;
    MediaTime duration = MediaTime::zero();
    int width = 0;
    int height = 0;
    int clockwiseDegrees = 0;

    std::mutex mutex;
    // Decoding position: the frame on screen up to the next one, and that next one once read.
    FramePtr current;
    std::int64_t currentPts = 0;
    std::shared_ptr<ui::Image> currentImage;
    FramePtr pending;
    std::int64_t pendingPts = 0;
    bool draining = false;
    bool finished = false;

    ~Impl() {
        sws_freeContext(sws);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    std::int64_t ptsOf(const AVFrame& frame) const {
        const auto pts = frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
        return pts == AV_NOPTS_VALUE ? startPts : pts;
    }

    /// The next decoded frame in file order, or nullptr at the end (or on a damaged stream).
    FramePtr decodeNext() {
        FramePtr frame(av_frame_alloc());
        while (true) {
            const int received = avcodec_receive_frame(codec, frame.get());
            if (received == 0) return frame;
            if (received != AVERROR(EAGAIN)) return nullptr;
            if (draining) return nullptr;
            const int read = av_read_frame(format, packet);
            if (read < 0) {
                avcodec_send_packet(codec, nullptr);
                draining = true;
                continue;
            }
            if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
    }

    void seekBefore(std::int64_t pts) {
        av_seek_frame(format, stream, pts, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(codec);
        current.reset();
        currentImage.reset();
        pending.reset();
        draining = false;
        finished = false;
    }

    std::shared_ptr<ui::Image> toImage(const AVFrame& frame) {
        sws = sws_getCachedContext(sws, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width,
                                   frame.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws) return nullptr;
        // The scaler's vector code writes whole blocks: a row whose length is not a multiple of
        // them runs past its end, and the last row past the buffer. Scale into aligned rows with
        // room to spare, then close the rows up.
        const std::size_t row = static_cast<std::size_t>(frame.width) * 4;
        const std::size_t stride = (row + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
        std::vector<std::uint8_t> rgba(stride * static_cast<std::size_t>(frame.height) + kRowAlignment);
        std::uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
        int strides[4] = {static_cast<int>(stride), 0, 0, 0};
        sws_scale(sws, frame.data, frame.linesize, 0, frame.height, planes, strides);
        if (stride != row) {
            for (std::size_t y = 1; y < static_cast<std::size_t>(frame.height); ++y) {
                std::memmove(rgba.data() + y * row, rgba.data() + y * stride, row);
            }
        }
        rgba.resize(row * static_cast<std::size_t>(frame.height));
        return std::make_shared<ui::Image>(frame.width, frame.height, std::move(rgba));
    }
};

std::shared_ptr<FileVideoAsset> FileVideoAsset::open(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        setError(error, "No video file at " + path.string());
        return nullptr;
    }
    if (std::filesystem::file_size(path, ec) == 0 || ec) {
        setError(error, "The video file is empty");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (int rc = avformat_open_input(&impl->format, path.c_str(), nullptr, nullptr); rc < 0) {
        setError(error, "Cannot open the video: " + describe(rc));
        return nullptr;
    }
    if (int rc = avformat_find_stream_info(impl->format, nullptr); rc < 0) {
        setError(error, "Cannot read the video's streams: " + describe(rc));
        return nullptr;
    }
    const AVCodec* decoder = nullptr;
    impl->stream = av_find_best_stream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (impl->stream < 0 || !decoder) {
        setError(error, "The file has no video track");
        return nullptr;
    }
    AVStream* st = impl->format->streams[impl->stream];
    impl->codec = avcodec_alloc_context3(decoder);
    if (!impl->codec || avcodec_parameters_to_context(impl->codec, st->codecpar) < 0 ||
        avcodec_open2(impl->codec, decoder, nullptr) < 0) {
        setError(error, "Cannot decode the video track");
        return nullptr;
    }
    impl->packet = av_packet_alloc();
    impl->timeBase = st->time_base;
    impl->startPts = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    impl->width = st->codecpar->width;
    impl->height = st->codecpar->height;
    const AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
    impl->fps = rate.den > 0 ? static_cast<float>(av_q2d(rate)) : 0.0f;
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0 && impl->timeBase.den > 0) {
        impl->duration = {st->duration * impl->timeBase.num, impl->timeBase.den};
    } else if (impl->format->duration != AV_NOPTS_VALUE && impl->format->duration > 0) {
        impl->duration = {impl->format->duration, AV_TIME_BASE};
    }
    if (const auto* matrix = av_stream_get_side_data(st, AV_PKT_DATA_DISPLAYMATRIX, nullptr)) {
        const double counterClockwise = av_display_rotation_get(reinterpret_cast<const std::int32_t*>(matrix));
        if (!std::isnan(counterClockwise)) {
            const long quarter = std::lround(-counterClockwise / 90.0);
            impl->clockwiseDegrees = static_cast<int>(((quarter % 4) + 4) % 4) * 90;
        }
    }
    return std::make_shared<FileVideoAsset>(std::move(impl));
}

FileVideoAsset::FileVideoAsset(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FileVideoAsset::~FileVideoAsset() = default;

float FileVideoAsset::nominalFrameRate() const { return impl_->fps; }
MediaTime FileVideoAsset::duration() const { return impl_->duration; }
ui::Size FileVideoAsset::naturalSize() const {
    return {static_cast<double>(impl_->width), static_cast<double>(impl_->height)};
}
ui::AffineTransform FileVideoAsset::preferredTransform() const {
    return quarterTurnTransform(impl_->clockwiseDegrees, naturalSize());
}

std::shared_ptr<ui::Image> FileVideoAsset::frameAt(MediaTime time, MediaTime* actual, std::string* error) {
    auto& d = *impl_;
    std::lock_guard lock(d.mutex);
    if (!time.isValid() || time.value < 0 || d.duration.value <= 0 || d.duration < time) {
        setError(error, "No frame at that time");
        return nullptr;
    }
    const std::int64_t target =
        d.startPts + av_rescale_rnd(time.value, d.timeBase.den, static_cast<std::int64_t>(time.timescale) * d.timeBase.num,
                                    AV_ROUND_NEAR_INF);
    if (!d.current || d.currentPts > target) d.seekBefore(target);

    while (true) {
        if (!d.pending && !d.finished) {
            d.pending = d.decodeNext();
            if (d.pending) {
                d.pendingPts = d.ptsOf(*d.pending);
            } else {
                d.finished = true;
            }
        }
        if (!d.pending || d.pendingPts > target) break;
        d.current = std::move(d.pending);
        d.currentPts = d.pendingPts;
        d.currentImage.reset();
    }
    if (!d.current) {
        setError(error, "No frame at that time");
        return nullptr;
    }
    if (!d.currentImage) d.currentImage = d.toImage(*d.current);
    if (!d.currentImage) {
        setError(error, "Cannot convert the frame");
        return nullptr;
    }
    if (actual) *actual = {(d.currentPts - d.startPts) * d.timeBase.num, d.timeBase.den};
    return d.currentImage;
}

}  // namespace kartova::media
