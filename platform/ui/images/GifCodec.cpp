#include "ui/images/GifCodec.hpp"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace kartova::ui::detail {
namespace {

struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

int readBytes(GifFileType* gif, GifByteType* out, int length) {
    auto* reader = static_cast<Reader*>(gif->UserData);
    const std::size_t left = reader->bytes.size() - reader->offset;
    const std::size_t n = std::min(left, static_cast<std::size_t>(std::max(length, 0)));
    std::memcpy(out, reader->bytes.data() + reader->offset, n);
    reader->offset += n;
    return static_cast<int>(n);
}

struct CloseGif {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifPtr = std::unique_ptr<GifFileType, CloseGif>;

/// The frame waiting for its image: the graphics control block read before it.
struct Control {
    int disposal = DISPOSAL_UNSPECIFIED;
    int delayCs = 0;
    int transparent = NO_TRANSPARENT_COLOR;
};

// Skips the data blocks of an extension; false when the file breaks off.
bool readExtension(GifFileType* gif, Control& control) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock gcb;
        if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) {
            control.disposal = gcb.DisposalMode;
            control.delayCs = gcb.DelayTime;
            control.transparent = gcb.TransparentColor;
        }
    }
    while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
    }
    return true;
}

}  // namespace

std::optional<DecodedAnimation> decodeGif(std::span<const std::uint8_t> bytes, int maxDimension, std::size_t maxBytes,
                                          std::size_t maxFrames) {
    if (bytes.size() < 6) return std::nullopt;
    if (std::memcmp(bytes.data(), "GIF87a", 6) != 0 && std::memcmp(bytes.data(), "GIF89a", 6) != 0) return std::nullopt;
    Reader reader{bytes};
    int error = 0;
    GifPtr gif(DGifOpen(&reader, readBytes, &error));
    if (!gif) return std::nullopt;
    const int width = gif->SWidth;
    const int height = gif->SHeight;
    if (width <= 0 || height <= 0 || width > maxDimension || height > maxDimension) return std::nullopt;
    const std::size_t canvasBytes = std::size_t(width) * std::size_t(height) * 4;

    DecodedAnimation out{width, height, {}, {}};
    std::vector<std::uint8_t> canvas(canvasBytes, 0);
    std::vector<GifPixelType> line;
    std::size_t budget = maxBytes;  // what is left for canvases and decoded pixels
    Control control;

    while (out.frames.size() < maxFrames) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) {
            break;
        }
        if (type == TERMINATE_RECORD_TYPE) break;
        if (type == EXTENSION_RECORD_TYPE) {
            if (!readExtension(gif.get(), control)) {
                break;
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) {
            break;
        }
        const GifImageDesc& desc = gif->Image;
        const ColorMapObject* colours = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        // Every stored row is decoded even where it falls outside the canvas: count it.
        const std::size_t work = std::size_t(std::max(desc.Width, 0)) * std::size_t(std::max(desc.Height, 0));
        if (!colours || desc.Width <= 0 || desc.Height <= 0 || desc.Width > maxDimension || desc.Height > maxDimension ||
            work + canvasBytes > budget) {
            break;
        }
        budget -= work + canvasBytes;

        std::vector<std::uint8_t> before;
        if (control.disposal == DISPOSE_PREVIOUS) before = canvas;
        line.resize(std::size_t(desc.Width));
        // Interlaced images store rows in four passes.
        std::vector<int> rows;
        rows.reserve(std::size_t(desc.Height));
        if (desc.Interlace) {
            const int starts[] = {0, 4, 2, 1};
            const int steps[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass) {
                for (int y = starts[pass]; y < desc.Height; y += steps[pass]) rows.push_back(y);
            }
        } else {
            for (int y = 0; y < desc.Height; ++y) rows.push_back(y);
        }
        bool complete = true;
        for (const int row : rows) {
            if (DGifGetLine(gif.get(), line.data(), desc.Width) == GIF_ERROR) {
                complete = false;
                break;
            }
            const int y = desc.Top + row;
            if (y < 0 || y >= height) continue;
            for (int x = 0; x < desc.Width; ++x) {
                const int cx = desc.Left + x;
                if (cx < 0 || cx >= width) continue;
                const int index = line[std::size_t(x)];
                if (index == control.transparent || index >= colours->ColorCount) continue;
                const GifColorType& c = colours->Colors[index];
                auto* px = canvas.data() + (std::size_t(y) * std::size_t(width) + std::size_t(cx)) * 4;
                px[0] = c.Red;
                px[1] = c.Green;
                px[2] = c.Blue;
                px[3] = 255;
            }
        }
        if (!complete) break;
        out.frames.push_back(canvas);
        out.delaysMs.push_back(control.delayCs * 10);

        // What the next frame is drawn over.
        if (control.disposal == DISPOSE_BACKGROUND) {
            const int x0 = std::clamp(desc.Left, 0, width), x1 = std::clamp(desc.Left + desc.Width, 0, width);
            const int y0 = std::clamp(desc.Top, 0, height), y1 = std::clamp(desc.Top + desc.Height, 0, height);
            for (int y = y0; y < y1; ++y) {
                std::fill_n(canvas.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x0)) * 4,
                            std::size_t(x1 - x0) * 4, std::uint8_t(0));
            }
        } else if (control.disposal == DISPOSE_PREVIOUS) {
            canvas = std::move(before);
        }
        control = Control{};
    }
    // A file that breaks off keeps the frames before the break.
    if (out.frames.empty()) return std::nullopt;
    return out;
}

}  // namespace kartova::ui::detail
