#pragma once

#include "ui/core/Color.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>

#include <string>
#include <string_view>
#include <vector>

namespace kartova::tools {

/// One thing a shopper would take for a fault on a drawn screen.
struct ScreenFinding {
    /// "throws", "blank", "placeholder", "raw-key", "cut-text", "overlap", "other-script",
    /// "empty-picture", "error-picture", "upscaled-picture", "low-contrast", "over-nothing",
    /// "mixed-prices", "bare-amount", "not-mirrored", "icon-not-mirrored", "covered", and of the
    /// reviewer's rules "control-not-mirrored", "unsigned-discount", "count-mismatch",
    /// "empty-badge", "generic-logo", "other-language-picture" among others.
    std::string kind;
    /// The offending view's path from its window (two paths joined by " & " for an overlap).
    std::string path;
    /// What it shows (the text, the cut, the share of pixels), for the reader.
    std::string detail;

    friend bool operator==(const ScreenFinding&, const ScreenFinding&) = default;
};

/// A picture that points along the reading direction (a chevron, an arrow, a back button: marked
/// so on its image or its image view) as one drawing shows it.
struct DirectionalIcon {
    std::string path;
    /// Its centre across the screen: 0 at the left edge, 1 at the right.
    double across = 0.5;
    /// Drawn turned: mirrored by its image view, or by a horizontal flip of a view on its way to
    /// the screen (an odd number of them all told).
    bool turned = false;

    friend bool operator==(const DirectionalIcon&, const DirectionalIcon&) = default;
};

/// A control of a bar or a corner (a close or search button, a check mark, a badge, a stepper, a
/// switch, a small picture) as one drawing shows it: its centre across the screen, 0 at the left
/// edge, 1 at the right.
struct SideControl {
    std::string path;
    double across = 0.5;

    friend bool operator==(const SideControl&, const SideControl&) = default;
};

/// A theme picture with text drawn into it, by its name, and the languages of that text.
struct PictureText {
    std::string name;
    std::vector<std::string> languages;
};

/// What a check knows beyond the views: the language the screen speaks ("en" or "he") and the
/// names (products, brands, places) that may be written in any script; the drawn screen, when
/// there is one, for the rules that judge colours as the shopper sees them.
struct ScreenCheckContext {
    std::string language = "en";
    std::vector<std::string> names;
    const ui::Image* picture = nullptr;
    /// Where a fixture that shows a single view (a cell, a bar, price views) has its views, in
    /// points on the screen: such a drawing is judged blank by what those views show inside
    /// their edges, not by the plain ground around them. Empty for a whole screen.
    std::vector<ui::Rect> viewAreas;
    /// The directional pictures of the same screen drawn left to right (in English), when it was:
    /// a right-to-left drawing shows each of them turned the other way and on the other half.
    const std::vector<DirectionalIcon>* leftToRightIcons = nullptr;
    /// The bar and corner controls of the same screen drawn left to right: a right-to-left
    /// drawing shows each of them at the other side.
    const std::vector<SideControl>* leftToRightControls = nullptr;
    /// Also what a demanding reviewer finds: fields drawn without a field, repeated rows, Dutch
    /// on an English screen and Latin units on a Hebrew one, texts laid against the language,
    /// ellipses, partial overlaps, developers' texts and amounts written as no price is.
    bool reviewerRules = true;
    /// The pictures that stand in for a missing one (the bundle's placeholder, the product
    /// pictogram): a picture view showing one of them shows no picture of its own.
    std::vector<std::shared_ptr<const ui::Image>> placeholders;
    /// The names the theme gives those pictures: a picture view whose theme binding asked for one
    /// of them shows the stand-in even tinted (drawn from other pixels of the same size).
    std::vector<std::string> placeholderNames;
    /// The SDK's generic tile that stands in for a missing retailer's or platform's logo.
    std::vector<std::shared_ptr<const ui::Image>> genericLogos;
    /// What the shopper reads off amounts, counts, badges and logos: discounts written without a
    /// minus, a count of items that differs from the lines shown, badges with nothing in them and
    /// the generic tile for a logo, and pictures with text in another language than the screen's.
    bool contentRules = false;
    /// The pictures with text in them whose names do not say the language (with the content
    /// rules, a picture whose text is in another language than the screen's is found).
    std::vector<PictureText> picturesWithText;
};

/// The demo theme's pictures with text in them: the first-launch banner, drawn by
/// tools/assets/make-banner-images, carries its offer in English ("promotion") and in Hebrew
/// ("promotion_he").
std::vector<PictureText> demoThemePicturesWithText();

/// The window's view path of `view`: one segment per view from the window down, its type, its
/// accessibility identifier after '#', and its place among siblings of the same type and
/// identifier in brackets when it has such siblings ("Window/View/Label#title[1]").
std::string viewPath(const ui::View& view);

/// True when at least `share` of the image's pixels differ from its most common colour; with a
/// rectangle (in points), of the pixels inside it.
bool hasContent(const ui::Image& image, double share = 0.03);
bool hasContent(const ui::Image& image, const ui::Rect& area, double share = 0.03);

/// The tallest run of pixel rows of one plain colour across the whole picture (a row of text, a
/// hairline or a change of colour ends it), in points; nullopt for an empty picture.
struct PlainBand {
    ui::Rect rect;
    ui::Color colour;
    int pixelRows = 0;
};
std::optional<PlainBand> largestPlainBand(const ui::Image& image);

/// Whether any of the views in `areas` shows something inside its edges (its frame, shadow and
/// border kept out): a view with a word or a mark on it is a view, an empty card or bar is not.
bool anyViewShowsContent(const ui::Image& image, const std::vector<ui::Rect>& areas);

/// Whether a light page (few pixels off its ground) is still a page a shopper reads: at least
/// three lines of text drawn on it, one of them on a control or a row to tap.
bool showsReadablePage(const ui::Image& image, const std::vector<ui::Window*>& windows);

/// Looks at every visible view of the given windows (lower window levels first, as drawn) and
/// reports placeholder and raw-key texts, labels whose text is cut without an ellipsis, text
/// frames that overlap, text in the other language's script (names aside), picture views left
/// empty, showing the error image or blowing a picture up past its pixels, a dimmed popup
/// backdrop with no page beneath it, amounts with cents written without their currency, and texts
/// and pictures mostly hidden under a bare opaque view drawn after them in the same cell, bar or
/// card (not a layer over a whole page, a list's row that scrolls out from under a bar, nor a panel
/// showing a text or a picture of its own in their place).
/// With the drawn screen in the context it also reports texts and tinted icons too close in
/// colour to what they are drawn on; with the left-to-right
/// drawing's directional pictures in a Hebrew context, those not turned with the screen.
std::vector<ScreenFinding> checkViews(const std::vector<ui::Window*>& windows, const ScreenCheckContext& context);

/// The visible directional pictures of the given windows.
std::vector<DirectionalIcon> directionalIcons(const std::vector<ui::Window*>& windows);

/// The visible bar and corner controls of the given windows (directional pictures aside).
std::vector<SideControl> sideControls(const std::vector<ui::Window*>& windows);

/// "control-not-mirrored" for each control of the right-to-left drawing that the left-to-right
/// one shows at the same view path on the same side of the screen (one near the middle has none).
std::vector<ScreenFinding> checkControlMirroring(const std::vector<SideControl>& leftToRight,
                                                 const std::vector<SideControl>& rightToLeft);

/// "icon-not-mirrored" for each picture of the right-to-left drawing that the left-to-right one
/// shows at the same view path drawn turned the same way, or on the same half of the screen (a
/// picture near the middle has no side). Pictures that one of the drawings lacks are not judged,
/// and neither are those whose look in both directions is fixed on purpose (named in the rule).
std::vector<ScreenFinding> checkIconMirroring(const std::vector<DirectionalIcon>& leftToRight,
                                              const std::vector<DirectionalIcon>& rightToLeft);

/// checkViews over the application's shown windows, and "blank" when the picture has no content
/// and is no readable page (for a single view: when none of its views shows anything inside its
/// edges); for a page that is not blank, "empty-area" when a plain band covers a large share of it.
std::vector<ScreenFinding> checkShownScreen(const ui::Image& image, const ScreenCheckContext& context);

/// Texts a screen must never show as they stand: the placeholders of the screen designer and
/// an unresolved key of the language files.
bool isPlaceholderText(std::string_view text);
bool isRawKeyText(std::string_view text);
/// What in the text is written for a developer, not a shopper: a camel-case identifier, a link
/// written out, two spaces in a row, a caption all in lower case (the `names` taken out first);
/// nullopt for a shopper's text.
std::optional<std::string> developerTextIn(std::string_view text, const std::vector<std::string>& names = {});

/// The names a screen may write in any script: the SDK's variant brands and the products,
/// brands, stores and retailers of the catalogue open now (none when no catalogue is open),
/// longer names first.
std::vector<std::string> catalogueNames();

/// What the SDK and the theme show in place of a missing picture: the theme's default placeholder
/// (grey mountains) and its map placeholder (a grey map where a card's map belongs), the product
/// pictogram and the grey package of a product without a picture
/// (the error picture aside: a rule of its own).
std::vector<std::shared_ptr<const ui::Image>> sdkPlaceholderPictures();

/// The theme's names for its placeholder pictures (its default one and its map placeholder).
std::vector<std::string> sdkPlaceholderNames();

/// The windows a running application shows with `window`: it and those above it (the keyboard's,
/// alerts', banners'), as the shopper sees them together.
std::vector<ui::Window*> windowsShownWith(const ui::Window& window);

/// The check over a running application's screen as it stands, not a registered screen drawn
/// for it: the shown windows' views (those above `window`, the keyboard's and alerts', with it)
/// and `picture`, the screen drawn of them, in `language`, with the open catalogue's names and
/// `moreNames` (what the shopper typed: her name, her street) allowed in any script. Every rule
/// of the gallery's runs (the mirroring of controls aside: it needs the other walk's picture), and
/// "empty-area" for a page that is not blank.
std::vector<ScreenFinding> checkLiveWindow(const ui::Window& window, const ui::Image& picture, const std::string& language,
                                           const std::vector<std::string>& moreNames = {});

}  // namespace kartova::tools
