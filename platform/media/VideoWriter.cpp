#include "media/VideoWriter.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

namespace kartova::media {

namespace {

// Frees what a write allocated, whichever step it stopped at.
struct VideoWriterParts {
    AVFormatContext* out = nullptr;
    AVCodecContext* enc = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    ~VideoWriterParts() {
        if (out && out->pb) avio_closep(&out->pb);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&enc);
        if (out) avformat_free_context(out);
    }
};

bool videoWriterFail(std::string* error, const char* what) {
    if (error) *error = what;
    return false;
}

}  // namespace

bool writeVideo(const std::filesystem::path& path, int frames, int fps, int width, int height, const VideoFramePainter& paint,
                int clockwise, std::string* error) {
    VideoEncoding encoding;
    encoding.clockwise = clockwise;
    return writeVideo(path, frames, fps, width, height, paint, encoding, error);
}

bool writeVideo(const std::filesystem::path& path, int frames, int fps, int width, int height, const VideoFramePainter& paint,
                const VideoEncoding& encoding, std::string* error) {
    if (frames < 0 || fps <= 0 || width <= 0 || height <= 0 || width % 2 || height % 2) return videoWriterFail(error, "bad video shape");
    if (encoding.keyFrameInterval < 1 || encoding.quantiser < 1 || encoding.quantiser > 31) {
        return videoWriterFail(error, "bad video encoding");
    }
    VideoWriterParts parts;
    if (avformat_alloc_output_context2(&parts.out, nullptr, "mp4", path.c_str()) < 0) return videoWriterFail(error, "no mp4 muxer");
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) return videoWriterFail(error, "no MPEG-4 encoder");
    AVStream* stream = avformat_new_stream(parts.out, nullptr);
    parts.enc = avcodec_alloc_context3(codec);
    if (!stream || !parts.enc) return videoWriterFail(error, "out of memory");
    auto* enc = parts.enc;
    enc->width = width;
    enc->height = height;
    enc->time_base = {1, fps};
    enc->framerate = {fps, 1};
    enc->pix_fmt = AV_PIX_FMT_YUV420P;
    enc->gop_size = encoding.keyFrameInterval;
    enc->max_b_frames = 0;
    enc->flags |= AV_CODEC_FLAG_QSCALE;
    enc->global_quality = FF_QP2LAMBDA * encoding.quantiser;
    if (encoding.bitExact) enc->flags |= AV_CODEC_FLAG_BITEXACT;
    if (parts.out->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(enc, codec, nullptr) < 0) return videoWriterFail(error, "encoder does not open");
    avcodec_parameters_from_context(stream->codecpar, enc);
    stream->time_base = enc->time_base;
    stream->avg_frame_rate = {fps, 1};
    if (encoding.bitExact) parts.out->flags |= AVFMT_FLAG_BITEXACT;
    if (encoding.clockwise != 0) {
        auto* matrix = reinterpret_cast<std::int32_t*>(av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, sizeof(std::int32_t) * 9));
        // A phone's portrait clip stores this matrix, which reads back as a -90 degree rotation.
        if (matrix) av_display_rotation_set(matrix, encoding.clockwise);
    }
    if (avio_open(&parts.out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return videoWriterFail(error, "file does not open");
    if (avformat_write_header(parts.out, nullptr) < 0) return videoWriterFail(error, "header not written");

    parts.packet = av_packet_alloc();
    parts.frame = av_frame_alloc();
    if (!parts.packet || !parts.frame) return videoWriterFail(error, "out of memory");
    const auto drainPackets = [&] {
        while (avcodec_receive_packet(enc, parts.packet) == 0) {
            parts.packet->duration = 1;
            av_packet_rescale_ts(parts.packet, enc->time_base, stream->time_base);
            parts.packet->stream_index = stream->index;
            av_interleaved_write_frame(parts.out, parts.packet);
        }
    };
    AVFrame* frame = parts.frame;
    frame->format = enc->pix_fmt;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame, 0) < 0) return videoWriterFail(error, "out of memory");
    for (int i = 0; i < frames; ++i) {
        av_frame_make_writable(frame);
        VideoFramePlanes planes{frame->data[0], frame->data[1],     frame->data[2], frame->linesize[0],
                                frame->linesize[1], frame->linesize[2], width,          height};
        paint(i, planes);
        frame->pts = i;
        // The fixed quantiser is read from each frame; the context's value alone is not used.
        frame->quality = enc->global_quality;
        avcodec_send_frame(enc, frame);
        drainPackets();
    }
    avcodec_send_frame(enc, nullptr);
    drainPackets();
    if (av_write_trailer(parts.out) < 0) return videoWriterFail(error, "trailer not written");
    return true;
}

}  // namespace kartova::media
