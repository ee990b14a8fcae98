#include "ScreenCheck.hpp"

#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/resources/RequestedImage.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controls/ActivityIndicatorView.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/Stepper.hpp"
#include "ui/controls/Switch.hpp"
#include "ui/controls/VisualEffectView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextField.hpp"
#include "ui/views/CollectionViewCore.hpp"
#include "ui/views/ScrollView.hpp"

#include <algorithm>
#include <cstdio>
#include <array>
#include <cmath>
#include <cstdint>
#include <cctype>
#include <fstream>
#include <sstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <system_error>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace kartova::tools {

namespace {

using ui::Rect;

// Less than this much overlap is a rounding of neighbouring frames, not text over text.
constexpr ui::Float kOverlapSlack = 1.5;
// Smaller picture views are decorations (dots, hairlines), not pictures.
constexpr ui::Float kPictureSide = 16;
// A picture drawn up to this much larger than its pixels still looks sharp; past it, it blurs
// or shows its steps.
constexpr double kUpscaleSlack = 1.5;
// Below this contrast ratio (luminance, as the accessibility guidelines measure it) a text or an
// icon does not stand off what it is drawn on: white on a pale grey bar is about 1.3.
constexpr double kMinContrast = 2.0;
// Icons are judged for contrast up to this side; larger pictures carry their own backgrounds.
constexpr ui::Float kIconSide = 64;
// A backdrop that dims this share of the screen is a popup's.
constexpr double kBackdropShare = 0.9;

struct TextItem {
    const ui::View* view = nullptr;
    std::string path;
    std::string text;
    Rect rect;
    std::size_t order = 0;
};

// A label's text laid flush against its left edge with room to spare on its right.
struct FlushLeftText {
    std::string path;
    std::string text;
    ui::Float room = 0;
    const ui::View* view = nullptr;
};

struct Cover {
    const ui::View* view = nullptr;
    Rect rect;
    std::size_t order = 0;
};

// Something drawn in one colour over whatever lies beneath: a text, or a tinted icon.
struct Mark {
    TextItem at;  // where it is drawn (its text left empty)
    std::string what;
    ui::Color colour;
};

// A half-transparent view over (nearly) the whole screen: a popup's dimmed backdrop.
struct Backdrop {
    const ui::View* view = nullptr;
    std::string path;
    Rect rect;
    std::size_t order = 0;
};

struct Walk {
    const ScreenCheckContext& context;
    std::vector<TextItem> texts;
    std::vector<Cover> covers;
    std::vector<ScreenFinding> findings;
    std::size_t order = 0;
    std::vector<Mark> marks;
    std::vector<Backdrop> backdrops;
    // Every view that puts something on the screen (a background, a text, a picture).
    std::vector<Cover> drawn;
    // Half-transparent backgrounds: what they lie over is shaded with its ground alike.
    std::vector<Cover> shades;
    // Picture views that show a picture, and empty ones filled with their own colour: such an
    // empty view with a picture drawn over it is that picture's coloured ground, not a hole.
    std::vector<Cover> pictures;
    std::vector<std::pair<Cover, ScreenFinding>> filledEmptyPictures;
    std::vector<FlushLeftText> flushLeft;
    // Wide labels of words set against their right edge with room at their left.
    std::vector<FlushLeftText> flushRight;
    // Directional pictures, with where and when each is drawn (a later opaque view may hide it).
    std::vector<std::pair<DirectionalIcon, TextItem>> icons;
    // Picture views that show a picture, where and when each is drawn (its text left empty).
    std::vector<TextItem> shownPictures;
    // Texts of a left-to-right screen laid out right to left.
    std::vector<ScreenFinding> againstLanguage;
    // The paths of what the "covered" rule found mostly hidden.
    std::set<std::string> coveredItems;
    // Text fields being edited or holding a value: each must be drawn as a field.
    std::vector<std::pair<TextItem, const ui::TextField*>> fields;
    // Small opaque discs with a label in them: badges, each to show its number or word.
    std::vector<TextItem> badges;
    // Lists on the screen (tables and collections), with where and when each is drawn.
    std::vector<std::pair<const ui::CollectionViewCore*, TextItem>> lists;
    // Bar and corner controls, with where and when each is drawn.
    std::vector<std::pair<SideControl, TextItem>> controls;
    // Spinners shown turning or at rest, with where and when each is drawn.
    std::vector<TextItem> spinners;
};

std::string segmentOf(const ui::View& view) {
    std::string segment = view.typeName();
    if (!view.accessibilityIdentifier().empty()) segment += "#" + view.accessibilityIdentifier();
    const ui::View* parent = view.superview();
    if (!parent) return segment;
    int index = 0;
    int same = 0;
    for (const auto& sibling : parent->subviews()) {
        if (std::string_view(sibling->typeName()) != view.typeName() ||
            sibling->accessibilityIdentifier() != view.accessibilityIdentifier()) {
            continue;
        }
        if (sibling.get() == &view) index = same;
        ++same;
    }
    if (same > 1) segment += "[" + std::to_string(index) + "]";
    return segment;
}

template <typename T>
const T* ancestorOfType(const ui::View& view) {
    for (const ui::View* up = view.superview(); up; up = up->superview()) {
        if (const auto* typed = dynamic_cast<const T*>(up)) return typed;
    }
    return nullptr;
}

bool hasDescendantLabelWithText(const ui::View& view, const std::string& text) {
    for (const auto& sub : view.subviews()) {
        if (const auto* label = dynamic_cast<const ui::Label*>(sub.get()); label && label->text() == text) return true;
        if (hasDescendantLabelWithText(*sub, text)) return true;
    }
    return false;
}

bool isAncestor(const ui::View* ancestor, const ui::View* view) {
    for (const ui::View* up = view ? view->superview() : nullptr; up; up = up->superview()) {
        if (up == ancestor) return true;
    }
    return false;
}

// The rectangle the label's shown lines cover, in its own coordinates, as it draws them
// (vertically centred in its bounds).
Rect labelTextRect(const ui::Label& label, const ui::TextLayout& layout) {
    Rect used = Rect::null();
    for (const auto& line : layout.lines()) used = used.isNull() ? line.rect : used.unionWith(line.rect);
    if (used.isNull()) return used;
    const Rect bounds = label.bounds();
    const ui::Float dy = std::max<ui::Float>(0, (bounds.height() - layout.usedRect().height()) / 2);
    return used.offsetBy(bounds.origin.x, bounds.origin.y + dy);
}

bool readsRightToLeft(const std::string& text);

void checkLabelCut(Walk& walk, const ui::Label& label, const std::string& path, const ui::TextLayout& layout,
                   const Rect& onScreen, const Rect& visible) {
    // A marquee runs past its bounds, but a shopper first sees it at its start: one caught
    // mid-scroll shows neither end of its text.
    const auto* marquee = dynamic_cast<const MarqueeLabel*>(&label);
    if (!marquee) marquee = ancestorOfType<MarqueeLabel>(label);
    if (marquee) {
        if (marquee->awayFromHome()) {
            walk.findings.push_back({"cut-text", path, "\"" + label.text() + "\" is drawn mid-scroll, not at its start"});
            return;
        }
        // A running title held still (a bar's or a header's, a tile's caption) is drawn as a
        // plain label: an ellipsis there leaves its end to guess as on any label.
        if (marquee->labelize() && walk.context.reviewerRules &&
            std::any_of(layout.lines().begin(), layout.lines().end(), [](const auto& line) { return line.elided.has_value(); })) {
            walk.findings.push_back({"ellipsis-cut", path, "\"" + label.text() + "\", a running title held still, ends in an ellipsis"});
            return;
        }
        // At rest the text's start is in sight: the left end of a text read left to right, the
        // right end of one read right to left. Its other end may run past the edge.
        if (visible.isNull() || visible.width() <= 0) return;
        const bool startsRight = readsRightToLeft(label.text());
        const bool cut = startsRight ? onScreen.maxX() > visible.maxX() + 0.5 : onScreen.minX() < visible.minX() - 0.5;
        if (cut) {
            walk.findings.push_back({"cut-text", path,
                                     "\"" + label.text() + "\" rests cut at its start (" +
                                         (startsRight ? "right" : "left") + " edge)"});
        }
        return;
    }
    bool elided = false;
    for (const auto& line : layout.lines()) elided = elided || line.elided.has_value();
    if (layout.isTruncated() && !elided) {
        walk.findings.push_back({"cut-text", path, "\"" + label.text() + "\" loses its end without an ellipsis"});
        return;
    }
    if (elided && walk.context.reviewerRules) {
        // An ellipsis leaves the shopper to guess the end: the label could have wrapped onto a
        // line it has room for, or shrunk its text.
        const ui::Float lineHeight = layout.lines().front().rect.height();
        const bool roomBelow = lineHeight > 0 && label.bounds().height() >= 2 * lineHeight * layout.lines().size() - 0.5;
        walk.findings.push_back({"ellipsis-cut", path,
                                 "\"" + label.text() + "\" ends in an ellipsis" +
                                     (roomBelow ? " with room for another line" : "")});
        return;
    }
    const ui::Float width = label.bounds().width();
    for (const auto& line : layout.lines()) {
        if (line.rect.minX() < -0.5 || line.rect.maxX() > width + 0.5) {
            walk.findings.push_back({"cut-text", path, "\"" + line.text + "\" is wider than its label"});
            return;
        }
    }
    // A clipping parent cuts it off (scrolled content may run past its scroll view's edge).
    if (!ancestorOfType<ui::ScrollView>(label) && visible.width() + 1 < onScreen.width()) {
        walk.findings.push_back({"cut-text", path, "\"" + label.text() + "\" is cut off by its container"});
    }
}

bool isErrorImage(const ui::Image& image) {
    if (image.pixelWidth() != 100 || image.pixelHeight() != 100) return false;
    const auto& px = image.pixels();
    for (const int index : {0, 99, 5050, 9900, 9999}) {
        const std::size_t at = static_cast<std::size_t>(index) * 4;
        if (at + 3 >= px.size() || px[at] != 0 || px[at + 1] != 255 || px[at + 2] != 0 || px[at + 3] != 255) return false;
    }
    return true;
}

// The size in points the image view draws its image at, by its content mode.
ui::Size drawnImageSize(const ui::ImageView& view, const ui::Image& image) {
    const ui::Size bounds = view.bounds().size;
    const ui::Size natural = image.size();
    if (natural.width <= 0 || natural.height <= 0) return {0, 0};
    switch (view.contentMode()) {
        case ui::ContentMode::scaleToFill:
        case ui::ContentMode::redraw:
            return bounds;
        case ui::ContentMode::scaleAspectFit: {
            const double k = std::min(bounds.width / natural.width, bounds.height / natural.height);
            return {natural.width * k, natural.height * k};
        }
        case ui::ContentMode::scaleAspectFill: {
            const double k = std::max(bounds.width / natural.width, bounds.height / natural.height);
            return {natural.width * k, natural.height * k};
        }
        default:
            return natural;
    }
}

// One colour all over (a stretched fill or line): blowing it up loses nothing.
bool isFlat(const ui::Image& image) {
    const auto& px = image.pixels();
    if (px.size() < 4) return true;
    const std::size_t count = px.size() / 4;
    const std::size_t stride = std::max<std::size_t>(1, count / 512);
    for (std::size_t i = 0; i < count; i += stride) {
        for (int c = 0; c < 4; ++c) {
            if (std::abs(int(px[i * 4 + c]) - int(px[c])) > 8) return false;
        }
    }
    return true;
}

void checkUpscale(Walk& walk, const ui::ImageView& view, const ui::Image& image, const std::string& path,
                  const Rect& onScreen) {
    if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0 || isFlat(image)) return;
    const ui::Size drawn = drawnImageSize(view, image);
    const ui::Size bounds = view.bounds().size;
    if (bounds.width <= 0 || bounds.height <= 0) return;
    // Transforms up the tree grow or shrink it on screen.
    const double zoom = std::max(onScreen.width() / bounds.width, onScreen.height() / bounds.height);
    const double scale = ui::Screen::main().scale() * zoom;
    const double across = drawn.width * scale / image.pixelWidth();
    const double down = drawn.height * scale / image.pixelHeight();
    const double factor = std::max(across, down);
    if (factor <= kUpscaleSlack) return;
    char detail[160];
    std::snprintf(detail, sizeof detail, "a %dx%d pixel picture drawn %.1f times larger, at %.0fx%.0f pt",
                  image.pixelWidth(), image.pixelHeight(), factor, drawn.width * zoom, drawn.height * zoom);
    walk.findings.push_back({"upscaled-picture", path, detail});
}

double linear(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double luminance(const ui::Color& c) {
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}
double contrastRatio(const ui::Color& a, const ui::Color& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
ui::Color over(const ui::Color& top, const ui::Color& below) {
    const double a = std::clamp(top.alpha, 0.0, 1.0);
    return {top.red * a + below.red * (1 - a), top.green * a + below.green * (1 - a), top.blue * a + below.blue * (1 - a), 1};
}

// The colour the drawn screen shows most along the rectangle's edge: what a text or an icon in
// it is drawn on (glyphs and icons keep off their frame's edge).
std::optional<ui::Color> groundAround(const ui::Image& picture, const Rect& rect) {
    const double scale = picture.scale() > 0 ? picture.scale() : 1;
    const int w = picture.pixelWidth();
    const int h = picture.pixelHeight();
    const int x0 = std::clamp(int(std::ceil(rect.minX() * scale)), 0, w - 1);
    const int x1 = std::clamp(int(std::floor(rect.maxX() * scale)) - 1, 0, w - 1);
    const int y0 = std::clamp(int(std::ceil(rect.minY() * scale)), 0, h - 1);
    const int y1 = std::clamp(int(std::floor(rect.maxY() * scale)) - 1, 0, h - 1);
    if (x1 - x0 < 3 || y1 - y0 < 3) return std::nullopt;
    const auto& px = picture.pixels();
    struct Bucket {
        std::size_t n = 0;
        double r = 0, g = 0, b = 0;
    };
    std::unordered_map<std::uint32_t, Bucket> buckets;
    const auto take = [&](int x, int y) {
        const std::size_t at = (std::size_t(y) * w + x) * 4;
        if (at + 3 >= px.size()) return;
        // Sixteen steps a channel: anti-aliased neighbours of one colour fall together.
        const std::uint32_t key = (std::uint32_t(px[at] >> 4) << 8) | (std::uint32_t(px[at + 1] >> 4) << 4) | (px[at + 2] >> 4);
        auto& bucket = buckets[key];
        ++bucket.n;
        bucket.r += px[at];
        bucket.g += px[at + 1];
        bucket.b += px[at + 2];
    };
    for (int x = x0; x <= x1; ++x) {
        take(x, y0);
        take(x, y1);
    }
    for (int y = y0 + 1; y < y1; ++y) {
        take(x0, y);
        take(x1, y);
    }
    const Bucket* most = nullptr;
    for (const auto& [key, bucket] : buckets) {
        if (!most || bucket.n > most->n) most = &bucket;
    }
    if (!most || most->n == 0) return std::nullopt;
    const double n = double(most->n) * 255.0;
    return ui::Color{most->r / n, most->g / n, most->b / n, 1};
}

// Whether the drawn screen shows `colour` somewhere in the rectangle: a text or an icon that is
// covered, or dimmed with its page under a popup's backdrop, shows no pixel of its own colour,
// and is not judged as if it showed.
bool showsColour(const ui::Image& picture, const Rect& rect, const ui::Color& colour) {
    const double scale = picture.scale() > 0 ? picture.scale() : 1;
    const int w = picture.pixelWidth();
    const int h = picture.pixelHeight();
    const int x0 = std::clamp(int(rect.minX() * scale), 0, w);
    const int x1 = std::clamp(int(std::ceil(rect.maxX() * scale)), 0, w);
    const int y0 = std::clamp(int(rect.minY() * scale), 0, h);
    const int y1 = std::clamp(int(std::ceil(rect.maxY() * scale)), 0, h);
    const auto& px = picture.pixels();
    const int r = int(std::lround(colour.red * 255)), g = int(std::lround(colour.green * 255)),
              b = int(std::lround(colour.blue * 255));
    constexpr int kClose = 12;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::size_t at = (std::size_t(y) * w + x) * 4;
            if (std::abs(px[at] - r) <= kClose && std::abs(px[at + 1] - g) <= kClose && std::abs(px[at + 2] - b) <= kClose) {
                return true;
            }
        }
    }
    return false;
}

// The colour of a label's text: its own, or that of the longest run that names one.
ui::Color textColourOf(const ui::Label& label) {
    std::optional<ui::Color> colour;
    std::size_t longest = 0;
    for (const auto& run : label.attributedText().runs()) {
        if (run.attributes.foregroundColor && run.range.length > longest) {
            colour = run.attributes.foregroundColor;
            longest = run.range.length;
        }
    }
    return colour.value_or(label.textColor());
}

// Texts this much narrower than their label, laid against its left edge, were set to start on the
// left; a one-line text that fills its label says nothing of its alignment.
constexpr ui::Float kFlushRoom = 12;

// Where a label's drawn lines start and end across its width (from its leftmost line's start to
// its rightmost line's end); the end lies at or before the start when no line holds anything.
std::pair<ui::Float, ui::Float> linesExtent(const ui::TextLayout& layout, ui::Float width) {
    ui::Float left = width;
    ui::Float right = 0;
    for (const auto& line : layout.lines()) {
        if (line.rect.width() <= 0) continue;
        left = std::min(left, line.rect.minX());
        right = std::max(right, line.rect.maxX());
    }
    return {left, right};
}

void noteFlushLeft(Walk& walk, const ui::Label& label, const std::string& path, const ui::TextLayout& layout) {
    if (layout.lines().empty()) return;
    const ui::Float width = label.bounds().width();
    const auto [left, right] = linesExtent(layout, width);
    if (right <= left) return;
    const ui::Float room = width - right;
    if (left <= 1 && room > std::max<ui::Float>(kFlushRoom, 0.15 * width)) {
        walk.flushLeft.push_back({path, label.text(), room, &label});
    }
}

// A wide heading laid out left to right that sets its words against its right edge with room at
// its left: a left-to-right screen should start it at the left. Figures (an amount, a count at
// a row's end) and narrow labels (a row's trailing word) stand at the right on purpose.
constexpr double kHeadingWidthShare = 0.5;
constexpr double kHeadingPointSize = 18;

void noteFlushRight(Walk& walk, const ui::Label& label, const std::string& path, const ui::TextLayout& layout,
                    const Rect& onScreen) {
    if (label.effectiveUserInterfaceLayoutDirection() == ui::LayoutDirection::rightToLeft || layout.lines().empty()) return;
    const std::string& text = label.text();
    if (readsRightToLeft(text) || std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return;
    if (std::count_if(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }) < 3) return;
    // A heading is set larger or heavier than the page's body.
    const ui::Font& font = label.font();
    if (font.weight < ui::FontWeight::semibold && font.pointSize < kHeadingPointSize &&
        font.family.find("Bold") == std::string::npos) {
        return;
    }
    const ui::Float width = label.bounds().width();
    if (onScreen.width() <= 0 || width < kHeadingWidthShare * ui::Screen::main().bounds().width()) return;
    const auto [left, right] = linesExtent(layout, width);
    if (right <= left || right < width - 1 || left <= std::max<ui::Float>(kFlushRoom, 0.3 * width)) return;
    walk.flushRight.push_back({path, text, left, &label});
}

// A label of a left-to-right screen laid out right to left (its direction turned by its row or
// its own setting) that sets a Latin text against its right edge with room at its left.
void noteLaidRightToLeft(Walk& walk, const ui::Label& label, const std::string& path, const ui::TextLayout& layout) {
    if (label.effectiveUserInterfaceLayoutDirection() != ui::LayoutDirection::rightToLeft || layout.lines().empty()) return;
    if (readsRightToLeft(label.text())) return;
    const ui::Float width = label.bounds().width();
    const auto [left, right] = linesExtent(layout, width);
    if (right <= left || right < width - 1 || left <= std::max<ui::Float>(kFlushRoom, 0.15 * width)) return;
    walk.againstLanguage.push_back({"laid-against-language", path,
                                    "\"" + label.text() + "\" is laid out right to left, against the right edge with " +
                                        std::to_string(int(left)) + " pt free at its left, in a left-to-right screen"});
}

// Smaller than this across or down, a picture is a dot or a hairline: no direction to read.
constexpr ui::Float kDirectionalSide = 4;

// A directional picture as this drawing shows it: where it sits across the screen and whether it
// is drawn turned, by its image view or by flips on its way up the tree.
void noteDirectionalIcon(Walk& walk, const ui::ImageView& view, const std::string& path, const Rect& visible,
                         std::size_t order) {
    const auto& image = view.displayedImage();
    if (!image || image->pixelWidth() == 0 || image->pixelHeight() == 0) return;
    if (!image->flipsForRightToLeftLayoutDirection() && !view.flipsImageForRightToLeftLayoutDirection()) return;
    if (visible.width() < kDirectionalSide || visible.height() < kDirectionalSide) return;
    // A transform that turns x back (a mirror, a half turn) on the view or above it turns the
    // picture; two of them cancel.
    bool flipped = false;
    for (const ui::View* at = &view; at; at = at->superview()) flipped = flipped != (at->transform().a < 0);
    const ui::Float width = ui::Screen::main().bounds().width();
    walk.icons.push_back({{path, width > 0 ? visible.midX() / width : 0.5, flipped != view.showsImageMirrored()},
                          {&view, path, {}, visible, order}});
}

// A badge's disc: a small, nearly square view of an opaque colour rounded into a circle, with a
// label in it for its number or word (a plain dot, a radio ring or a swatch carries none).
constexpr ui::Float kBadgeMinSide = 8;
constexpr ui::Float kBadgeMaxSide = 36;

bool holdsLabel(const ui::View& view) {
    if (dynamic_cast<const ui::Label*>(&view)) return true;
    return std::any_of(view.subviews().begin(), view.subviews().end(), [](const auto& sub) { return holdsLabel(*sub); });
}

bool isBadgeDisc(const ui::View& view, const Rect& visible) {
    // A round button (a switch's thumb among them) is a control: its title is not a badge's word.
    if (dynamic_cast<const ui::Button*>(&view)) return false;
    const auto background = view.backgroundColor();
    if (!background || background->alpha < 0.95) return false;
    const Rect bounds = view.bounds();
    const ui::Float side = std::min(bounds.width(), bounds.height());
    if (side < kBadgeMinSide || side > kBadgeMaxSide || std::max(bounds.width(), bounds.height()) > 1.3 * side) return false;
    if (visible.width() < 0.9 * bounds.width() || visible.height() < 0.9 * bounds.height()) return false;
    return view.layer().cornerRadius() >= 0.4 * side && holdsLabel(view);
}

// A control of a bar or a corner: small, and one of the kinds a shopper finds at a side (a button,
// a stepper, a switch, a badge, a small picture such as a check mark or a search glass). A
// picture in a button is the button's; a directional picture is judged by its turn and side.
constexpr ui::Float kControlSide = 64;

bool isSideControl(const ui::View& view, const Rect& visible) {
    if (visible.width() < kDirectionalSide * 2 || visible.height() < kDirectionalSide * 2) return false;
    if (visible.width() > kControlSide || visible.height() > kControlSide) return false;
    if (dynamic_cast<const ui::Button*>(&view) || dynamic_cast<const ui::Stepper*>(&view) ||
        dynamic_cast<const ui::Switch*>(&view)) {
        return true;
    }
    if (const auto* picture = dynamic_cast<const ui::ImageView*>(&view)) {
        const auto& image = picture->displayedImage();
        if (!image || image->pixelWidth() == 0 || dynamic_cast<const ui::Button*>(view.superview())) return false;
        return !image->flipsForRightToLeftLayoutDirection() && !picture->flipsImageForRightToLeftLayoutDirection();
    }
    return isBadgeDisc(view, visible);
}

void visit(Walk& walk, const ui::View& view, const std::string& parentPath, Rect clip, const Rect& windowFrame,
           double alpha) {
    if (view.isHidden() || view.alpha() < 0.01) return;
    alpha *= view.alpha();
    const std::string path = parentPath.empty() ? segmentOf(view) : parentPath + "/" + segmentOf(view);
    const std::size_t order = walk.order++;
    const Rect inWindow = view.convertRectTo(view.bounds(), nullptr);
    const Rect onScreen = inWindow.offsetBy(windowFrame.origin.x, windowFrame.origin.y);
    const Rect visible = onScreen.intersection(clip);
    const bool shows = !visible.isNull() && visible.width() > 0 && visible.height() > 0;

    if (shows && alpha >= 0.95) {
        const auto background = view.backgroundColor();
        const auto* glass = dynamic_cast<const ui::VisualEffectView*>(&view);
        // A blur frosts the texts beneath it (the renderer blurs what lies under it) as an opaque
        // ground would hide them.
        if ((background && background->alpha >= 0.95) || (glass && glass->effect())) {
            walk.covers.push_back({&view, visible, order});
        }
    }
    if (shows) {
        if (const auto background = view.backgroundColor(); background && background->alpha * alpha >= 0.05) {
            const double shade = background->alpha * alpha;
            const Rect screen = ui::Screen::main().bounds();
            const double share = (visible.width() * visible.height()) / (screen.width() * screen.height());
            if (shade < 0.95 && share >= kBackdropShare) {
                walk.backdrops.push_back({&view, path, visible, order});
            } else {
                walk.drawn.push_back({&view, visible, order});
            }
            if (shade < 0.95) walk.shades.push_back({&view, visible, order});
        }
    }

    if (shows && isBadgeDisc(view, visible)) walk.badges.push_back({&view, path, {}, visible, order});
    if (shows && isSideControl(view, visible)) {
        const ui::Float width = ui::Screen::main().bounds().width();
        walk.controls.push_back({{path, width > 0 ? visible.midX() / width : 0.5}, {&view, path, {}, visible, order}});
    }
    if (dynamic_cast<const ui::ActivityIndicatorView*>(&view) && shows) walk.spinners.push_back({&view, path, {}, visible, order});
    if (const auto* list = dynamic_cast<const ui::CollectionViewCore*>(&view); list && shows) {
        walk.lists.push_back({list, {&view, path, {}, visible, order}});
    }

    const auto addText = [&](std::string text, const Rect& rect) {
        if (text.empty()) return;
        const Rect shown = rect.intersection(clip);
        if (shown.isNull() || shown.width() <= 0 || shown.height() <= 0) return;
        walk.drawn.push_back({&view, shown, order});
        walk.texts.push_back({&view, path, std::move(text), shown, order});
    };

    if (const auto* label = dynamic_cast<const ui::Label*>(&view)) {
        // A label that hands its text to an inner label is checked through that one.
        if (!label->text().empty() && !hasDescendantLabelWithText(*label, label->text())) {
            const auto layout = label->currentLayout();
            const Rect local = labelTextRect(*label, layout);
            if (!local.isNull()) {
                const Rect text = view.convertRectTo(local, nullptr).offsetBy(windowFrame.origin.x, windowFrame.origin.y);
                addText(label->text(), text);
                if (shows) {
                    checkLabelCut(walk, *label, path, layout, text, text.intersection(clip));
                    noteFlushLeft(walk, *label, path, layout);
                    if (walk.context.language != "he") {
                        noteLaidRightToLeft(walk, *label, path, layout);
                        noteFlushRight(walk, *label, path, layout, text);
                    }
                    ui::Color colour = textColourOf(*label);
                    colour.alpha *= alpha;
                    walk.marks.push_back({{&view, path, {}, text.intersection(clip), order}, "\"" + label->text() + "\"", colour});
                }
            }
        }
    } else if (const auto* field = dynamic_cast<const ui::TextField*>(&view)) {
        if (shows && (field->isFirstResponder() || field->isEditing() || !field->text().empty())) {
            walk.fields.push_back({{&view, path, {}, visible, order}, field});
        }
    } else if (!dynamic_cast<const ui::Button*>(&view)) {
        // Buttons and fields show their texts in labels of their own.
        addText(view.visibleText(), onScreen);
    }

    if (const auto* picture = dynamic_cast<const ui::ImageView*>(&view);
        picture && shows && visible.width() >= kPictureSide && visible.height() >= kPictureSide &&
        !dynamic_cast<const ui::Button*>(view.superview())) {
        const auto& image = picture->displayedImage();
        if (!image || image->pixelWidth() == 0 || image->pixelHeight() == 0) {
            ScreenFinding finding{"empty-picture", path, "no picture in a view of " + std::to_string(int(visible.width())) +
                                                             "x" + std::to_string(int(visible.height())) + " pt"};
            if (const auto background = view.backgroundColor(); background && background->alpha * alpha >= 0.95) {
                walk.filledEmptyPictures.push_back({{&view, visible, order}, std::move(finding)});
            } else {
                walk.findings.push_back(std::move(finding));
            }
        } else if (isErrorImage(*image)) {
            walk.findings.push_back({"error-picture", path, "the error picture stands where a picture belongs"});
        }
    }
    if (const auto* picture = dynamic_cast<const ui::ImageView*>(&view); picture && shows) {
        if (const auto& image = picture->displayedImage(); image && image->pixelWidth() > 0) {
            walk.drawn.push_back({&view, visible, order});
            walk.pictures.push_back({&view, visible, order});
            if (visible.width() >= kPictureSide && visible.height() >= kPictureSide) {
                walk.shownPictures.push_back({&view, path, {}, visible, order});
            }
            checkUpscale(walk, *picture, *image, path, onScreen);
            noteDirectionalIcon(walk, *picture, path, visible, order);
            if (picture->isTemplate() && visible.width() <= kIconSide && visible.height() <= kIconSide) {
                ui::Color colour = picture->tintColor();
                colour.alpha *= alpha;
                walk.marks.push_back({{&view, path, {}, visible, order}, "the tinted icon", colour});
            }
        }
    }

    if (view.clipsToBounds()) clip = clip.intersection(onScreen);
    if (clip.isNull() || clip.width() <= 0 || clip.height() <= 0) return;
    // Subviews in drawing order, with the view's own opaque layers between them (a camera
    // preview drawn over the caption beneath it): such a layer covers what came before it.
    const auto subviews = std::vector<std::shared_ptr<ui::View>>(view.subviews());
    std::vector<bool> visited(subviews.size(), false);
    bool afterSubview = false;
    for (const auto& sublayer : std::vector<std::shared_ptr<ui::Layer>>(view.layer().sublayers())) {
        const auto owner = std::find_if(subviews.begin(), subviews.end(),
                                        [&](const auto& sub) { return &sub->layer() == sublayer.get(); });
        if (owner != subviews.end()) {
            visited[std::size_t(owner - subviews.begin())] = true;
            afterSubview = true;
            visit(walk, **owner, path, clip, windowFrame, alpha);
            continue;
        }
        if (!afterSubview || sublayer->isHidden() || sublayer->opacity() * alpha < 0.95) continue;
        const auto background = sublayer->backgroundColor();
        if (!background || background->alpha < 0.95) continue;
        const Rect layerRect = view.convertRectTo(sublayer->frame(), nullptr)
                                   .offsetBy(windowFrame.origin.x, windowFrame.origin.y)
                                   .intersection(clip);
        if (!layerRect.isNull() && layerRect.width() > 0 && layerRect.height() > 0) {
            walk.covers.push_back({nullptr, layerRect, walk.order++});
        }
    }
    for (std::size_t i = 0; i < subviews.size(); ++i) {
        if (!visited[i]) visit(walk, *subviews[i], path, clip, windowFrame, alpha);
    }
}

bool isOccluded(const TextItem& text, const std::vector<Cover>& covers) {
    const Rect inner = text.rect.insetBy(0.5, 0.5);
    std::vector<const Rect*> meeting;
    for (const auto& cover : covers) {
        if (cover.order <= text.order || isAncestor(cover.view, text.view)) continue;
        if (cover.rect.contains(inner)) return true;
        if (cover.rect.intersects(inner)) meeting.push_back(&cover.rect);
    }
    if (meeting.size() < 2) return false;
    // Hidden just as well under several later views laid edge to edge (the rows of an action
    // sheet): every point of a grid over it lies under one of them.
    constexpr int kSteps = 6;
    for (int i = 0; i <= kSteps; ++i) {
        for (int j = 0; j <= kSteps; ++j) {
            const ui::Point at{inner.minX() + inner.width() * i / kSteps, inner.minY() + inner.height() * j / kSteps};
            const bool under = std::any_of(meeting.begin(), meeting.end(), [&](const Rect* rect) {
                return at.x >= rect->minX() && at.x <= rect->maxX() && at.y >= rect->minY() && at.y <= rect->maxY();
            });
            if (!under) return false;
        }
    }
    return true;
}

// More than this share of a text or a picture under later opaque views hides it from the shopper.
constexpr double kCoveredShare = 0.5;

const ui::View* commonAncestor(const ui::View* a, const ui::View* b) {
    for (const ui::View* up = a; up; up = up->superview()) {
        if (up == b || isAncestor(up, b)) return up;
    }
    return nullptr;
}

// Whether the views meet inside one thing on the screen (a cell, a bar, a card), laid out to be
// seen side by side: a page-sized view holds layers meant to stack instead (a popup over its
// page, a drawer pulled up over the shelf, a page pushed over another).
bool meetInAComponent(const ui::View& item, const ui::View& cover) {
    const ui::View* both = commonAncestor(&item, &cover);
    if (!both || !both->superview()) return false;
    const Rect area = both->convertRectTo(both->bounds(), nullptr);
    const Rect screen = ui::Screen::main().bounds();
    return area.width() * area.height() < kBackdropShare * screen.width() * screen.height();
}

// Whether the item lies in a scroll view the cover is not in: the shopper scrolls it out from
// under the cover (a row passing beneath a bar laid over the list).
bool scrollsFromUnder(const ui::View& item, const ui::View& cover) {
    for (const ui::View* up = item.superview(); up; up = up->superview()) {
        if (dynamic_cast<const ui::ScrollView*>(up)) return !isAncestor(up, &cover);
    }
    return false;
}

// The share of `rect` the rectangles cover together.
double coveredShareOf(const Rect& rect, const std::vector<Rect>& over) {
    const double whole = rect.width() * rect.height();
    if (over.empty() || whole <= 0) return 0;
    std::vector<ui::Float> xs{rect.minX(), rect.maxX()};
    std::vector<ui::Float> ys{rect.minY(), rect.maxY()};
    for (const auto& r : over) {
        xs.insert(xs.end(), {r.minX(), r.maxX()});
        ys.insert(ys.end(), {r.minY(), r.maxY()});
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    double covered = 0;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
            const ui::Float w = xs[i + 1] - xs[i];
            const ui::Float h = ys[j + 1] - ys[j];
            if (w <= 0 || h <= 0) continue;
            const ui::Point middle{xs[i] + w / 2, ys[j] + h / 2};
            if (!rect.contains(middle)) continue;
            if (std::any_of(over.begin(), over.end(), [&](const Rect& r) { return r.contains(middle); })) covered += w * h;
        }
    }
    return covered / whole;
}

// "covered" when more than half of the item lies under bare opaque views drawn after it within
// the same cell, bar or card; the detail names the view that hides most of it. A view that shows
// a text or a picture of its own (in `carriers`) is a panel shown in place of what lies beneath
// (a prompt, a list of suggestions, a button asking for the camera), not a ground over it.
void checkCovered(Walk& walk, const TextItem& item, const std::string& what,
                  const std::unordered_set<const ui::View*>& carriers) {
    if (item.rect.isNull() || item.rect.width() <= 0 || item.rect.height() <= 0) return;
    std::vector<Rect> over;
    const Cover* most = nullptr;
    double mostArea = 0;
    for (const auto& cover : walk.covers) {
        // A layer of its own (a camera preview) is its view's picture, drawn over on purpose.
        if (!cover.view || cover.order <= item.order || cover.view == item.view || isAncestor(cover.view, item.view)) continue;
        // A frosted glass shows what lies under it, blurred: a look of its own, not a hidden part.
        if (dynamic_cast<const ui::VisualEffectView*>(cover.view) || carriers.contains(cover.view)) continue;
        const Rect both = cover.rect.intersection(item.rect);
        if (both.isNull() || both.width() <= 0 || both.height() <= 0) continue;
        if (!meetInAComponent(*item.view, *cover.view) || scrollsFromUnder(*item.view, *cover.view)) continue;
        over.push_back(both);
        if (both.width() * both.height() > mostArea) {
            mostArea = both.width() * both.height();
            most = &cover;
        }
    }
    const double share = coveredShareOf(item.rect, over);
    if (share <= kCoveredShare || !most) return;
    walk.coveredItems.insert(item.path);
    char percent[16];
    std::snprintf(percent, sizeof percent, "%.0f %%", share * 100);
    walk.findings.push_back({"covered", item.path,
                             what + " lies " + percent + " under " + viewPath(*most->view) + ", drawn over it"});
}

// A share of a text's box under a later control of its own cell, bar or card past which the
// shopper sees the control lie across the text (a badge over a name, a tab across a tile).
constexpr double kPartlyCoveredShare = 0.15;

// "partly-covered" for a text that a later opaque view, picture or text of the same component
// lies across, by more than a sliver and up to the half the "covered" rule takes; and for a
// picture that a later text of the same component runs across (a card number over its chip).
void checkPartlyCovered(Walk& walk, const TextItem& item, bool isText, const std::string& what) {
    if (item.rect.isNull() || item.rect.width() <= 0 || item.rect.height() <= 0 || walk.coveredItems.contains(item.path)) return;
    std::vector<Rect> over;
    const ui::View* most = nullptr;
    double mostArea = 0;
    const auto consider = [&](const ui::View* view, const Rect& rect, std::size_t order) {
        if (!view || order <= item.order || view == item.view || isAncestor(view, item.view) || isAncestor(item.view, view)) return;
        if (dynamic_cast<const ui::VisualEffectView*>(view)) return;
        const Rect both = rect.intersection(item.rect);
        if (both.isNull() || both.width() <= kOverlapSlack || both.height() <= kOverlapSlack) return;
        if (!meetInAComponent(*item.view, *view) || scrollsFromUnder(*item.view, *view)) return;
        over.push_back(both);
        if (both.width() * both.height() > mostArea) {
            mostArea = both.width() * both.height();
            most = view;
        }
    };
    if (isText) {
        for (const auto& cover : walk.covers) consider(cover.view, cover.rect, cover.order);
        for (const auto& picture : walk.shownPictures) consider(picture.view, picture.rect, picture.order);
    } else {
        // A title over a banner's photo is its look; across an icon or a chip it is in the way.
        if (item.rect.width() > kIconSide || item.rect.height() > kIconSide) return;
        for (const auto& text : walk.texts) consider(text.view, text.rect, text.order);
    }
    if (!most) return;
    const double share = coveredShareOf(item.rect, over);
    if (share <= kPartlyCoveredShare || share > kCoveredShare) return;
    char percent[16];
    std::snprintf(percent, sizeof percent, "%.0f %%", share * 100);
    walk.findings.push_back({"partly-covered", item.path, what + " lies " + percent + " under " + viewPath(*most) + ", drawn across it"});
}

// A control that straddles a pack's edge (a badge half over one pack, a button across a
// photo's corner) or a spinner turning over a text lies over what the shopper reads.
constexpr double kStraddleShare = 0.15;
// A mark on a picture is at most this share of the picture's side.
constexpr double kMarkShare = 0.35;

void checkControlsOver(Walk& walk, const std::vector<const TextItem*>& shown) {
    std::set<std::string> reported;
    const auto report = [&](const TextItem& control, const TextItem& under, const std::string& what) {
        if (!reported.insert(control.path + " " + under.path).second) return;
        walk.findings.push_back({"control-over", control.path, what + " " + under.path});
    };
    const auto apart = [](const TextItem& a, const TextItem& b) {
        return a.view != b.view && !isAncestor(a.view, b.view) && !isAncestor(b.view, a.view);
    };
    for (const auto& spinner : walk.spinners) {
        if (isOccluded(spinner, walk.covers)) continue;
        for (const auto* text : shown) {
            if (text->order > spinner.order || !apart(*text, spinner)) continue;
            const Rect both = spinner.rect.intersection(text->rect);
            if (both.isNull() || both.width() <= kOverlapSlack || both.height() <= kOverlapSlack) continue;
            report(spinner, *text, "a spinner drawn over the text of");
        }
    }
    for (const auto& [side, control] : walk.controls) {
        if (isOccluded(control, walk.covers)) continue;
        const double area = control.rect.width() * control.rect.height();
        if (area <= 0) continue;
        for (const auto& picture : walk.shownPictures) {
            if (picture.order > control.order || !apart(picture, control)) continue;
            if (picture.rect.width() <= kIconSide || picture.rect.height() <= kIconSide) continue;
            if (!meetInAComponent(*picture.view, *control.view) || scrollsFromUnder(*picture.view, *control.view)) continue;
            const Rect both = control.rect.intersection(picture.rect);
            if (both.isNull() || both.width() <= kOverlapSlack || both.height() <= kOverlapSlack) continue;
            const double inside = both.width() * both.height() / area;
            if (inside < kStraddleShare || inside > 1 - kStraddleShare) continue;
            report(control, picture, "a control straddling the edge of the picture");
        }
    }
    // A mark on a pack's corner (an offer's badge) grows with its tile: on a magnified tile it
    // passes a bar control's size, and is still a mark when it straddles a neighbouring pack.
    const auto isMark = [](const TextItem& mark, const TextItem& on) {
        const auto* view = dynamic_cast<const ui::ImageView*>(mark.view);
        if (!view || !view->displayedImage() || dynamic_cast<const ui::Button*>(view->superview())) return false;
        if (view->displayedImage()->flipsForRightToLeftLayoutDirection() || view->flipsImageForRightToLeftLayoutDirection()) return false;
        const ui::Float side = std::max(mark.rect.width(), mark.rect.height());
        if (side <= kControlSide || side > kMarkShare * std::min(on.rect.width(), on.rect.height())) return false;
        const Rect both = mark.rect.intersection(on.rect);
        return !both.isNull() && both.width() * both.height() >= (1 - kStraddleShare) * mark.rect.width() * mark.rect.height();
    };
    for (const auto& on : walk.shownPictures) {
        if (on.rect.width() <= kControlSide / kMarkShare || on.rect.height() <= kControlSide / kMarkShare) continue;
        for (const auto& mark : walk.shownPictures) {
            if (mark.order < on.order || !apart(mark, on) || !isMark(mark, on) || isOccluded(mark, walk.covers)) continue;
            const double area = mark.rect.width() * mark.rect.height();
            for (const auto& picture : walk.shownPictures) {
                if (&picture == &on || &picture == &mark || picture.order > mark.order || !apart(picture, mark)) continue;
                if (picture.rect.width() <= kIconSide || picture.rect.height() <= kIconSide) continue;
                if (!meetInAComponent(*picture.view, *mark.view) || scrollsFromUnder(*picture.view, *mark.view)) continue;
                const Rect both = mark.rect.intersection(picture.rect);
                if (both.isNull() || both.width() <= kOverlapSlack || both.height() <= kOverlapSlack) continue;
                const double inside = both.width() * both.height() / area;
                if (inside < kStraddleShare || inside > 1 - kStraddleShare) continue;
                report(mark, picture, "a control straddling the edge of the picture");
            }
        }
    }
}

// Removes every name from the text, so only the app's own words are left to judge.
std::string withoutNames(std::string text, const std::vector<std::string>& names) {
    for (const auto& name : names) {
        if (name.size() < 2) continue;
        for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at)) text.replace(at, name.size(), " ");
    }
    return text;
}

// Decodes UTF-8 leniently (a broken byte is skipped).
std::vector<char32_t> codePoints(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= text.size()) {
            ++i;
            continue;
        }
        char32_t code = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(code);
        i += extra + 1;
    }
    return out;
}

bool isHebrewLetter(char32_t c) { return c >= 0x05D0 && c <= 0x05EA; }
bool isLatinLetter(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

// Addresses and links are written as they are in any language, and so are codes that carry
// digits (an order number such as "EXT-1001-5101").
bool isAddressToken(std::string_view word) {
    return word.find('@') != std::string_view::npos || word.starts_with("http") || word.starts_with("www.") ||
           std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> otherScriptIn(const std::string& text, const ScreenCheckContext& context) {
    const std::string rest = withoutNames(text, context.names);
    const bool hebrew = context.language == "he";
    std::string word;
    const auto judge = [&](const std::string& token) -> bool {
        if (token.empty() || isAddressToken(token)) return false;
        // A mask ("XXXX" of a card number) repeats one letter: it stands for digits, in any script.
        const auto letters = codePoints(token);
        if (letters.size() >= 3 && std::all_of(letters.begin(), letters.end(), [&](char32_t c) { return c == letters[0]; })) {
            return false;
        }
        int run = 0;
        for (const char32_t c : codePoints(token)) {
            if (hebrew ? isLatinLetter(c) : isHebrewLetter(c)) {
                // One Hebrew letter is enough to be wrong in English; a lone Latin letter in
                // Hebrew is a symbol (a size "L", a unit) more often than a word.
                if (!hebrew || ++run >= 2) return true;
            } else {
                run = 0;
            }
        }
        return false;
    };
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i == rest.size() || rest[i] == ' ' || rest[i] == '\n' || rest[i] == '\t') {
            if (judge(word)) return word;
            word.clear();
        } else {
            word += rest[i];
        }
    }
    return std::nullopt;
}

// ---- The wrong language in the same script --------------------------------------------------

// The system's word lists (wamerican, wdutch): a word of an English screen that Dutch has and
// English has not is Dutch left on it. Each list is read once into one buffer, looked up by view.
class WordList {
public:
    explicit WordList(const char* file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream read;
        read << in.rdbuf();
        text_ = std::move(read).str();
        for (char& c : text_) c = char(std::tolower(static_cast<unsigned char>(c)));
        std::size_t start = 0;
        while (start < text_.size()) {
            const auto end = std::min(text_.find('\n', start), text_.size());
            if (end > start) words_.insert(std::string_view(text_).substr(start, end - start));
            start = end + 1;
        }
    }
    bool empty() const { return words_.empty(); }
    bool contains(std::string_view lowerCaseWord) const { return words_.contains(lowerCaseWord); }

private:
    std::string text_;
    std::unordered_set<std::string_view> words_;
};

const WordList& englishWords() {
    static const WordList words("/usr/share/dict/american-english");
    return words;
}
const WordList& dutchWords() {
    static const WordList words("/usr/share/dict/dutch");
    return words;
}

// Whether the dot at `at` joins two parts of an address ("noa.levi@example.com", "www.example"):
// a letter follows it directly.
bool addressFollows(const std::string& text, std::ptrdiff_t at) {
    const auto next = std::size_t(at) + 1;
    return next < text.size() && std::isalpha(static_cast<unsigned char>(text[next]));
}

// Whether English has the word, alone or as two words joined ("barcode").
bool isEnglishWord(const std::string& lower) {
    if (englishWords().contains(lower)) return true;
    for (std::size_t cut = 3; cut + 3 <= lower.size(); ++cut) {
        if (englishWords().contains(std::string_view(lower).substr(0, cut)) &&
            englishWords().contains(std::string_view(lower).substr(cut))) {
            return true;
        }
    }
    return false;
}

// The first Dutch word of an English text (names taken out): plain ASCII letters, three or more,
// in the Dutch list and not in English. A capitalised word may be a person's name ("Noa",
// "Vries"), and a short one in capitals an abbreviation ("SMS"): they count when long (a title
// in capitals, a compound such as "Bezorgdatum"), words in lower case always. Words of an
// address or a link are not judged.
std::optional<std::string> dutchWordIn(const std::string& text, const ScreenCheckContext& context) {
    const std::string rest = withoutNames(text, context.names);
    std::string word;
    std::optional<std::string> found;
    const auto judge = [&] {
        const bool lower = !word.empty() && word[0] >= 'a' && word[0] <= 'z';
        if (word.size() >= 3 && !found && (lower || word.size() >= 8 ||
                                           (word.size() >= 5 && std::all_of(word.begin(), word.end(), [](char c) {
                                                return c >= 'A' && c <= 'Z';
                                            })))) {
            std::string folded = word;
            for (char& c : folded) c = char(std::tolower(static_cast<unsigned char>(c)));
            if (!isEnglishWord(folded) && dutchWords().contains(folded)) found = word;
        }
        word.clear();
    };
    for (const char& c : rest) {
        if (c >= 'A' && c <= 'Z' && !word.empty() && word.back() >= 'a' && word.back() <= 'z') {
            // A camel-case identifier is a developer's text, not a word of a language.
            word = "#";
        } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            if (word.empty() || word[0] != '#') word += c;
        } else if (static_cast<unsigned char>(c) >= 0x80 || (c >= '0' && c <= '9') || c == '@' || c == '_' ||
                   (c == '.' && !word.empty() && word[0] != '#' && addressFollows(rest, &c - rest.data()))) {
            // A word with other letters or figures in it (an accented name, a code) is not judged.
            word.clear();
            word += '#';
        } else {
            if (word.empty() || word[0] != '#') judge();
            word.clear();
        }
    }
    if (word.empty() || word[0] != '#') judge();
    return found;
}

// A unit written with a Latin letter after a figure ("500 g", "1.5 l") on a Hebrew screen: the
// Hebrew texts name their units in Hebrew.
std::optional<std::string> latinUnitIn(const std::string& text) {
    static const std::regex unit(R"((^|[^A-Za-z])[0-9][0-9.,]*\s?([a-z]{1,2})($|[^A-Za-z]))");
    std::smatch match;
    for (auto from = text.cbegin(); std::regex_search(from, text.cend(), match, unit); from = match[2].second) {
        // "2 x 3" multiplies.
        if (match[2].str() != "x") return match[2].str();
    }
    return std::nullopt;
}

// Whether the text's first letter (of either script) is Hebrew: a text that reads right to left.
bool readsRightToLeft(const std::string& text) {
    for (const char32_t c : codePoints(text)) {
        if (isHebrewLetter(c)) return true;
        if (isLatinLetter(c)) return false;
    }
    return false;
}

// How an amount is written: the currency sign before or after the figures, a space between them
// or none, and the decimal mark, drawn as a sample ("\u20AA 0.00", "0,00\u20AC").
struct PriceStyle {
    bool signFirst = false;
    bool spaced = false;
    char decimal = '.';
    std::string sign;

    std::string sample() const {
        const std::string figures = std::string("0") + decimal + "00";
        const std::string gap = spaced ? " " : "";
        return signFirst ? sign + gap + figures : figures + gap + sign;
    }
    auto key() const { return std::make_tuple(signFirst, spaced, decimal); }
};

// The amounts written in the text with a currency sign beside them. A sign between two amounts
// belongs to the one it touches ("5.79\u20AA 4.63\u20AA", "\u20AA5.79 \u20AA4.63").
std::vector<PriceStyle> priceStylesIn(const std::string& text) {
    enum class Kind { number, sign, gap, other };
    struct Token {
        Kind kind;
        std::string text;
    };
    std::vector<Token> tokens;
    const auto isDigit = [](char32_t c) { return c >= '0' && c <= '9'; };
    const auto signOf = [](char32_t c) -> const char* {
        switch (c) {
            case 0x20AA: return "\u20AA";
            case 0x20AC: return "\u20AC";
            case 0x00A3: return "\u00A3";
            case '$': return "$";
            default: return nullptr;
        }
    };
    const auto points = codePoints(text);
    for (std::size_t i = 0; i < points.size();) {
        const char32_t c = points[i];
        if (isDigit(c)) {
            std::string figures;
            bool mark = false;
            while (i < points.size()) {
                if (isDigit(points[i])) {
                    figures += char(points[i++]);
                } else if (!mark && (points[i] == '.' || points[i] == ',') && i + 1 < points.size() && isDigit(points[i + 1])) {
                    mark = true;
                    figures += char(points[i++]);
                } else {
                    break;
                }
            }
            tokens.push_back({Kind::number, figures});
        } else if (const char* sign = signOf(c)) {
            tokens.push_back({Kind::sign, sign});
            ++i;
        } else if (c == ' ' || c == 0x00A0 || c == 0x202F) {
            tokens.push_back({Kind::gap, " "});
            ++i;
        } else {
            tokens.push_back({Kind::other, {}});
            ++i;
        }
    }
    // The number next to token `at` in direction `step`, across at most one gap.
    const auto neighbour = [&](std::size_t at, int step) -> std::optional<std::pair<std::size_t, bool>> {
        std::size_t i = at;
        bool gap = false;
        for (int moved = 0; moved < 2; ++moved) {
            if ((step < 0 && i == 0) || (step > 0 && i + 1 >= tokens.size())) return std::nullopt;
            i = std::size_t(std::ptrdiff_t(i) + step);
            if (tokens[i].kind == Kind::number) return std::make_pair(i, gap);
            if (tokens[i].kind != Kind::gap || gap) return std::nullopt;
            gap = true;
        }
        return std::nullopt;
    };
    std::map<std::size_t, PriceStyle> byNumber;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != Kind::sign) continue;
        const auto before = neighbour(i, -1);
        const auto after = neighbour(i, +1);
        bool first;
        if (before && after) {
            first = before->second && !after->second;
        } else if (before || after) {
            first = bool(after);
        } else {
            continue;
        }
        const auto& [number, gap] = first ? *after : *before;
        const auto& figures = tokens[number].text;
        const auto mark = figures.find_first_of(".,");
        byNumber.try_emplace(number, PriceStyle{first, gap, mark == std::string::npos ? '.' : figures[mark], tokens[i].text});
    }
    std::vector<PriceStyle> styles;
    for (auto& [at, style] : byNumber) styles.push_back(std::move(style));
    return styles;
}

// The amounts with cents written with no currency sign beside them (across at most one space):
// "save 4.90" reads as money to nobody. Figures followed by a word ("0.50 kg", "1.25 litre") or a
// percent sign are a measure, and figures joined to more figures by a mark, a colon, a slash or a
// dash (a date "01.01.26", a range "10:00-12.30", a version "1.2.30") are no amount.
std::vector<std::string> bareAmountsIn(const std::string& text) {
    const auto points = codePoints(text);
    const auto isDigit = [](char32_t c) { return c >= '0' && c <= '9'; };
    const auto isSign = [](char32_t c) { return c == 0x20AA || c == 0x20AC || c == 0x00A3 || c == '$'; };
    const auto isSpace = [](char32_t c) { return c == ' ' || c == 0x00A0 || c == 0x202F; };
    const auto isJoiner = [](char32_t c) { return c == '.' || c == ',' || c == ':' || c == '/' || c == '-'; };
    std::vector<std::string> bare;
    for (std::size_t i = 0; i < points.size();) {
        if (!isDigit(points[i]) || (i > 0 && (isDigit(points[i - 1]) || isJoiner(points[i - 1])))) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < points.size() && isDigit(points[i])) ++i;
        const bool cents = i + 2 < points.size() && (points[i] == '.' || points[i] == ',') && isDigit(points[i + 1]) &&
                           isDigit(points[i + 2]) && (i + 3 == points.size() || !isDigit(points[i + 3]));
        if (!cents) continue;
        const std::size_t end = i + 3;
        i = end;
        if (end < points.size() && (isJoiner(points[end]) || points[end] == '%')) continue;
        std::size_t before = start;
        // A minus sign may stand between the currency and the figures ("\u20AA \u22125.00").
        if (before > 0 && points[before - 1] == 0x2212) --before;
        if (before > 0 && isSpace(points[before - 1])) --before;
        std::size_t after = end;
        if (after < points.size() && isSpace(points[after])) ++after;
        if ((before > 0 && isSign(points[before - 1])) || (after < points.size() && isSign(points[after]))) continue;
        if (after < points.size() && (isLatinLetter(points[after]) || isHebrewLetter(points[after]) || points[after] == '%')) {
            continue;
        }
        std::string figures;
        for (std::size_t k = start; k < end; ++k) figures += char(points[k]);
        bare.push_back(figures);
    }
    return bare;
}

// Amounts written as no price is: one decimal beside a currency sign ("\u20AA 0.0"), in a range or
// a balance ("12.0-19.0", "25.0 left"), a multi-buy
// of bare figures ("2 for 18"), and bare figures taken off ("1.00 off").
std::optional<std::string> oddAmountIn(const std::string& text) {
    static const std::regex oneDecimal(
        "((\u20AA|\u20AC|\u00A3|\\$)\\s?[0-9]+[.,][0-9](?![0-9]))|((^|[^0-9.,])[0-9]+[.,][0-9]\\s?(\u20AA|\u20AC|\u00A3|\\$))");
    static const std::regex multiBuy("(^|[^0-9.,\u20AA\u20AC\u00A3$])[0-9]+ for [0-9]+([.,][0-9]+)?(?![0-9.,]|\\s?(\u20AA|\u20AC|\u00A3|\\$))");
    static const std::regex takenOff("(^|[^0-9.,\u20AA\u20AC\u00A3$ ]|[^\u20AA\u20AC\u00A3$] )[0-9]+[.,][0-9]{2} off($|[^A-Za-z])");
    // A range of prices or a balance keeps its one decimal even with no sign by it: "12.0-19.0",
    // "25.0 left" (a range of weights names its unit after it, "1.5-2.0 kg").
    static const std::regex oneDecimalRange(
        "(^|[^0-9.,])[0-9]+[.,][0-9]\\s?[-\u2013]\\s?[0-9]+[.,][0-9](?![0-9.,])(?!\\s*[^\\s;:)!?])");
    static const std::regex oneDecimalLeft("(^|[^0-9.,])[0-9]+[.,][0-9] (left|remaining)($|[^A-Za-z])");
    std::smatch match;
    if (std::regex_search(text, match, takenOff)) return "an amount taken off without its currency";
    if (std::regex_search(text, match, oneDecimal) || std::regex_search(text, match, oneDecimalRange) ||
        std::regex_search(text, match, oneDecimalLeft)) {
        return "an amount with one decimal";
    }
    if (std::regex_search(text, match, multiBuy)) return "a multi-buy price without its currency";
    return std::nullopt;
}

// A row's trailing text (a count or an amount after its title) stands at the row's end, which in
// a right-to-left row is its left: it is judged by the row. The row is mirrored when a text before
// it (in reading order, a sibling on the same line) stands to its right and starts at the right.
bool endsMirroredRow(const TextItem& text, const std::vector<const TextItem*>& shown,
                     const std::vector<FlushLeftText>& flushLeft) {
    const ui::View* parent = text.view ? text.view->superview() : nullptr;
    if (!parent) return false;
    return std::any_of(shown.begin(), shown.end(), [&](const TextItem* other) {
        if (other == &text || other->view->superview() != parent || other->order >= text.order) return false;
        const ui::Float overlap = std::min(text.rect.maxY(), other->rect.maxY()) - std::max(text.rect.minY(), other->rect.minY());
        if (overlap < 0.5 * std::min(text.rect.height(), other->rect.height())) return false;
        if (other->rect.minX() < text.rect.maxX() - 1) return false;
        return std::none_of(flushLeft.begin(), flushLeft.end(), [&](const FlushLeftText& flush) { return flush.view == other->view; });
    });
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\n");
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string viewPath(const ui::View& view) {
    std::vector<std::string> segments;
    for (const ui::View* at = &view; at; at = at->superview()) segments.push_back(segmentOf(*at));
    std::string path;
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
    return path;
}

bool isPlaceholderText(std::string_view text) {
    static const std::array<std::string_view, 9> placeholders{
        "Title", "Text view", "Search text", "Accept button", "Cancel button", "Enable camera button",
        "Label", "Button", "\u05DB\u05D5\u05EA\u05E8\u05EA" /* the Hebrew "Title" */};
    const std::string text_ = trimmed(text);
    if (std::find(placeholders.begin(), placeholders.end(), text_) != placeholders.end()) return true;
    // The designer's numbered parts of one text ("... pt1") and a field's sample ("Dana: Description").
    static const std::regex parts(R"((^|\s)pt\d+$)");
    static const std::regex description(R"(:\s*Description$)");
    if (std::regex_search(text_, parts) || std::regex_search(text_, description)) return true;
    // A fixture's name written twice over ("Brenmoor Brenmoor"): the same word of three letters
    // or more twice in a row (a mask such as "XXXX XXXX" repeats one letter, and is no word).
    std::string previous;
    std::size_t start = 0;
    while (start < text_.size()) {
        const auto end = std::min(text_.find(' ', start), text_.size());
        const std::string word = text_.substr(start, end - start);
        if (!word.empty()) {
            const auto letters = codePoints(word);
            const bool wordy = letters.size() >= 3 &&
                               std::all_of(letters.begin(), letters.end(),
                                           [](char32_t c) { return isLatinLetter(c) || isHebrewLetter(c); }) &&
                               std::any_of(letters.begin(), letters.end(), [&](char32_t c) { return c != letters[0]; });
            if (wordy && word == previous) return true;
            previous = word;
        }
        start = end + 1;
    }
    return false;
}

bool isRawKeyText(std::string_view text) {
    // A dotted key path of the language files, e.g. "Shelf.ShelfView.Title".
    static const std::regex key(R"(^[A-Za-z][A-Za-z0-9_]*(\.[A-Za-z][A-Za-z0-9_]*)+$)");
    const std::string text_ = trimmed(text);
    if (!std::regex_match(text_, key)) return false;
    return std::any_of(text_.begin(), text_.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::optional<std::string> developerTextIn(std::string_view raw, const std::vector<std::string>& names) {
    if (trimmed(raw).find("  ") != std::string::npos) return "two spaces in a row";
    const std::string text = withoutNames(std::string(raw), names);
    // A camel-case identifier ("creditCard", "shelfTitle") is a name in the code.
    static const std::regex camel(R"((^|[^A-Za-z0-9_])([a-z]+[A-Z][A-Za-z]*)($|[^A-Za-z0-9_]))");
    // An address the shopper did not type: a link written out.
    static const std::regex link(R"((https?://|www\.)\S+)");
    std::smatch match;
    if (std::regex_search(text, match, camel)) return "the identifier \"" + match[2].str() + "\"";
    if (std::regex_search(text, match, link)) return "the address \"" + match[0].str() + "\"";
    // Names taken out leave blanks behind.
    std::string inner;
    for (const char c : trimmed(text)) {
        if (c != ' ' || inner.empty() || inner.back() != ' ') inner += c;
    }
    // A sampler's caption written as a note: two words or more, all in lower case, no figures.
    const auto letters = codePoints(inner);
    const bool lowerWords = !letters.empty() && letters.front() >= 'a' && letters.front() <= 'z' &&
                            inner.find(' ') != std::string::npos &&
                            std::all_of(letters.begin(), letters.end(), [](char32_t c) {
                                return (c >= 'a' && c <= 'z') || c == ' ' || c == '-' || c == ':';
                            });
    // A rate ("per kg", "per litre") is written in lower case, as English writes it after an amount.
    static const std::regex rate(R"(^per [a-z]+$)");
    if (lowerWords && !std::regex_match(inner, rate)) return "a caption written in lower case";
    return std::nullopt;
}

namespace {

// Whether at least `share` of the pixels in columns [x0, x1) and rows [y0, y1) differ from the
// most common colour among them.
bool hasContentIn(const ui::Image& image, int x0, int x1, int y0, int y1, double share) {
    const auto& px = image.pixels();
    const int width = image.pixelWidth();
    if (x1 <= x0 || y1 <= y0 || px.size() < std::size_t(width) * std::size_t(y1) * 4) return false;
    // Every third pixel is plenty to tell a page from an empty one.
    constexpr std::size_t kStride = 3;
    const auto colourAt = [&](std::size_t i) {
        const std::size_t columns = std::size_t(x1 - x0);
        const std::size_t at = ((std::size_t(y0) + i / columns) * std::size_t(width) + std::size_t(x0) + i % columns) * 4;
        return (std::uint32_t(px[at]) << 24) | (std::uint32_t(px[at + 1]) << 16) | (std::uint32_t(px[at + 2]) << 8) |
               px[at + 3];
    };
    const std::size_t count = std::size_t(x1 - x0) * std::size_t(y1 - y0);
    const std::size_t sampled = (count + kStride - 1) / kStride;
    std::size_t most = 0;
    if (share < 0.5) {
        // Only a colour on more than half the samples can leave less than `share` to the rest:
        // find the one candidate for that in a pass (majority vote), then count it.
        std::uint32_t candidate = 0;
        std::size_t votes = 0;
        for (std::size_t i = 0; i < count; i += kStride) {
            const auto colour = colourAt(i);
            if (votes == 0) candidate = colour;
            votes += colour == candidate ? 1 : std::size_t(-1);
        }
        for (std::size_t i = 0; i < count; i += kStride) most += colourAt(i) == candidate ? 1 : 0;
    } else {
        std::unordered_map<std::uint32_t, std::size_t> colours;
        for (std::size_t i = 0; i < count; i += kStride) most = std::max(most, ++colours[colourAt(i)]);
    }
    return static_cast<double>(sampled - most) >= share * static_cast<double>(sampled);
}

}  // namespace

bool hasContent(const ui::Image& image, double share) {
    return hasContentIn(image, 0, image.pixelWidth(), 0, image.pixelHeight(), share);
}

bool hasContent(const ui::Image& image, const ui::Rect& area, double share) {
    if (area.isNull()) return false;
    const double scale = image.scale() > 0 ? image.scale() : 1;
    const int x0 = std::clamp(int(std::floor(area.minX() * scale)), 0, image.pixelWidth());
    const int x1 = std::clamp(int(std::ceil(area.maxX() * scale)), 0, image.pixelWidth());
    const int y0 = std::clamp(int(std::floor(area.minY() * scale)), 0, image.pixelHeight());
    const int y1 = std::clamp(int(std::ceil(area.maxY() * scale)), 0, image.pixelHeight());
    return hasContentIn(image, x0, x1, y0, y1, share);
}

std::optional<PlainBand> largestPlainBand(const ui::Image& image) {
    const int width = image.pixelWidth();
    const int height = image.pixelHeight();
    const auto& px = image.pixels();
    if (width <= 0 || height <= 0 || px.size() < std::size_t(width) * std::size_t(height) * 4) return std::nullopt;
    // A row is plain when every other pixel of it is within a hair of its first one; a band is a
    // run of plain rows of one colour (a hairline or a row of text breaks it).
    constexpr int kClose = 6;
    const auto near = [](const std::uint8_t* a, const std::uint8_t* b) {
        return std::abs(int(a[0]) - int(b[0])) <= kClose && std::abs(int(a[1]) - int(b[1])) <= kClose &&
               std::abs(int(a[2]) - int(b[2])) <= kClose;
    };
    const std::uint8_t* data = px.data();
    const std::size_t stride = std::size_t(width) * 4;
    std::optional<PlainBand> best;
    int start = -1;
    const std::uint8_t* colour = nullptr;
    const auto close = [&](int end) {
        if (start < 0) return;
        if (!best || end - start > best->pixelRows) {
            best = PlainBand{{0, start / image.scale(), width / image.scale(), (end - start) / image.scale()},
                             ui::Color::rgb255(colour[0], colour[1], colour[2]), end - start};
        }
        start = -1;
    };
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = data + std::size_t(y) * stride;
        bool plain = true;
        for (int x = 2; x < width && plain; x += 2) plain = near(row + std::size_t(x) * 4, row);
        if (plain && start >= 0 && !near(row, colour)) close(y);
        if (!plain) {
            close(y);
        } else if (start < 0) {
            start = y;
            colour = row;
        }
    }
    close(height);
    return best;
}

bool anyViewShowsContent(const ui::Image& image, const std::vector<ui::Rect>& areas) {
    // Kept off the edges, where a frame's shadow or border lies; a title word on a bar covers
    // about 2 % of it, an empty card nothing.
    constexpr ui::Float kEdge = 4;
    constexpr double kShare = 0.01;
    return std::any_of(areas.begin(), areas.end(), [&](const ui::Rect& area) {
        if (area.width() <= 2 * kEdge || area.height() <= 2 * kEdge) return false;
        return hasContent(image, area.insetBy(kEdge, kEdge), kShare);
    });
}

namespace {

// Walks the shown windows, lower window levels first, as they are drawn.
void walkWindows(Walk& walk, const std::vector<ui::Window*>& windows) {
    std::vector<ui::Window*> ordered;
    for (auto* window : windows) {
        if (window && !window->isHidden()) ordered.push_back(window);
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ui::Window* a, const ui::Window* b) { return a->windowLevel() < b->windowLevel(); });
    for (auto* window : ordered) {
        window->layoutIfNeeded();
        const Rect screen = ui::Screen::main().bounds();
        visit(walk, *window, "", screen, window->frame(), 1.0);
    }
}

// Within this much of the middle (a share of the screen's width) a picture has no side.
constexpr double kMiddleBand = 0.1;

// Directional pictures whose place and look a screen keeps in every language on purpose: the
// accessibility identifier of the picture or of a view it lies in, and why.
struct KeptIcon {
    std::string_view identifier;
    std::string_view why;
};
constexpr std::array<KeptIcon, 4> kKeptIcons{{
    {"ProfileViewController_fakeNavigationBar",
     "the profile's bar keeps its places in every language, as its layer lays the buttons out: Brenmoor's back "
     "picture points right as drawn, the right-to-left back, at the bar's right end"},
    {"PurchaseSummuryViewController_backButton",
     "the checkout summary's back button sits 15 points from the left, untransformed, in every language"},
    {"LoginViewController_backBtn",
     "the sign-in screens' back picture points right as drawn, the right-to-left back: left to right the button "
     "is turned so that it points back, at the bar's left end"},
    {"BrenmoorNewShopCell_arrowImageView",
     "the Brenmoor store row's arrow picture points left as drawn: unturned at the row's left end right to left, "
     "turned at its right end left to right, it points out of the row in both"},
}};

// Whether the path runs through a view with the accessibility identifier.
bool passesThrough(const std::string& path, std::string_view identifier) {
    const std::string mark = "#" + std::string(identifier);
    for (auto at = path.find(mark); at != std::string::npos; at = path.find(mark, at + 1)) {
        const auto end = at + mark.size();
        if (end == path.size() || path[end] == '/' || path[end] == '[') return true;
    }
    return false;
}

bool isKept(const std::string& path) {
    return std::any_of(kKeptIcons.begin(), kKeptIcons.end(),
                       [&](const KeptIcon& kept) { return passesThrough(path, kept.identifier); });
}

// Amounts a view writes as the figures it is handed, with no currency, on purpose: the label's
// accessibility identifier, and why.
struct KeptAmount {
    std::string_view identifier;
    std::string_view why;
};
constexpr std::array<KeptAmount, 2> kBareAmountsKept{{
    {"DefaultPurchaseHeaderSummuryView_priceValueLabel",
     "the default summary header shows the price object's total text as it comes, no currency sign added"},
    {"DefaultPurchaseHeaderSummuryView_totalValueLabel",
     "the default summary header shows the price object's final text as it comes, no currency sign added"},
}};

bool writesBareAmountsOnPurpose(const std::string& path) {
    return std::any_of(kBareAmountsKept.begin(), kBareAmountsKept.end(),
                       [&](const KeptAmount& kept) { return passesThrough(path, kept.identifier); });
}

int sideOf(const DirectionalIcon& icon) {
    if (std::abs(icon.across - 0.5) <= kMiddleBand) return 0;
    return icon.across < 0.5 ? -1 : 1;
}

// The directional pictures of a walk that no later opaque view hides.
std::vector<DirectionalIcon> shownIcons(const Walk& walk) {
    std::vector<DirectionalIcon> shown;
    for (const auto& [icon, at] : walk.icons) {
        if (!isOccluded(at, walk.covers)) shown.push_back(icon);
    }
    return shown;
}

// ---- Fields drawn as fields -------------------------------------------------------------------

// How far a field's outline or underline may lie from its frame, in points.
constexpr ui::Float kFieldLineReach = 8;
// Two colours this far apart in a channel are told apart by the eye: a field's ground, a line.
constexpr int kFieldColourStep = 10;

bool coloursDiffer(const std::uint8_t* px, const ui::Color& colour, int step) {
    return std::abs(int(px[0]) - int(std::lround(colour.red * 255))) > step ||
           std::abs(int(px[1]) - int(std::lround(colour.green * 255))) > step ||
           std::abs(int(px[2]) - int(std::lround(colour.blue * 255))) > step;
}

// Whether the drawn screen shows the field as one: a ground of its own against what lies around
// it, or a line along its bottom or top edge (an underline, an outline) across most of its width.
bool drawnAsField(const ui::Image& picture, const Rect& rect) {
    const auto ground = groundAround(picture, rect.insetBy(-3, -3));
    if (!ground) return true;
    const double scale = picture.scale() > 0 ? picture.scale() : 1;
    const int w = picture.pixelWidth();
    const int h = picture.pixelHeight();
    const auto& px = picture.pixels();
    const int x0 = std::clamp(int(std::ceil(rect.minX() * scale)), 0, w);
    const int x1 = std::clamp(int(std::floor(rect.maxX() * scale)), 0, w);
    if (x1 - x0 < 4) return true;
    // Its own ground: the colour inside, a little in from its edges (the text aside), is not the
    // colour around it.
    if (const auto inside = groundAround(picture, rect.insetBy(2, 2)); inside) {
        const std::array<std::uint8_t, 3> in{std::uint8_t(std::lround(inside->red * 255)),
                                             std::uint8_t(std::lround(inside->green * 255)),
                                             std::uint8_t(std::lround(inside->blue * 255))};
        if (coloursDiffer(in.data(), *ground, kFieldColourStep)) return true;
    }
    // A code field underlines each of its places apart: three or more dashes of one length, evenly
    // spaced, along one row.
    const auto dashedRow = [&](int y) {
        std::vector<std::pair<int, int>> runs;  // [from, to) of the differing stretches
        for (int x = x0; x < x1;) {
            if (!coloursDiffer(&px[(std::size_t(y) * w + x) * 4], *ground, 2 * kFieldColourStep)) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < x1 && coloursDiffer(&px[(std::size_t(y) * w + x) * 4], *ground, 2 * kFieldColourStep)) ++x;
            runs.emplace_back(from, x);
        }
        if (runs.size() < 3 || runs.size() > 12) return false;
        const auto [shortest, longest] = std::minmax_element(runs.begin(), runs.end(), [](const auto& a, const auto& b) {
            return a.second - a.first < b.second - b.first;
        });
        if (shortest->second - shortest->first < 6 * scale ||
            longest->second - longest->first > 1.2 * (shortest->second - shortest->first)) {
            return false;
        }
        int narrowGap = x1, wideGap = 0;
        for (std::size_t i = 1; i < runs.size(); ++i) {
            narrowGap = std::min(narrowGap, runs[i].first - runs[i - 1].second);
            wideGap = std::max(wideGap, runs[i].first - runs[i - 1].second);
        }
        return narrowGap > 0 && wideGap <= 1.2 * narrowGap + 2;
    };
    const auto lineIn = [&](ui::Float top, ui::Float bottom) {
        const int y0 = std::clamp(int(std::floor(top * scale)), 0, h);
        const int y1 = std::clamp(int(std::ceil(bottom * scale)), 0, h);
        for (int y = y0; y < y1; ++y) {
            int differing = 0;
            int looked = 0;
            for (int x = x0; x < x1; x += 2) {
                ++looked;
                differing += coloursDiffer(&px[(std::size_t(y) * w + x) * 4], *ground, 2 * kFieldColourStep) ? 1 : 0;
            }
            if (looked > 0 && differing >= 0.6 * looked) return true;
            if (differing > 0 && dashedRow(y)) return true;
        }
        return false;
    };
    return lineIn(rect.maxY() - 2, rect.maxY() + kFieldLineReach) || lineIn(rect.minY() - kFieldLineReach, rect.minY() + 2);
}

void checkFields(Walk& walk, const ui::Image& picture) {
    for (const auto& [at, field] : walk.fields) {
        if (isOccluded(at, walk.covers)) continue;
        if (field->borderStyle() != ui::TextFieldBorderStyle::none) continue;
        if (field->layer().borderWidth() > 0 && field->layer().borderColor().alpha > 0.05) continue;
        if (drawnAsField(picture, at.rect)) continue;
        const bool editing = field->isFirstResponder() || field->isEditing();
        walk.findings.push_back({"bare-field", at.path,
                                 editing ? "the field being typed in shows no outline, underline or ground of its own"
                                         : "a filled field shows its value as loose text: no outline, underline or ground"});
    }
}

// ---- Placeholder pictures -------------------------------------------------------------------

bool samePicture(const ui::Image& a, const ui::Image& b) {
    return &a == &b || (a.pixelWidth() == b.pixelWidth() && a.pixelHeight() == b.pixelHeight() && a.pixels() == b.pixels());
}

void checkPlaceholderPictures(Walk& walk) {
    if (walk.context.placeholders.empty()) return;
    for (const auto& picture : walk.shownPictures) {
        const auto* view = dynamic_cast<const ui::ImageView*>(picture.view);
        const auto& image = view ? view->displayedImage() : nullptr;
        if (!image || isOccluded(picture, walk.covers)) continue;
        bool standsIn = std::any_of(walk.context.placeholders.begin(), walk.context.placeholders.end(),
                                    [&](const auto& placeholder) { return placeholder && samePicture(*image, *placeholder); });
        // By what the theme binding asked for: a tinted stand-in is drawn from other pixels. A
        // picture of another size set by code over the binding's is a picture of its own.
        if (!standsIn && view && !walk.context.placeholderNames.empty()) {
            if (const auto requested = requestedImageOf(*view)) {
                const std::string asked = requested->name.substr(0, requested->name.find('|'));
                standsIn = std::find(walk.context.placeholderNames.begin(), walk.context.placeholderNames.end(), asked) !=
                               walk.context.placeholderNames.end() &&
                           std::any_of(walk.context.placeholders.begin(), walk.context.placeholders.end(), [&](const auto& p) {
                               return p && p->pixelWidth() == image->pixelWidth() && p->pixelHeight() == image->pixelHeight();
                           });
            }
        }
        if (standsIn) {
            walk.findings.push_back({"placeholder-picture", picture.path,
                                     "a placeholder picture stands where a picture of its own belongs"});
        }
    }
}

// ---- Repeated content -----------------------------------------------------------------------

// Sibling rows, tiles or cells that show the same texts (and pictures) in the same size: a list
// that repeats one entry. Leaf texts beside each other are judged by their rows, not alone.
void checkRepeated(Walk& walk, const std::vector<const TextItem*>& shown) {
    std::unordered_map<const ui::View*, std::string> content;
    std::unordered_map<const ui::View*, bool> worded;
    const auto add = [&](const ui::View* from, const std::string& piece, bool words) {
        for (const ui::View* up = from; up; up = up->superview()) {
            auto& sig = content[up];
            sig += piece;
            sig += '\x1f';
            if (words) worded[up] = true;
        }
    };
    for (const auto* text : shown) {
        // A word of two letters or more, or a measure ("500 g"): a lone "i" of an info button
        // names nothing.
        std::size_t letters = 0;
        bool figures = false;
        for (const char c : text->text) {
            letters += ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (static_cast<unsigned char>(c) >= 0xC0)) ? 1 : 0;
            figures = figures || (c >= '0' && c <= '9');
        }
        const bool words = letters >= 2 || (letters == 1 && figures);
        add(text->view, text->text, words);
    }
    for (const auto& picture : walk.shownPictures) {
        const auto* view = dynamic_cast<const ui::ImageView*>(picture.view);
        if (!view || !view->displayedImage()) continue;
        char id[32];
        std::snprintf(id, sizeof id, "[picture %p]", static_cast<const void*>(view->displayedImage().get()));
        add(picture.view, id, false);
    }
    std::map<std::tuple<const ui::View*, std::string, std::string, long, long>, std::vector<const ui::View*>> groups;
    for (const auto& [view, sig] : content) {
        const ui::View* parent = view->superview();
        if (!parent || !worded[view] || dynamic_cast<const ui::Label*>(view) || view->subviews().empty()) continue;
        const Rect frame = view->frame();
        groups[{parent, view->typeName(), sig, std::lround(frame.width()), std::lround(frame.height())}].push_back(view);
    }
    std::vector<std::pair<std::string, ScreenFinding>> found;
    for (auto& [key, views] : groups) {
        if (views.size() < 2) continue;
        // The views of one parent in the order drawn.
        const auto& siblings = std::get<0>(key)->subviews();
        const auto place = [&](const ui::View* v) {
            return std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == v; }) - siblings.begin();
        };
        std::sort(views.begin(), views.end(), [&](const ui::View* a, const ui::View* b) { return place(a) < place(b); });
        std::string shows = std::get<2>(key);
        std::replace(shows.begin(), shows.end(), '\x1f', ' ');
        shows = trimmed(shows);
        const auto path = viewPath(*views[1]);
        found.push_back({path, {"repeated", path,
                                std::to_string(views.size()) + " sibling " + views[0]->typeName() + "s show the same \"" +
                                    shows + "\" (the first at " + viewPath(*views[0]) + ")"}});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [path, finding] : found) walk.findings.push_back(std::move(finding));
}

// ---- Amounts and counts as the shopper reads them ----------------------------------------------

std::string lowered(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

bool namesADiscount(std::string_view text) {
    return lowered(text).find("discount") != std::string::npos || text.find("\u05D4\u05E0\u05D7\u05D4") != std::string_view::npos;
}

bool carriesAMinus(std::string_view text) {
    return text.find('-') != std::string_view::npos || text.find("\u2212") != std::string_view::npos ||
           text.find("\u2013") != std::string_view::npos;
}

// The text's title on its row: a text beside it (same row view, the same line) that names what
// the amount is and shows no amount of its own.
const TextItem* rowTitleOf(const TextItem& value, const std::vector<const TextItem*>& shown) {
    const ui::View* row = value.view->superview();
    const ui::View* outer = row ? row->superview() : nullptr;
    for (const auto* other : shown) {
        if (other == &value || !other->view->superview()) continue;
        const ui::View* otherRow = other->view->superview();
        if (otherRow != row && (!outer || otherRow->superview() != outer)) continue;
        if (value.rect.midY() < other->rect.minY() || value.rect.midY() > other->rect.maxY()) continue;
        if (priceStylesIn(other->text).empty()) return other;
    }
    return nullptr;
}

// "unsigned-discount" for an amount with its currency that a discount takes off, written without
// a minus: the shopper reads it as something added. The text names the discount, or its view's
// identifier does, or its row's title does; an amount of nothing (all zeros) takes nothing off.
void checkDiscountSigns(Walk& walk, const std::vector<const TextItem*>& shown) {
    for (const auto* text : shown) {
        if (priceStylesIn(text->text).empty() || carriesAMinus(text->text)) continue;
        if (text->text.find_first_of("123456789") == std::string::npos) continue;
        const TextItem* title = nullptr;
        const bool discount = namesADiscount(text->text) || lowered(text->path).find("discount") != std::string::npos ||
                              ((title = rowTitleOf(*text, shown)) && namesADiscount(title->text));
        if (!discount) continue;
        walk.findings.push_back({"unsigned-discount", text->path,
                                 "\"" + text->text + "\"" + (title ? " under \"" + title->text + "\"" : std::string()) +
                                     " is a discount written without a minus"});
    }
}

// A count of items written in the text ("6 items", "1 product", "6 פריטים"); nullopt for none.
std::optional<long> itemCountIn(const std::string& text) {
    static const std::regex english(R"((^|[^0-9.,])([0-9]+) (items?|products?)\b)", std::regex::icase);
    static const std::regex hebrew("(^|[^0-9.,])([0-9]+) (\u05E4\u05E8\u05D9\u05D8\u05D9\u05DD|\u05DE\u05D5\u05E6\u05E8\u05D9\u05DD)");
    std::smatch match;
    if (std::regex_search(text, match, english) || std::regex_search(text, match, hebrew)) return std::stol(match[2].str());
    return std::nullopt;
}

void collectCells(const ui::View& view, std::map<std::string, long>& byType) {
    for (const auto& sub : view.subviews()) {
        if (sub->isHidden() || sub->alpha() < 0.01) continue;
        if (dynamic_cast<const ui::ReusableCell*>(sub.get())) {
            ++byType[sub->typeName()];
        } else if (!dynamic_cast<const ui::CollectionViewCore*>(sub.get())) {
            collectCells(*sub, byType);
        }
    }
}

// The lines a list shows: its cells of the kind it has most of (a header or a summary cell aside).
long linesOf(const ui::CollectionViewCore& list) {
    std::map<std::string, long> byType;
    collectCells(list, byType);
    long most = 0;
    for (const auto& [type, count] : byType) most = std::max(most, count);
    return most;
}

// Whether the text lies in a row of a list with more rows of its kind: a count of that row's own.
bool inOneOfManyRows(const ui::View& view) {
    for (const ui::View* up = &view; up; up = up->superview()) {
        if (!dynamic_cast<const ui::ReusableCell*>(up) || !up->superview()) continue;
        const auto& siblings = up->superview()->subviews();
        const auto same = std::count_if(siblings.begin(), siblings.end(), [&](const auto& sibling) {
            return !sibling->isHidden() && std::string_view(sibling->typeName()) == up->typeName();
        });
        return same > 1;
    }
    return false;
}

// Whether a count speaks of the list: it is drawn in the list (its header), or, in no list, beside
// it in the list's own view (not on a page beneath a popup that holds the list).
bool countsLinesOf(const ui::View& count, const ui::CollectionViewCore& list) {
    for (const ui::View* up = count.superview(); up; up = up->superview()) {
        if (const auto* holder = dynamic_cast<const ui::CollectionViewCore*>(up)) return holder == &list;
    }
    const ui::View* beside = list.superview();
    for (const ui::View* up = count.superview(); up && beside; up = up->superview()) {
        if (up == beside) return true;
    }
    return false;
}

// "count-mismatch" for a count of items that differs from the lines of the one list the screen
// shows whole (nothing of it scrolled out of sight): "6 items" over four lines.
void checkItemCounts(Walk& walk, const std::vector<const TextItem*>& shown) {
    std::vector<const ui::CollectionViewCore*> whole;
    for (const auto& [list, at] : walk.lists) {
        const Rect bounds = list->bounds();
        if (list->contentSize().height > bounds.height() + 1 || list->contentSize().width > bounds.width() + 1) continue;
        if (linesOf(*list) > 0) whole.push_back(list);
    }
    if (whole.size() != 1) return;
    const long lines = linesOf(*whole.front());
    // One line is a card laid in a list (a summary's address card), not a list of items to count.
    if (lines < 2) return;
    for (const auto* text : shown) {
        const auto count = itemCountIn(text->text);
        if (!count || *count == lines || inOneOfManyRows(*text->view) || !countsLinesOf(*text->view, *whole.front())) {
            continue;
        }
        walk.findings.push_back({"count-mismatch", text->path,
                                 "\"" + text->text + "\" over a list of " + std::to_string(lines) + " line" +
                                     (lines == 1 ? "" : "s")});
    }
}

// ---- Badges and stand-in logos ----------------------------------------------------------------

// "empty-badge" for a badge's disc that shows no number or word (nor a mark) inside it.
void checkBadges(Walk& walk, const std::vector<const TextItem*>& shown) {
    for (const auto& badge : walk.badges) {
        if (isOccluded(badge, walk.covers)) continue;
        const Rect area = badge.rect.insetBy(-1, -1);
        const auto inside = [&](const Rect& rect) { return area.contains({rect.midX(), rect.midY()}); };
        const bool says = std::any_of(shown.begin(), shown.end(), [&](const TextItem* text) { return inside(text->rect); }) ||
                          std::any_of(walk.pictures.begin(), walk.pictures.end(), [&](const Cover& picture) {
                              return picture.order > badge.order && inside(picture.rect);
                          });
        if (says) continue;
        walk.findings.push_back({"empty-badge", badge.path,
                                 "a badge's disc of " + std::to_string(int(badge.rect.width())) + "x" +
                                     std::to_string(int(badge.rect.height())) + " pt shows no number or word"});
    }
}

// "generic-logo" for the SDK's generic tile shown where a retailer's or a platform's logo belongs.
void checkGenericLogos(Walk& walk) {
    if (walk.context.genericLogos.empty()) return;
    for (const auto& picture : walk.shownPictures) {
        const auto* view = dynamic_cast<const ui::ImageView*>(picture.view);
        const auto& image = view ? view->displayedImage() : nullptr;
        if (!image || isOccluded(picture, walk.covers)) continue;
        const bool generic = std::any_of(walk.context.genericLogos.begin(), walk.context.genericLogos.end(),
                                         [&](const auto& logo) { return logo && samePicture(*image, *logo); });
        if (generic) {
            walk.findings.push_back({"generic-logo", picture.path, "the SDK's generic tile stands where a logo belongs"});
        }
    }
}

// ---- Text drawn into pictures -------------------------------------------------------------------

// The languages of the text in a picture, by its name as asked for: "banner|he" asked in Hebrew is
// served as "banner_he", a Hebrew picture; a name that ends "_en" or "_he" says its language; the
// others are as the context lists them (none: a picture without text).
std::vector<std::string> languagesDrawnIn(const RequestedImage& requested, const std::vector<PictureText>& known) {
    const auto bar = requested.name.find('|');
    const std::string base = requested.name.substr(0, bar);
    std::string served = base;
    for (std::size_t start = bar; start != std::string::npos;) {
        const auto next = requested.name.find('|', start + 1);
        if (requested.name.substr(start + 1, next == std::string::npos ? std::string::npos : next - start - 1) ==
            requested.language) {
            served = base + "_" + requested.language;
        }
        start = next;
    }
    for (const char* language : {"en", "he"}) {
        const std::string suffix = std::string("_") + language;
        if (served.size() > suffix.size() && served.ends_with(suffix)) return {language};
    }
    for (const auto& picture : known) {
        if (picture.name == served) return picture.languages;
    }
    return {};
}

std::string languageName(const std::string& code) {
    if (code == "he") return "Hebrew";
    if (code == "en") return "English";
    return code;
}

// "other-language-picture" for a theme picture whose drawn text is in another language than the
// screen's: the shopper cannot read it, and no text of the screen says it for her.
void checkPictureLanguages(Walk& walk) {
    for (const auto& picture : walk.shownPictures) {
        const auto* view = dynamic_cast<const ui::ImageView*>(picture.view);
        if (!view || !view->displayedImage() || isOccluded(picture, walk.covers)) continue;
        const auto requested = requestedImageOf(*view);
        if (!requested) continue;
        for (const auto& language : languagesDrawnIn(*requested, walk.context.picturesWithText)) {
            if (language == walk.context.language) continue;
            walk.findings.push_back({"other-language-picture", picture.path,
                                     "the picture \"" + requested->name + "\" carries text in " + languageName(language) +
                                         " on a screen in " + languageName(walk.context.language)});
            break;
        }
    }
}

}  // namespace

std::vector<PictureText> demoThemePicturesWithText() { return {{"promotion", {"en"}}, {"promotion_he", {"he"}}}; }

std::vector<DirectionalIcon> directionalIcons(const std::vector<ui::Window*>& windows) {
    const ScreenCheckContext context;
    Walk walk{context, {}, {}, {}, 0};
    walkWindows(walk, windows);
    return shownIcons(walk);
}

std::vector<SideControl> sideControls(const std::vector<ui::Window*>& windows) {
    const ScreenCheckContext context;
    Walk walk{context, {}, {}, {}, 0};
    walkWindows(walk, windows);
    std::vector<SideControl> shown;
    for (const auto& [control, at] : walk.controls) {
        if (!isOccluded(at, walk.covers)) shown.push_back(control);
    }
    return shown;
}

namespace {

// Controls whose side is a way on the screen, not of reading: the identifier of the control or of
// a view it lies in, and why.
constexpr std::array<KeptIcon, 3> kControlsKeepingTheirSide{{
    {"ProfileViewController_fakeNavigationBar",
     "the profile's bar keeps its places in every language: the layer lays its buttons out by position"},
    {"ProductPanoramicViewController_rotateLeftButton", "the panorama's button turns the product to the left"},
    {"ProductPanoramicViewController_rotateRightButton", "the panorama's button turns the product to the right"},
}};

bool keepsItsSide(const std::string& path) {
    return std::any_of(kControlsKeepingTheirSide.begin(), kControlsKeepingTheirSide.end(),
                       [&](const KeptIcon& kept) { return passesThrough(path, kept.identifier); });
}

}  // namespace

std::vector<ScreenFinding> checkControlMirroring(const std::vector<SideControl>& leftToRight,
                                                 const std::vector<SideControl>& rightToLeft) {
    // A control this near the middle (a share of the width) sits in no bar's end or corner.
    constexpr double kControlMiddle = 0.2;
    const auto side = [&](const SideControl& control) {
        if (std::abs(control.across - 0.5) <= kControlMiddle) return 0;
        return control.across < 0.5 ? -1 : 1;
    };
    std::map<std::string, const SideControl*> before;
    for (const auto& control : leftToRight) before.try_emplace(control.path, &control);
    std::vector<ScreenFinding> findings;
    for (const auto& control : rightToLeft) {
        const auto found = before.find(control.path);
        if (found == before.end() || isKept(control.path) || keepsItsSide(control.path)) continue;
        const int now = side(control);
        if (now == 0 || now != side(*found->second)) continue;
        findings.push_back({"control-not-mirrored", control.path,
                            std::string("it sits at the ") + (now < 0 ? "left" : "right") +
                                " side as in the left-to-right drawing, in a right-to-left screen"});
    }
    return findings;
}

std::vector<ScreenFinding> checkIconMirroring(const std::vector<DirectionalIcon>& leftToRight,
                                              const std::vector<DirectionalIcon>& rightToLeft) {
    std::map<std::string, const DirectionalIcon*> before;
    for (const auto& icon : leftToRight) before.try_emplace(icon.path, &icon);
    std::vector<ScreenFinding> findings;
    for (const auto& icon : rightToLeft) {
        const auto found = before.find(icon.path);
        if (found == before.end() || isKept(icon.path)) continue;
        const DirectionalIcon& ltr = *found->second;
        std::string detail;
        if (icon.turned == ltr.turned) {
            detail = std::string("drawn ") + (icon.turned ? "turned" : "unturned") +
                     " as in the left-to-right drawing: it points the same way";
        }
        const int side = sideOf(icon);
        if (side != 0 && side == sideOf(ltr)) {
            if (!detail.empty()) detail += "; ";
            detail += std::string("it sits on the ") + (side < 0 ? "left" : "right") +
                      " half as in the left-to-right drawing";
        }
        if (!detail.empty()) findings.push_back({"icon-not-mirrored", icon.path, detail + ", in a right-to-left screen"});
    }
    return findings;
}

std::vector<ScreenFinding> checkViews(const std::vector<ui::Window*>& windows, const ScreenCheckContext& context) {
    Walk walk{context, {}, {}, {}, 0};
    walkWindows(walk, windows);

    for (auto& [ground, finding] : walk.filledEmptyPictures) {
        const bool carries = std::any_of(walk.pictures.begin(), walk.pictures.end(), [&](const Cover& picture) {
            return picture.order > ground.order && picture.rect.width() * picture.rect.height() > 0 &&
                   ground.rect.insetBy(-0.5, -0.5).contains(picture.rect);
        });
        if (!carries) walk.findings.push_back(std::move(finding));
    }

    std::vector<const TextItem*> shown;
    for (const auto& text : walk.texts) {
        if (!isOccluded(text, walk.covers)) shown.push_back(&text);
    }
    if (context.reviewerRules) checkRepeated(walk, shown);
    if (context.reviewerRules && context.picture) checkFields(walk, *context.picture);
    if (context.reviewerRules) checkPlaceholderPictures(walk);
    if (context.contentRules) {
        checkGenericLogos(walk);
        checkBadges(walk, shown);
        checkDiscountSigns(walk, shown);
        checkItemCounts(walk, shown);
        checkPictureLanguages(walk);
    }
    // What a cell, a bar or a card lays out is there to be seen: a later opaque part of it drawn
    // over a text or a picture hides that from the shopper.
    {
        std::unordered_set<const ui::View*> carriers;
        const auto carry = [&](const TextItem& item) {
            for (const ui::View* up = item.view; up && carriers.insert(up).second; up = up->superview()) {
            }
        };
        for (const auto& text : walk.texts) carry(text);
        for (const auto& picture : walk.shownPictures) carry(picture);
        for (const auto& text : walk.texts) checkCovered(walk, text, "\"" + text.text + "\"", carriers);
        for (const auto& picture : walk.shownPictures) checkCovered(walk, picture, "the picture", carriers);
        if (context.reviewerRules) {
            checkControlsOver(walk, shown);
            for (const auto* text : shown) checkPartlyCovered(walk, *text, true, "\"" + text->text + "\"");
            for (const auto& picture : walk.shownPictures) checkPartlyCovered(walk, picture, false, "the picture");
        }
    }
    for (const auto* text : shown) {
        if (isPlaceholderText(text->text)) {
            walk.findings.push_back({"placeholder", text->path, "\"" + text->text + "\""});
        } else if (isRawKeyText(text->text)) {
            walk.findings.push_back({"raw-key", text->path, "\"" + text->text + "\""});
        } else if (!context.reviewerRules) {
        } else if (const auto why = developerTextIn(text->text, context.names)) {
            walk.findings.push_back({"developer-text", text->path, *why + " in \"" + text->text + "\""});
        }
        if (const auto word = otherScriptIn(text->text, context)) {
            walk.findings.push_back({"other-script", text->path, "\"" + *word + "\" in \"" + text->text + "\""});
        } else if (!context.reviewerRules) {
        } else if (context.language == "en") {
            if (const auto dutch = dutchWordIn(text->text, context)) {
                walk.findings.push_back({"wrong-language", text->path, "the Dutch \"" + *dutch + "\" in \"" + text->text + "\""});
            }
        } else if (context.language == "he") {
            if (const auto unit = latinUnitIn(withoutNames(text->text, context.names))) {
                walk.findings.push_back({"wrong-language", text->path,
                                         "the Latin unit \"" + *unit + "\" in \"" + text->text + "\", on a Hebrew screen"});
            }
        }
    }
    // One screen writes its amounts one way: a shopper comparing two prices should not have to
    // read two formats. The way most of them are written is the screen's; the others are found.
    {
        std::vector<std::pair<const TextItem*, PriceStyle>> prices;
        for (const auto* text : shown) {
            for (auto& style : priceStylesIn(text->text)) prices.push_back({text, std::move(style)});
        }
        std::map<std::tuple<bool, bool, char>, std::size_t> counts;
        for (const auto& [text, style] : prices) ++counts[style.key()];
        if (counts.size() > 1) {
            const PriceStyle* main = nullptr;
            for (const auto& [text, style] : prices) {
                if (!main || counts[style.key()] > counts[main->key()]) main = &style;
            }
            std::set<std::string> reported;
            for (const auto& [text, style] : prices) {
                if (style.key() == main->key() || !reported.insert(text->path).second) continue;
                walk.findings.push_back({"mixed-prices", text->path,
                                         "\"" + text->text + "\" writes an amount as \"" + style.sample() +
                                             "\" where the screen's other amounts read \"" + main->sample() + "\""});
            }
        }
    }
    for (const auto* text : shown) {
        if (writesBareAmountsOnPurpose(text->path)) continue;
        if (const auto bare = bareAmountsIn(text->text); !bare.empty()) {
            walk.findings.push_back({"bare-amount", text->path,
                                     "\"" + text->text + "\" writes the amount " + bare.front() + " without its currency"});
        } else if (const auto odd = context.reviewerRules ? oddAmountIn(text->text) : std::nullopt) {
            walk.findings.push_back({"odd-amount", text->path, "\"" + text->text + "\" writes " + *odd});
        }
    }
    // A right-to-left screen starts its texts at the right: one that reads right to left but is
    // laid against the left edge was not mirrored, unless it ends a mirrored row.
    if (context.language == "he") {
        for (const auto& flush : walk.flushLeft) {
            const auto item = std::find_if(shown.begin(), shown.end(), [&](const TextItem* text) { return text->view == flush.view; });
            if (item == shown.end() || !readsRightToLeft(flush.text)) continue;
            if (endsMirroredRow(**item, shown, walk.flushLeft)) continue;
            walk.findings.push_back({"not-mirrored", flush.path,
                                     "\"" + flush.text + "\" starts at the left edge with " + std::to_string(int(flush.room)) +
                                         " pt free at its right, in a right-to-left screen"});
        }
    }
    // A left-to-right screen lays its texts from the left and points its chevrons ahead: a text
    // laid right to left, or a directional picture drawn turned, goes against the language.
    if (context.language != "he" && context.reviewerRules) {
        walk.findings.insert(walk.findings.end(), walk.againstLanguage.begin(), walk.againstLanguage.end());
        // A heading alone on its line, set at the right: no title before it on its line (the
        // row's trailing text stands there after one).
        for (const auto& flush : walk.flushRight) {
            const auto item = std::find_if(shown.begin(), shown.end(), [&](const TextItem* text) { return text->view == flush.view; });
            if (item == shown.end()) continue;
            const bool follows = std::any_of(shown.begin(), shown.end(), [&](const TextItem* other) {
                if (other == *item) return false;
                const ui::Float overlap = std::min((*item)->rect.maxY(), other->rect.maxY()) -
                                          std::max((*item)->rect.minY(), other->rect.minY());
                return overlap >= 0.5 * std::min((*item)->rect.height(), other->rect.height()) &&
                       other->rect.maxX() <= (*item)->rect.minX() + 1;
            });
            if (follows) continue;
            walk.findings.push_back({"laid-against-language", flush.path,
                                     "\"" + flush.text + "\" is set against the right edge with " +
                                         std::to_string(int(flush.room)) + " pt free at its left, in a left-to-right screen"});
        }
        for (const auto& icon : shownIcons(walk)) {
            if (icon.turned && !isKept(icon.path)) {
                walk.findings.push_back({"laid-against-language", icon.path,
                                         "a directional picture drawn turned, pointing back, in a left-to-right screen"});
            }
        }
    }
    // A directional picture turns with the screen: right to left it points the other way, from
    // the other half, than in the same screen drawn left to right.
    if (context.language == "he" && context.leftToRightIcons) {
        auto icons = checkIconMirroring(*context.leftToRightIcons, shownIcons(walk));
        walk.findings.insert(walk.findings.end(), icons.begin(), icons.end());
    }
    // So do the controls at a bar's ends and in the corners: the other side than left to right.
    if (context.language == "he" && context.leftToRightControls && context.reviewerRules) {
        std::vector<SideControl> controls;
        for (const auto& [control, at] : walk.controls) {
            if (!isOccluded(at, walk.covers)) controls.push_back(control);
        }
        auto moved = checkControlMirroring(*context.leftToRightControls, controls);
        walk.findings.insert(walk.findings.end(), moved.begin(), moved.end());
    }
    if (const auto* picture = context.picture) {
        for (const auto& mark : walk.marks) {
            if (mark.at.rect.isNull() || mark.colour.alpha < 0.05 || isOccluded(mark.at, walk.covers)) continue;
            // Under a dimming or a tint, the text is shaded with its ground: judged on the page.
            const bool shaded = std::any_of(walk.shades.begin(), walk.shades.end(), [&](const Cover& shade) {
                return shade.order > mark.at.order && !isAncestor(shade.view, mark.at.view) &&
                       shade.rect.contains(mark.at.rect.insetBy(0.5, 0.5));
            });
            if (shaded) continue;
            const auto ground = groundAround(*picture, mark.at.rect);
            if (!ground) continue;
            const ui::Color seen = over(mark.colour, *ground);
            if (!showsColour(*picture, mark.at.rect, seen)) continue;
            const double ratio = contrastRatio(seen, *ground);
            if (ratio >= kMinContrast) continue;
            char detail[96];
            std::snprintf(detail, sizeof detail, " in %s on %s: contrast %.1f to 1", mark.colour.toHex().c_str(),
                          ground->toHex().c_str(), ratio);
            walk.findings.push_back({"low-contrast", mark.at.path, mark.what + detail});
        }
    }
    for (const auto& backdrop : walk.backdrops) {
        const bool overPage = std::any_of(walk.drawn.begin(), walk.drawn.end(), [&](const Cover& item) {
            if (item.order >= backdrop.order || isAncestor(item.view, backdrop.view)) return false;
            const Rect both = item.rect.intersection(backdrop.rect);
            return !both.isNull() && both.width() * both.height() >= 0.1 * backdrop.rect.width() * backdrop.rect.height();
        });
        if (!overPage) {
            walk.findings.push_back({"over-nothing", backdrop.path, "a dimmed backdrop with no page beneath it"});
        }
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const auto& a = *shown[i];
            const auto& b = *shown[j];
            if (a.view == b.view || isAncestor(a.view, b.view) || isAncestor(b.view, a.view)) continue;
            const Rect both = a.rect.intersection(b.rect);
            if (both.isNull() || both.width() <= kOverlapSlack || both.height() <= kOverlapSlack) continue;
            // Where the later text stands on an opaque ground (a button over a scrolled grid),
            // that ground hides the earlier text: the earlier one is cut by its edge, and no
            // text shows over another.
            const auto& lower = a.order < b.order ? a : b;
            const Rect overlap = both.insetBy(0.5, 0.5);
            const bool separated = std::any_of(walk.covers.begin(), walk.covers.end(), [&](const Cover& cover) {
                return cover.order > lower.order && !isAncestor(cover.view, lower.view) && cover.view != lower.view &&
                       cover.rect.contains(overlap);
            });
            if (separated) continue;
            walk.findings.push_back({"overlap", a.path + " & " + b.path, "\"" + a.text + "\" and \"" + b.text + "\""});
        }
    }
    return walk.findings;
}

// ---- A light page that is not blank ----------------------------------------------------------

namespace {

// A screen with this many lines of text is read, not taken for an empty page.
constexpr std::size_t kReadableLines = 3;
// Of a text's own box, at least this share is ink when the text is really drawn there.
constexpr double kInkShare = 0.02;

// Whether the view is, or lies in, something the shopper can tap: a control or a row.
bool isTappable(const ui::View& view) {
    for (const ui::View* at = &view; at; at = at->superview()) {
        if (dynamic_cast<const ui::Control*>(at) || dynamic_cast<const ui::ReusableCell*>(at)) {
            return at->isUserInteractionEnabled();
        }
    }
    return false;
}

}  // namespace

bool showsReadablePage(const ui::Image& image, const std::vector<ui::Window*>& windows) {
    std::vector<ui::Window*> ordered;
    for (auto* window : windows) {
        if (window && !window->isHidden()) ordered.push_back(window);
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ui::Window* a, const ui::Window* b) { return a->windowLevel() < b->windowLevel(); });
    const ScreenCheckContext context;
    Walk walk{context, {}, {}, {}, 0};
    for (auto* window : ordered) {
        window->layoutIfNeeded();
        visit(walk, *window, "", ui::Screen::main().bounds(), window->frame(), 1.0);
    }
    // Texts that show (not hidden under another view, their ink in the picture), one per line:
    // a bar of three words is one line, a title over two rows is three.
    std::vector<const TextItem*> lines;
    bool tappable = false;
    for (const auto& text : walk.texts) {
        if (isOccluded(text, walk.covers) || !hasContent(image, text.rect, kInkShare)) continue;
        tappable = tappable || isTappable(*text.view);
        const bool sameLine = std::any_of(lines.begin(), lines.end(), [&](const TextItem* line) {
            return text.rect.midY() >= line->rect.minY() && text.rect.midY() <= line->rect.maxY();
        });
        if (!sameLine) lines.push_back(&text);
    }
    return tappable && lines.size() >= kReadableLines;
}

namespace {

// A page whose main area is left this much blank (a share of the screen's height, in one plain
// band) shows a lone strip over nothing: the profile's tabs over half a page of grey.
constexpr double kEmptyAreaShare = 0.45;

std::optional<ScreenFinding> emptyMainArea(const ui::Image& image) {
    const auto band = largestPlainBand(image);
    const double height = image.pixelHeight();
    if (!band || height <= 0 || band->pixelRows < kEmptyAreaShare * height) return std::nullopt;
    char detail[160];
    std::snprintf(detail, sizeof detail, "%.0f %% of the page (%.0f to %.0f pt down) is plain %s", 100.0 * band->pixelRows / height,
                  band->rect.minY(), band->rect.maxY(), band->colour.toHex().c_str());
    return ScreenFinding{"empty-area", "", detail};
}

// Plain bands this tall (a share of the page's height) are space left empty, not the gap between
// two sections; together over this share of the page they leave it mostly empty.
constexpr double kEmptyBandShare = 0.08;
constexpr double kEmptyBandsShare = 0.5;
// A row with up to this many changes of colour across it is plain: a card's two edges and their
// shadows over the page's ground, with nothing drawn inside.
constexpr int kPlainRowChanges = 6;

// The runs of plain rows down the picture, each row alike with the one above it, as [first, end)
// pixel rows.
std::vector<std::pair<int, int>> plainRowRuns(const ui::Image& image) {
    const int width = image.pixelWidth();
    const int height = image.pixelHeight();
    const auto& px = image.pixels();
    std::vector<std::pair<int, int>> runs;
    if (width <= 0 || height <= 0 || px.size() < std::size_t(width) * std::size_t(height) * 4) return runs;
    constexpr int kClose = 6;
    const auto near = [](const std::uint8_t* a, const std::uint8_t* b) {
        return std::abs(int(a[0]) - int(b[0])) <= kClose && std::abs(int(a[1]) - int(b[1])) <= kClose &&
               std::abs(int(a[2]) - int(b[2])) <= kClose;
    };
    const std::size_t stride = std::size_t(width) * 4;
    const auto rowAt = [&](int y) { return px.data() + std::size_t(y) * stride; };
    const auto plain = [&](const std::uint8_t* row) {
        int changes = 0;
        for (int x = 2; x < width && changes <= kPlainRowChanges; x += 2) {
            changes += near(row + std::size_t(x) * 4, row + std::size_t(x - 2) * 4) ? 0 : 1;
        }
        return changes <= kPlainRowChanges;
    };
    const auto alike = [&](const std::uint8_t* a, const std::uint8_t* b) {
        for (int x = 0; x < width; x += 2) {
            if (!near(a + std::size_t(x) * 4, b + std::size_t(x) * 4)) return false;
        }
        return true;
    };
    int start = -1;
    for (int y = 0; y < height; ++y) {
        const bool isPlain = plain(rowAt(y));
        if (start >= 0 && (!isPlain || !alike(rowAt(y), rowAt(start)))) {
            runs.push_back({start, y});
            start = -1;
        }
        if (isPlain && start < 0) start = y;
    }
    if (start >= 0) runs.push_back({start, height});
    return runs;
}

// "empty-bands" for a page that a mark or two split into plain bands, none alone the empty area
// the rule above takes, that together leave most of it empty (a logo alone on a white page). A
// text between the bands is a message the page gives (an empty basket says so), not a page
// without its body.
std::optional<ScreenFinding> emptyInBands(const ui::Image& image, const std::vector<ui::Window*>& windows) {
    const double height = image.pixelHeight();
    if (height <= 0) return std::nullopt;
    int rows = 0;
    int bands = 0;
    int top = -1;
    int bottom = -1;
    for (const auto& [first, end] : plainRowRuns(image)) {
        if (end - first < kEmptyBandShare * height) continue;
        rows += end - first;
        ++bands;
        if (top < 0) top = end;
        bottom = first;
    }
    if (bands < 2 || rows <= kEmptyBandsShare * height) return std::nullopt;
    const ScreenCheckContext context;
    Walk walk{context, {}, {}, {}, 0};
    walkWindows(walk, windows);
    const double scale = image.scale() > 0 ? image.scale() : 1;
    const bool between = std::any_of(walk.texts.begin(), walk.texts.end(), [&](const TextItem& text) {
        return !isOccluded(text, walk.covers) && text.rect.maxY() * scale > top && text.rect.minY() * scale < bottom;
    });
    // A launch screen shows the retailer's mark alone on its ground: that is its look.
    const bool splash = std::any_of(walk.shownPictures.begin(), walk.shownPictures.end(),
                                    [](const TextItem& picture) { return picture.path.find("Splash") != std::string::npos; });
    if (between || splash) return std::nullopt;
    char detail[128];
    std::snprintf(detail, sizeof detail, "%.0f %% of the page is left plain in %d bands", 100.0 * rows / height, bands);
    return ScreenFinding{"empty-bands", "", detail};
}

}  // namespace

std::vector<ScreenFinding> checkShownScreen(const ui::Image& image, const ScreenCheckContext& context) {
    std::vector<ScreenFinding> findings;
    if (context.viewAreas.empty()) {
        if (!hasContent(image) && !showsReadablePage(image, ui::Application::shared().windows())) {
            findings.push_back({"blank", "", "fewer than 3 % of the pixels differ from the most common colour, and no "
                                             "three lines of text with something to tap"});
        }
    } else if (!anyViewShowsContent(image, context.viewAreas)) {
        findings.push_back({"blank", "", "none of the views shows anything inside its edges"});
    }
    if (context.viewAreas.empty() && (findings.empty() || findings.front().kind != "blank")) {
        if (auto empty = emptyMainArea(image)) {
            findings.push_back(std::move(*empty));
        } else if (auto bands = context.reviewerRules ? emptyInBands(image, ui::Application::shared().windows()) : std::nullopt) {
            findings.push_back(std::move(*bands));
        }
    }
    ScreenCheckContext withPicture = context;
    withPicture.picture = &image;
    auto views = checkViews(ui::Application::shared().windows(), withPicture);
    findings.insert(findings.end(), views.begin(), views.end());
    return findings;
}

// --- A running application's screen ---------------------------------------------------------

std::vector<std::string> catalogueNames() {
    // The brands of the SDK's own variants and of the other platforms it knows by id, written as
    // they are in every language (the platform picker lists them as the backend names them), and
    // the card brands a saved card is written with, as the card processor names them.
    std::set<std::string> names{"Kartova",  "Brenmoor", "Velmstad", "Pastiel",  "Merivane",
                                "Vantrel", "Pickorra", "Dunholt",  "Halvessa", "VISA",
                                "Visa",    "Mastercard", "MasterCard", "American Express"};
    const auto configuration = db::Configuration::defaultConfiguration();
    std::error_code error;
    if (!configuration.file.empty() && std::filesystem::exists(configuration.file, error)) {
        if (const auto catalogue = db::Database::open()) {
            const auto products = catalogue->objects<Product>();
            for (std::size_t i = 0; i < products.count(); ++i) {
                names.insert(products[i].productName());
                names.insert(products[i].productBrand());
            }
            const auto stores = catalogue->objects<Store>();
            for (std::size_t i = 0; i < stores.count(); ++i) {
                names.insert(stores[i].storeName());
                names.insert(stores[i].storeAddress());
            }
            const auto retailers = catalogue->objects<Retailer>();
            for (std::size_t i = 0; i < retailers.count(); ++i) names.insert(retailers[i].retailerName());
        }
    }
    names.erase("");
    // Longer names first, so a name inside another does not leave the rest behind.
    std::vector<std::string> ordered(names.begin(), names.end());
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return ordered;
}

std::vector<std::shared_ptr<const ui::Image>> sdkPlaceholderPictures() {
    std::vector<std::shared_ptr<const ui::Image>> pictures;
    for (auto picture : {ResourceManager::shared().UIImageBy(ThemeManager::defaultPlaceholderImage, false),
                         Manager::getProductPlaceHolder(false), Manager::getUnavailableProductImage(false),
                         ResourceManager::shared().UIImageBy(keys::theme::BottomCardViews::mapPlaceholderImage, false)}) {
        if (picture && !(picture->pixelWidth() == 100 && picture->pixelHeight() == 100)) pictures.push_back(std::move(picture));
    }
    return pictures;
}

std::vector<std::string> sdkPlaceholderNames() {
    std::vector<std::string> names;
    for (const std::string_view key : {ThemeManager::defaultPlaceholderImage,
                                       std::string_view(keys::theme::BottomCardViews::mapPlaceholderImage)}) {
        auto name = ResourceManager::shared().stringBy(key);
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
    return names;
}

std::vector<ui::Window*> windowsShownWith(const ui::Window& window) {
    // What is drawn over the window (the keyboard, an alert, a banner) is part of what the
    // shopper sees on it.
    std::vector<ui::Window*> shown;
    for (auto* other : ui::Application::shared().windows()) {
        if (other && !other->isHidden() && (other == &window || other->windowLevel() >= window.windowLevel())) shown.push_back(other);
    }
    return shown;
}

std::vector<ScreenFinding> checkLiveWindow(const ui::Window& window, const ui::Image& picture, const std::string& language,
                                           const std::vector<std::string>& moreNames) {
    std::vector<ScreenFinding> findings;
    if (!hasContent(picture)) {
        findings.push_back({"blank", "", "fewer than 3 % of the pixels differ from the most common colour"});
    } else if (auto empty = emptyMainArea(picture)) {
        findings.push_back(std::move(*empty));
    } else if (auto bands = emptyInBands(picture, windowsShownWith(window))) {
        findings.push_back(std::move(*bands));
    }
    const auto shown = windowsShownWith(window);
    auto names = catalogueNames();
    for (const auto& name : moreNames) {
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    // Judged as the gallery judges a screen: every rule, what a demanding reviewer finds and what a
    // shopper reads off its amounts, counts, badges and logos included.
    ScreenCheckContext context{.language = language, .names = std::move(names), .picture = &picture};
    context.placeholders = sdkPlaceholderPictures();
    context.placeholderNames = sdkPlaceholderNames();
    context.contentRules = true;
    if (auto tile = Utilities::placeholderKartovaLogoImage()) context.genericLogos.push_back(std::move(tile));
    context.picturesWithText = demoThemePicturesWithText();
    auto views = checkViews(shown, context);
    findings.insert(findings.end(), views.begin(), views.end());
    return findings;
}

}  // namespace kartova::tools
