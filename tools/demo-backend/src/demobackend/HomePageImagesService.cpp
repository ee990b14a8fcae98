// Pictures of the home page document ("/img/home/<kind>-<n>.png"): banners, the share and
// external-link cards and the video covers, each a coloured card with a headline, so the home
// page looks like a retailer's without shipping image files. The configuration's home page names
// them as "/img/home/..." paths, which the configuration answers point at this backend.
#include "demobackend/DemoBackend.hpp"

#include "render/ImageContext.hpp"
#include "ui/core/GraphicsContext.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/Path.hpp"

#include <map>
#include <mutex>
#include <regex>
#include <string>

namespace kartova::demo {
namespace {

struct HomePagePicture {
    ui::Size size;
    ui::Color background;
    std::string headline;
    std::string line;
    bool rightToLeft = false;
    // A video's cover keeps its middle clear: the player lays its play button there.
    bool clearMiddle = false;
    // A video's cover is a frame of the video: a kitchen for the kitchen tips, else a farm.
    bool kitchen = false;
};

using HomePageTexts = std::map<std::string, std::vector<std::pair<std::string, std::string>>>;

/// The pictures by name, their words in the language the shopper reads ("he" or "en"); anything
/// else is 404.
std::optional<HomePagePicture> homePagePicture(const std::string& kind, int number, const std::string& language) {
    // A video's cover is a frame of the video, and a card runs the page's width: both at the width
    // a phone of three pixels a point draws across its screen.
    const ui::Size banner{750, 584}, card{1170, 371}, video{750, 422}, cover{1170, 658};
    static const HomePageTexts hebrew{
        {"banner", {{"\u05D8\u05E8\u05D9 \u05D4\u05E9\u05D1\u05D5\u05E2", "\u05E4\u05D9\u05E8\u05D5\u05EA \u05D5\u05D9\u05E8\u05E7\u05D5\u05EA \u05E9\u05DC \u05D4\u05E2\u05D5\u05E0\u05D4"},
                    {"2 \u05D1-1", "\u05E2\u05DC \u05DB\u05DC \u05D4\u05E4\u05E1\u05D8\u05D4 \u05E9\u05DC \u05D4\u05DE\u05D5\u05EA\u05D2"},
                    {"\u05DE\u05E9\u05DC\u05D5\u05D7 \u05E2\u05D3 \u05D4\u05D1\u05D9\u05EA", "\u05D1\u05D7\u05DC\u05D5\u05E0\u05D5\u05EA \u05E9\u05DC \u05E9\u05E2\u05EA\u05D9\u05D9\u05DD, \u05DE-8 \u05D1\u05D1\u05D5\u05E7\u05E8"}}},
        {"share", {{"\u05E9\u05EA\u05E4\u05D5 \u05D0\u05EA \u05D4\u05D0\u05E4\u05DC\u05D9\u05E7\u05E6\u05D9\u05D4", "\u05D4\u05D6\u05DE\u05D9\u05E0\u05D5 \u05D7\u05D1\u05E8\u05D9\u05DD, \u05E7\u05E0\u05D5 \u05D9\u05D7\u05D3"}}},
        {"link", {{"\u05DE\u05EA\u05DB\u05D5\u05E0\u05D9\u05DD", "\u05E8\u05E2\u05D9\u05D5\u05E0\u05D5\u05EA \u05DC\u05D0\u05E8\u05D5\u05D7\u05EA \u05D4\u05E2\u05E8\u05D1"}}},
        {"video", {{"\u05DE\u05D4\u05D7\u05D5\u05D5\u05EA \u05E9\u05DC\u05E0\u05D5", "\u05D4\u05DB\u05D9\u05E8\u05D5 \u05D0\u05EA \u05D4\u05DE\u05D2\u05D3\u05DC\u05D9\u05DD"},
                   {"\u05D8\u05D9\u05E4\u05D9\u05DD \u05DC\u05DE\u05D8\u05D1\u05D7", "\u05D0\u05E8\u05D5\u05D7\u05D5\u05EA \u05D1\u05D5\u05E7\u05E8 \u05D1\u05D7\u05DE\u05E9 \u05D3\u05E7\u05D5\u05EA"}}},
        {"article", {{"\u05DE\u05E8\u05E7\u05D9 \u05D7\u05D5\u05E8\u05E3", "\u05DE\u05D5\u05DB\u05E0\u05D9\u05DD \u05D1\u05E2\u05E9\u05E8\u05D9\u05DD \u05D3\u05E7\u05D5\u05EA"},
                     {"\u05E8\u05E2\u05D9\u05D5\u05E0\u05D5\u05EA \u05DC\u05D0\u05E8\u05D5\u05D7\u05EA \u05D1\u05D5\u05E7\u05E8", "\u05D1\u05E7\u05E8\u05D9\u05DD \u05E9\u05DC \u05D7\u05DE\u05E9 \u05D3\u05E7\u05D5\u05EA"},
                     {"\u05D4\u05DB\u05D9\u05E8\u05D5 \u05D0\u05EA \u05D4\u05DE\u05D2\u05D3\u05DC\u05D9\u05DD", "\u05DE\u05D4 \u05D1\u05E2\u05D5\u05E0\u05D4 \u05E2\u05DB\u05E9\u05D9\u05D5"}}},
        {"leaflet", {{"", ""}}},
    };
    static const HomePageTexts english{
        {"banner", {{"Fresh this week", "Fruit and veg in season"},
                    {"2 for 1", "On all house-brand pasta"},
                    {"Home delivery", "Two-hour windows from 8 am"}}},
        {"share", {{"Share the app", "Invite friends, shop together"}}},
        {"link", {{"Recipes", "Ideas for tonight's dinner"}}},
        {"video", {{"From our farms", "Meet the growers"}, {"Kitchen tips", "Five-minute breakfasts"}}},
        // The rich content pages' covers and the leaflet's.
        {"article", {{"Winter soups", "Ready in twenty minutes"}, {"Breakfast ideas", "Five-minute mornings"},
                     {"Meet the growers", "What is in season now"}}},
        // The leaflet's cover carries no words: its page lays its own over it.
        {"leaflet", {{"", ""}}},
    };
    static const ui::Color colors[] = {ui::Color::rgb255(38, 120, 84), ui::Color::rgb255(204, 86, 45),
                                       ui::Color::rgb255(42, 92, 160), ui::Color::rgb255(128, 64, 140)};
    const auto& texts = language == "he" ? hebrew : english;
    const auto found = texts.find(kind);
    if (found == texts.end() || number < 1 || number > static_cast<int>(found->second.size())) return std::nullopt;
    const auto& [headline, line] = found->second[static_cast<std::size_t>(number - 1)];
    const ui::Size size = kind == "banner"  ? banner
                          : kind == "video" ? cover
                          : (kind == "article" || kind == "leaflet") ? video
                                                                     : card;
    const auto color = colors[(number - 1 + static_cast<int>(kind.size())) % 4];
    return HomePagePicture{size, color, headline, line, language == "he", kind == "video", kind == "video" && number == 2};
}

// The language a picture's address asks for: "he" for a Hebrew reader, else "en".
std::string homePagePictureLanguage(const std::optional<std::string>& asked) {
    return asked && asked->starts_with("he") ? "he" : "en";
}

// The kitchen tips' frame: a tiled wall over a worktop, a pot on the left and a chopping board
// with a tomato and a carrot on the right, clear of the middle where the play button goes.
void drawKitchen(ui::GraphicsContext& context, const ui::Size& size) {
    const double w = size.width, h = size.height;
    context.fillRect(ui::Rect{0, 0, w, h}, ui::Color::rgb255(238, 230, 214));
    const auto grout = ui::Color::rgb255(218, 206, 186);
    for (double y = h * 0.09; y < h * 0.7; y += h * 0.09) context.fillRect(ui::Rect{0, y, w, h * 0.006}, grout);
    for (double x = w * 0.06; x < w; x += w * 0.06) context.fillRect(ui::Rect{x, 0, w * 0.004, h * 0.7}, grout);
    // The worktop's edge and the cupboards under it, their doors and handles.
    context.fillRect(ui::Rect{0, h * 0.7, w, h * 0.05}, ui::Color::rgb255(150, 104, 62));
    context.fillRect(ui::Rect{0, h * 0.75, w, h * 0.25}, ui::Color::rgb255(62, 108, 118));
    for (int door = 1; door < 5; ++door) {
        context.fillRect(ui::Rect{w * 0.2 * door - w * 0.003, h * 0.75, w * 0.006, h * 0.25}, ui::Color::rgb255(44, 84, 92));
        context.fillPath(ui::Path::roundedRect(ui::Rect{w * 0.2 * door - w * 0.03, h * 0.8, w * 0.018, h * 0.012}, h * 0.006),
                         ui::Color::rgb255(210, 214, 210));
    }
    // A red pot with its lid and knob, on the worktop at the left.
    context.fillPath(ui::Path::roundedRect(ui::Rect{w * 0.08, h * 0.5, w * 0.2, h * 0.2}, h * 0.03),
                     ui::Color::rgb255(196, 58, 46));
    context.fillRect(ui::Rect{w * 0.05, h * 0.54, w * 0.03, h * 0.025}, ui::Color::rgb255(150, 40, 32));
    context.fillRect(ui::Rect{w * 0.28, h * 0.54, w * 0.03, h * 0.025}, ui::Color::rgb255(150, 40, 32));
    context.fillPath(ui::Path::ovalIn(ui::Rect{w * 0.07, h * 0.465, w * 0.22, h * 0.06}), ui::Color::rgb255(120, 124, 128));
    context.fillPath(ui::Path::ovalIn(ui::Rect{w * 0.165, h * 0.445, w * 0.03, h * 0.035}), ui::Color::rgb255(60, 62, 66));
    // The chopping board at the right, a tomato and a carrot on it.
    context.fillPath(ui::Path::roundedRect(ui::Rect{w * 0.64, h * 0.655, w * 0.28, h * 0.05}, h * 0.015),
                     ui::Color::rgb255(214, 172, 112));
    context.fillPath(ui::Path::ovalIn(ui::Rect{w * 0.67, h * 0.565, w * 0.075, w * 0.065}), ui::Color::rgb255(214, 48, 40));
    context.fillPath(ui::Path::ovalIn(ui::Rect{w * 0.695, h * 0.555, w * 0.025, h * 0.025}), ui::Color::rgb255(64, 140, 60));
    ui::Path carrot;
    carrot.moveTo({w * 0.77, h * 0.61}).lineTo({w * 0.9, h * 0.64}).lineTo({w * 0.77, h * 0.65}).close();
    context.fillPath(carrot, ui::Color::rgb255(238, 128, 36));
    ui::Path tops;
    tops.moveTo({w * 0.77, h * 0.615}).lineTo({w * 0.74, h * 0.59}).lineTo({w * 0.75, h * 0.63}).close();
    context.fillPath(tops, ui::Color::rgb255(70, 150, 60));
}

std::string homePagePicturePng(const HomePagePicture& picture) {
    render::ImageContext image(picture.size, true, 1);
    if (!image.isValid()) return {};
    auto& context = image.context();
    const auto& size = picture.size;
    if (picture.kitchen) {
        drawKitchen(context, size);
    } else if (picture.clearMiddle) {
        // A video's cover is a frame of the video: a farm under the sky, the headline on a band
        // of shade across the sky.
        context.fillRect(ui::Rect{0, 0, size.width, size.height}, ui::Color::rgb255(150, 196, 232));
        context.fillPath(ui::Path::ovalIn(ui::Rect{size.width * 0.74, size.height * 0.5, size.width * 0.1, size.width * 0.1}),
                         ui::Color::rgb255(255, 214, 92));
        context.fillPath(ui::Path::ovalIn(ui::Rect{-size.width * 0.2, size.height * 0.56, size.width * 0.9, size.height * 0.6}),
                         ui::Color::rgb255(82, 146, 78));
        context.fillPath(ui::Path::ovalIn(ui::Rect{size.width * 0.35, size.height * 0.62, size.width * 0.9, size.height * 0.6}),
                         ui::Color::rgb255(112, 172, 88));
        context.fillRect(ui::Rect{0, size.height * 0.82, size.width, size.height * 0.18}, ui::Color::rgb255(150, 118, 72));
        for (int row = 0; row < 3; ++row) {
            context.fillRect(ui::Rect{0, size.height * (0.85 + 0.05 * row), size.width, size.height * 0.015},
                             ui::Color::rgb255(120, 92, 54));
        }
    }
    if (picture.clearMiddle) {
        // The headline's band of shade lies between the player's shade along the top (44 points,
        // 0.23 of a small phone's frame) and the play button it lays in its middle (its top at
        // 0.37 of that frame).
        context.fillRect(ui::Rect{0, size.height * 0.236, size.width, size.height * 0.119},
                         ui::Color::white(0, picture.kitchen ? 0.5 : 0.32));
    } else {
        context.fillRect(ui::Rect{0, 0, size.width, size.height}, picture.background);
        // A lighter disc in a corner gives the card some depth.
        context.fillPath(ui::Path::ovalIn(ui::Rect{size.width * 0.62, -size.height * 0.3, size.width * 0.6,
                                                    size.width * 0.6}),
                         ui::Color::white(1, 0.14));
    }
    ui::TextDrawStyle headline;
    headline.font = ui::Font::boldSystem(size.height * 0.16);
    headline.color = ui::Color::white();
    headline.numberOfLines = 2;
    // Hebrew words start at the right edge.
    headline.rightToLeft = picture.rightToLeft;
    headline.alignment = picture.rightToLeft ? ui::TextAlignment::right : ui::TextAlignment::left;
    // On a video's cover the headline stands alone on one line above the play button, below the
    // band where the player lays its time over the top of the picture: the player's own bars
    // take the cover's lower part.
    if (picture.clearMiddle) {
        headline.numberOfLines = 1;
        headline.font = ui::Font::boldSystem(size.height * 0.084);
    }
    const ui::Rect headlineRect = picture.clearMiddle
                                      ? ui::Rect{size.width * 0.07, size.height * 0.243, size.width * 0.86, size.height * 0.104}
                                      : ui::Rect{size.width * 0.07, size.height * 0.38, size.width * 0.86, size.height * 0.36};
    context.drawText(ui::AttributedString(picture.headline), headlineRect, headline);
    if (!picture.clearMiddle) {
        ui::TextDrawStyle line = headline;
        line.font = ui::Font::system(size.height * 0.075);
        line.numberOfLines = 1;
        line.color = ui::Color::white(1, 0.9);
        context.drawText(ui::AttributedString(picture.line),
                         ui::Rect{size.width * 0.07, size.height * 0.72, size.width * 0.86, size.height * 0.16}, line);
    }
    const auto drawn = image.image();
    if (!drawn) return {};
    const auto png = drawn->pngData();
    return std::string(png.begin(), png.end());
}

class HomePageImagesService final : public Service {
public:
    std::string name() const override { return "homepage-images"; }

    void registerRoutes(Router& router, BackendState&) override {
        router.raw("GET", R"(/img/home/([a-z]{1,12})-([0-9])\.png)", [this](const DemoRequest& request) {
            const auto kind = request.captures.at(0);
            const int number = request.captures.at(1)[0] - '0';
            // An address without its language (a rich content cover, named by the catalogue) is
            // drawn in the language the asking phone reads.
            auto asked = request.queryValue("lang");
            if (!asked) asked = request.header("Accept-Language");
            const auto language = homePagePictureLanguage(asked);
            const auto picture = homePagePicture(kind, number, language);
            if (!picture) return DemoResponse::error(404, "Not found");
            std::string png;
            {
                std::lock_guard lock(mutex_);
                auto& cached = drawn_[language + "/" + kind + std::to_string(number)];
                if (cached.empty()) cached = homePagePicturePng(*picture);
                png = cached;
            }
            if (png.empty()) return DemoResponse::error(500, "Not drawn");
            return DemoResponse::png(std::move(png));
        });
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::string> drawn_;
};

}  // namespace

std::string homePagePicturePng(const std::string& path, const std::string& language) {
    static const std::regex pattern(R"(/img/home/([a-z]{1,12})-([0-9])\.png(\?lang=he)?)");
    std::smatch match;
    if (!std::regex_match(path, match, pattern)) return {};
    // An address's own language wins, as the backend serves it.
    const auto picture = homePagePicture(match[1].str(), match[2].str()[0] - '0',
                                         match[3].matched ? "he" : homePagePictureLanguage(language));
    return picture ? homePagePicturePng(*picture) : std::string();
}

void pointHomePageHere(Json& configuration, const DemoRequest& request) {
    if (!configuration.is_object()) return;
    const auto found = configuration.find("homepage");
    if (found == configuration.end() || !found->is_array()) return;
    const std::string base = "http://" + request.header("Host");
    // The pictures carry words: a Hebrew reader's configuration names the Hebrew ones.
    const std::string language =
        homePagePictureLanguage(request.header("Accept-Language")) == "he" ? "?lang=he" : "";
    const auto point = [&base, &language](Json& object) {
        if (!object.is_object()) return;
        const auto image = object.find("image_url");
        if (image != object.end() && image->is_string() && image->get<std::string>().starts_with("/img/home/")) {
            *image = base + image->get<std::string>() + language;
        }
    };
    for (auto& section : *found) {
        if (!section.is_object() || !section.contains("sectionData")) continue;
        auto& settings = section["sectionData"];
        point(settings);
        if (settings.is_object() && settings.contains("data") && settings["data"].is_array()) {
            for (auto& item : settings["data"]) point(item);
        }
    }
}

void pointEverythingHere(Json& configuration, const BackendState& state, const DemoRequest& request) {
    pointCatalogueLinksHere(configuration, state, request);
    pointImagesHere(configuration, state, request);
    pointPanoramasHere(configuration, state, request);
    pointHomePageHere(configuration, request);
}

std::unique_ptr<Service> makeHomePageImagesService() { return std::make_unique<HomePageImagesService>(); }

}  // namespace kartova::demo
