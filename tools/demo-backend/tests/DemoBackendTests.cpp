#include "BasicAuthorization.hpp"
#include "HomePagePictures.hpp"
#include "demobackend/OrderHistoryFixtures.hpp"
#include "demobackend/PriceService.hpp"
#include "demobackend/TestBackend.hpp"

#include "support/LoopbackClient.hpp"
#include "ui/images/Image.hpp"

#include "CatalogGenerator.hpp"
#include "Foods.hpp"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <algorithm>
#include <map>
#include <regex>
#include <future>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kartova::demo {
namespace {

class DemoBackendTest : public ::testing::Test {
protected:
    httplib::Client client() { return test::loopbackClient(backend->baseURL()); }

    /// POST of a JSON body to an API path as one client (its Session-Id), optionally signed in.
    httplib::Result post(const std::string& path, const Json& body, const std::string& session = "s-1",
                         const std::string& token = "") {
        httplib::Headers headers{{"Session-Id", session}};
        if (!token.empty()) headers.emplace("Authorization", basic(token));
        auto http = client();
        return http.Post(("/api/" + path).c_str(), headers, body.is_null() ? "" : body.dump(), "application/json");
    }
    httplib::Result get(const std::string& path, const std::string& token = "") {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", basic(token));
        auto http = client();
        return http.Get(("/api/" + path).c_str(), headers);
    }
    static Json data(const httplib::Result& result) { return Json::parse(result->body).at("data"); }

    /// Registers, signs in and fetches a token as client `session`: (userId, token, secretCode).
    std::tuple<std::int64_t, std::string, std::string> signedInUser(const std::string& email,
                                                                   const std::string& session = "s-1") {
        auto signup = post("auth/signup", {{"email", email}, {"password", "pw-1"}, {"firstName", "A"}}, session);
        EXPECT_EQ(signup->status, 200);
        const auto secret = data(signup).at("secretCode").get<std::string>();
        auto token = post("auth/token", {{"udid", "dev-" + session}, {"applicationId", 10042}}, session);
        EXPECT_EQ(token->status, 200);
        return {data(token).at("userId").get<std::int64_t>(), data(token).at("token").get<std::string>(), secret};
    }

    TestBackend backend;
};

TEST_F(DemoBackendTest, ServesTheBrenmoorConfigurationInTheEnvelope) {
    auto result = get("app-config/10042?applicationId=10042");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
    std::ifstream file(projectFixturesFolder() / "brenmoor-platform-config.json");
    bool picturesHere = false;
    EXPECT_EQ(homePagePicturesAsFiled(data(result), backend->baseURL(), picturesHere), Json::parse(file));
    EXPECT_TRUE(picturesHere);
}

// A benchmark sharing the backend's process leaves the server's CPU out by these names.
TEST_F(DemoBackendTest, ServesOnThreadsNamedForTheBackend) {
    ASSERT_EQ(get("app-config/10042?applicationId=10042")->status, 200);
    int named = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream file(task.path() / "comm");
        std::string name;
        named += std::getline(file, name) && name == kBackendThreadName;
    }
    EXPECT_GE(named, 2);  // the listener and the thread that answered
}

TEST_F(DemoBackendTest, HeldAnswersWaitForTheirReleaseWhileOtherPathsAnswer) {
    const std::string path = "/api/app-config/10042";
    const auto arrived = [&] {
        for (int spins = 0; spins < 20000 && backend->requests(path).empty(); ++spins) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return !backend->requests(path).empty();
    };
    backend->holdAnswers(path);
    auto held = std::async(std::launch::async, [&] { return get("app-config/10042?applicationId=10042"); });
    ASSERT_TRUE(arrived());
    EXPECT_EQ(held.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    const auto other = get("platforms");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200) << "another path answers meanwhile";
    backend->releaseAnswers();
    const auto answer = held.get();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);

    // Stopping lets a held answer go instead of waiting for it.
    backend->holdAnswers(path);
    auto stopped = std::async(std::launch::async, [&] { return get("app-config/10042?applicationId=10042"); });
    for (int spins = 0; spins < 20000 && backend->requests(path).size() < 2; ++spins) {
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    ASSERT_EQ(backend->requests(path).size(), 2u);
    backend->stop();
    stopped.get();
}

TEST_F(DemoBackendTest, AFailingPathAnswersItsStatusUntilRestoredWhileOtherPathsAnswer) {
    signedInUser("noa@example.com");
    backend->failAnswers("/api/auth/signin", 503);
    const auto failed = post("auth/signin", {{"username", "noa@example.com"}, {"password", "pw-1"}});
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 503);
    EXPECT_EQ(backend->requests("/api/auth/signin").size(), 1u) << "recorded like every request";
    EXPECT_EQ(get("platforms")->status, 200);
    backend->answersRestored();
    EXPECT_EQ(post("auth/signin", {{"username", "noa@example.com"}, {"password", "pw-1"}})->status, 200);
}

TEST_F(DemoBackendTest, HomePagePicturesAreDrawnForTheirNamesOnly) {
    auto http = client();
    const auto banner = http.Get("/img/home/banner-1.png");
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->status, 200);
    EXPECT_EQ(banner->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(banner->body.substr(1, 3), "PNG");
    EXPECT_EQ(http.Get("/img/home/banner-4.png")->status, 404);
    EXPECT_EQ(http.Get("/img/home/poster-1.png")->status, 404);
}

// The pictures carry words: a Hebrew reader's configuration names pictures worded in Hebrew
// (a Hebrew home page shows no English banner), an English reader's the English ones.
TEST_F(DemoBackendTest, HomePagePicturesAreWordedInTheReadersLanguage) {
    auto http = client();
    const auto bannerOf = [&](const char* language) {
        const auto config = http.Get("/api/app-config/10042?applicationId=10042", {{"Accept-Language", language}});
        EXPECT_TRUE(config && config->status == 200);
        if (!config) return std::string();
        const auto document = Json::parse(config->body);
        for (const auto& section : document.at("data").at("homepage")) {
            const auto settings = section.value("sectionData", Json::object());
            if (settings.contains("data") && settings["data"].is_array()) {
                for (const auto& item : settings["data"]) {
                    const auto address = item.value("image_url", std::string());
                    if (address.find("/img/home/banner-1.png") != std::string::npos) return address;
                }
            }
        }
        return std::string();
    };
    const auto hebrew = bannerOf("he-IL");
    const auto english = bannerOf("en-US");
    ASSERT_FALSE(hebrew.empty());
    ASSERT_FALSE(english.empty());
    EXPECT_TRUE(hebrew.ends_with("/img/home/banner-1.png?lang=he")) << hebrew;
    EXPECT_TRUE(english.ends_with("/img/home/banner-1.png")) << english;
    const auto drawn = [&](const std::string& address) {
        const auto answer = http.Get(address.substr(backend->baseURL().size()));
        EXPECT_TRUE(answer && answer->status == 200);
        return answer ? answer->body : std::string();
    };
    const auto hebrewPicture = drawn(hebrew);
    EXPECT_EQ(hebrewPicture.substr(1, 3), "PNG");
    EXPECT_NE(hebrewPicture, drawn(english));
    EXPECT_EQ(hebrewPicture, homePagePicturePng("/img/home/banner-1.png", "he"));
}

// A cover the catalogue names without a language (the rich contents' "/img/home/article-3.png")
// is worded in the language the phone asks in; an address's own language wins.
TEST_F(DemoBackendTest, PicturesWithoutALanguageAreWordedInThePhonesLanguage) {
    auto http = client();
    struct Case {
        const char* path;
        const char* acceptLanguage;
        const char* drawnIn;
    };
    for (const auto& c : {Case{"/img/home/article-3.png", "he-IL", "he"}, Case{"/img/home/article-3.png", "en-GB", "en"},
                          Case{"/img/home/article-3.png", "", "en"}, Case{"/img/home/banner-3.png", "he", "he"},
                          Case{"/img/home/banner-3.png?lang=he", "en-US", "he"}}) {
        SCOPED_TRACE(std::string(c.path) + " asked in \"" + c.acceptLanguage + "\"");
        httplib::Headers headers;
        if (*c.acceptLanguage) headers.emplace("Accept-Language", c.acceptLanguage);
        const auto answer = http.Get(c.path, headers);
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200);
        const std::string path = std::string(c.path).substr(0, std::string(c.path).find('?'));
        EXPECT_EQ(answer->body, homePagePicturePng(path, c.drawnIn));
        EXPECT_NE(answer->body, homePagePicturePng(path, std::string(c.drawnIn) == "he" ? "en" : "he"));
    }
}

// A video's cover leaves the middle, where the player lays its play button, and its lower part,
// where the player's bars go, to the picture: its headline stands above the button, in either
// language.
TEST_F(DemoBackendTest, AVideosCoverKeepsItsWordsOutOfThePlayButtonsPlace) {
    for (const char* language : {"en", "he"}) {
        for (const char* path : {"/img/home/video-1.png", "/img/home/video-2.png"}) {
            SCOPED_TRACE(std::string(path) + " in " + language);
            const auto png = homePagePicturePng(path, language);
            const auto image = ui::Image::decode(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
            ASSERT_TRUE(image);
            const int width = image->pixelWidth();
            const int height = image->pixelHeight();
            // The words are white; the ground and its lighter disc are not.
            const auto whiteIn = [&](double top, double bottom, double left, double right) {
                int white = 0;
                for (int y = int(height * top); y < int(height * bottom); ++y) {
                    for (int x = int(width * left); x < int(width * right); ++x) {
                        const auto c = image->pixel(x, y);
                        if (c.red > 0.9 && c.green > 0.9 && c.blue > 0.9) ++white;
                    }
                }
                return white;
            };
            EXPECT_EQ(whiteIn(0.38, 0.64, 0.3, 0.7), 0) << "a word under the play button";
            EXPECT_EQ(whiteIn(0.0, 0.24, 0.0, 1.0), 0) << "a word where the player lays its time";
            EXPECT_GT(whiteIn(0.24, 0.38, 0.0, 1.0), 0) << "the headline above the button";
            EXPECT_EQ(whiteIn(0.64, 1.0, 0.0, 1.0), 0) << "a word where the player's bars go";
            // The headline's band of shade ends above the button too, whose top lies at 0.37 of
            // the frame on the smallest phone: what the button stands on is lit evenly.
            double lightest = 0, darkest = 3;
            for (int y = int(height * 0.37); y < int(height * 0.5); ++y) {
                for (int x = int(width * 0.35); x < int(width * 0.6); ++x) {
                    const auto c = image->pixel(x, y);
                    lightest = std::max(lightest, c.red + c.green + c.blue);
                    darkest = std::min(darkest, c.red + c.green + c.blue);
                }
            }
            EXPECT_GT(darkest, 0.85 * lightest) << "the headline's shade reaches the play button";
        }
    }
}

// Each video's cover is a frame of its own video: the kitchen tips' is not the farm's.
TEST_F(DemoBackendTest, EachVideosCoverShowsItsOwnScene) {
    const auto decoded = [](const std::string& png) {
        return ui::Image::decode(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
    };
    const auto farm = decoded(homePagePicturePng("/img/home/video-1.png", "en"));
    const auto kitchen = decoded(homePagePicturePng("/img/home/video-2.png", "en"));
    ASSERT_TRUE(farm && kitchen);
    ASSERT_EQ(farm->pixelWidth(), kitchen->pixelWidth());
    ASSERT_EQ(farm->pixelHeight(), kitchen->pixelHeight());
    // Below the words, where only the scene is drawn.
    int differing = 0, looked = 0;
    for (int y = int(farm->pixelHeight() * 0.45); y < farm->pixelHeight(); y += 7) {
        for (int x = 0; x < farm->pixelWidth(); x += 7) {
            const auto a = farm->pixel(x, y);
            const auto b = kitchen->pixel(x, y);
            ++looked;
            if (std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue) > 0.2) ++differing;
        }
    }
    EXPECT_GT(differing, looked / 2) << "the two videos' covers show one scene";
}

// The rich content pages' web side: articles by slug and the leaflet's pages, as HTML.
TEST_F(DemoBackendTest, ServesTheArticlesAndTheLeafletAsPages) {
    auto http = client();
    struct Case {
        const char* path;
        int status;
        const char* holds;
    };
    const std::vector<Case> cases{
        {"/content/articles/winter-soups.html", 200, "<h1>Winter soups</h1>"},
        {"/content/articles/breakfast-ideas.html", 200, "<li>Greek yoghurt</li>"},
        {"/content/articles/unknown.html", 404, nullptr},
        {"/content/articles/../platforms.html", 404, nullptr},
        {"/leaflet/", 200, "class=\"page current\""},
        {"/leaflet/page/3", 200, "Seasonal apples"},
        {"/leaflet/page/9", 404, nullptr},
        {"/img/home/article-1.png", 200, nullptr},
        {"/img/home/leaflet-1.png", 200, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto answer = http.Get(c.path);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        if (c.holds) {
            EXPECT_NE(answer->body.find(c.holds), std::string::npos) << answer->body;
        }
    }
}

// The generated catalogue's contents in each language name pages and pictures this backend
// serves, the article's page headed by the content's own title.
TEST_F(DemoBackendTest, ServesThePagesAndPicturesTheGeneratedContentsName) {
    auto http = client();
    for (const std::string language : {"en", "he"}) {
        SCOPED_TRACE(language);
        catalog_generator::CatalogSpec spec;
        spec.products = 40;
        spec.richContents = true;
        spec.language = language;
        spec.leaflet = true;
        const auto catalog = catalog_generator::generate(spec);
        ASSERT_EQ(catalog.contents.size(), 6u) << "three articles, two videos and the leaflet";
        EXPECT_EQ(catalog.contents.back().type, "magazine");
        for (const auto& content : catalog.contents) {
            SCOPED_TRACE(content.title);
            EXPECT_EQ(static_cast<unsigned char>(content.title.front()) >= 0x80, language == "he") << "a Hebrew catalogue's titles are Hebrew";
            const auto picture = http.Get(content.imagePath);
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->status, 200);
            // Asked without a language, as the phone's picture downloads ask: the cover's words
            // are the catalogue's language.
            const auto path = content.imagePath.substr(0, content.imagePath.find('?'));
            EXPECT_EQ(picture->body, homePagePicturePng(path, language));
            // The leaflet's cover carries no words.
            if (content.type != "magazine") {
                EXPECT_NE(picture->body, homePagePicturePng(path, language == "he" ? "en" : "he"));
            }
            if (content.type == "video") continue;
            const auto page = http.Get(content.bodyPath);
            ASSERT_TRUE(page);
            EXPECT_EQ(page->status, 200);
            if (content.type == "article") {
                EXPECT_NE(page->body.find("<h1>" + content.title), std::string::npos) << page->body;
            }
        }
    }
}

// A Hebrew reader's catalogue is the same tree, its aisles, promotions, attributes and their values,
// stores, products and the units of its sizes named in Hebrew; brands keep their names.
TEST(GeneratedCatalogue, AHebrewCatalogueNamesItsAislesPromotionsAttributesAndStoresInHebrew) {
    // Hebrew letters are U+05D0..U+05EA, whose UTF-8 form starts with the byte D7.
    const auto hebrew = [](const std::string& text) { return text.find('\xD7') != std::string::npos; };
    catalog_generator::CatalogSpec spec;
    spec.products = 40;
    spec.rootCategory = true;
    const auto english = catalog_generator::generate(spec);
    spec.language = "he";
    const auto translated = catalog_generator::generate(spec);

    ASSERT_EQ(translated.categories.size(), english.categories.size());
    for (std::size_t i = 0; i < english.categories.size(); ++i) {
        const auto& category = translated.categories[i];
        SCOPED_TRACE(english.categories[i].name);
        EXPECT_EQ(category.id, english.categories[i].id);
        EXPECT_EQ(category.productIds, english.categories[i].productIds);
        EXPECT_FALSE(hebrew(english.categories[i].name));
        EXPECT_TRUE(hebrew(category.name)) << category.name;
    }
    ASSERT_EQ(translated.promotions.size(), english.promotions.size());
    for (std::size_t i = 0; i < english.promotions.size(); ++i) {
        EXPECT_TRUE(hebrew(translated.promotions[i].description)) << english.promotions[i].description;
        EXPECT_EQ(translated.promotions[i].type, english.promotions[i].type);
    }
    for (const auto& attribute : translated.attributes) EXPECT_TRUE(hebrew(attribute.name)) << attribute.name;
    ASSERT_EQ(translated.productAttributes.size(), english.productAttributes.size());
    for (std::size_t i = 0; i < english.productAttributes.size(); ++i) {
        const auto& value = translated.productAttributes[i].value;
        EXPECT_TRUE(hebrew(value)) << english.productAttributes[i].value;
        EXPECT_EQ(std::count_if(value.begin(), value.end(), [](unsigned char c) { return std::isalpha(c) != 0; }), 0) << value;
    }
    ASSERT_EQ(translated.products.size(), english.products.size());
    for (std::size_t i = 0; i < english.products.size(); ++i) {
        SCOPED_TRACE(english.products[i].name);
        // The same food under its Hebrew name, without a Latin letter left in it.
        EXPECT_EQ(translated.products[i].keywords, english.products[i].keywords);
        EXPECT_TRUE(hebrew(translated.products[i].name)) << translated.products[i].name;
        EXPECT_EQ(std::count_if(translated.products[i].name.begin(), translated.products[i].name.end(),
                                [](unsigned char c) { return std::isalpha(c) != 0; }),
                  0)
            << translated.products[i].name;
        EXPECT_FALSE(hebrew(english.products[i].name));
        EXPECT_EQ(translated.products[i].brand, english.products[i].brand);
        for (const auto& variant : translated.products[i].variants) EXPECT_TRUE(hebrew(variant.name)) << variant.name;
        // The size keeps its figure; its unit is written in the reader's language. A weighed
        // food names no size.
        const auto& size = english.products[i].secondTitle;
        const auto& hebrewSize = translated.products[i].secondTitle;
        if (english.products[i].measure == 1) {
            EXPECT_EQ(size, "Sold by weight");
            EXPECT_EQ(hebrewSize, "נמכר במשקל");
            continue;
        }
        if (size == "Per unit") {
            EXPECT_EQ(hebrewSize, "ליחידה");
            continue;
        }
        const auto figure = size.substr(0, size.find(' '));
        const auto unit = size.substr(size.find(' ') + 1);
        const std::map<std::string, std::string> hebrewUnits = {{"g", "גרם"},  {"kg", "ק\"ג"}, {"ml", "מ\"ל"},
                                                                 {"l", "ליטר"}, {"pcs", "יח'"}, {"m", "מטר"}};
        ASSERT_TRUE(hebrewUnits.count(unit)) << size;
        EXPECT_EQ(hebrewSize.substr(0, figure.size() + 1), figure + " ") << hebrewSize;
        EXPECT_EQ(hebrewSize.substr(figure.size() + 1), hebrewUnits.at(unit)) << hebrewSize;
    }
    // The stores are the same ones, named in the reader's language.
    ASSERT_EQ(translated.stores.size(), english.stores.size());
    for (std::size_t i = 0; i < english.stores.size(); ++i) {
        const auto& name = translated.stores[i].name;
        EXPECT_EQ(translated.stores[i].id, english.stores[i].id);
        EXPECT_EQ(translated.stores[i].latitude, english.stores[i].latitude);
        EXPECT_TRUE(hebrew(name)) << name;
        EXPECT_EQ(std::count_if(name.begin(), name.end(), [](unsigned char c) { return std::isalpha(c) != 0; }), 0) << name;
    }
    // Every food of every aisle has its Hebrew name: a large catalogue sells them all.
    spec.products = 3000;
    spec.topCategories = 10;
    spec.subCategoriesPerTop = 6;
    std::set<std::string> foods;
    for (const auto& product : catalog_generator::generate(spec).products) {
        foods.insert(product.keywords);
        EXPECT_EQ(std::count_if(product.name.begin(), product.name.end(), [](unsigned char c) { return std::isalpha(c) != 0; }), 0)
            << product.keywords << ": " << product.name;
    }
    EXPECT_GE(foods.size(), 79u);
}

// The retailer's stores stand in its own country, Israel, in either language: towns and streets
// there, seven-figure postcodes, and telephone numbers of its plan (the country's code in
// English, the trunk zero in Hebrew, whose line keeps the number in one left-to-right run).
TEST(GeneratedCatalogue, TheStoresStandInTheRetailersCountry) {
    const std::set<std::string> towns = {"Tel Aviv", "Jerusalem", "Haifa", "תל אביב", "ירושלים", "חיפה"};
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        catalog_generator::CatalogSpec spec;
        spec.products = 10;
        spec.stores = 12;
        spec.language = language;
        const bool inHebrew = spec.language == "he";
        const auto catalog = catalog_generator::generate(spec);
        ASSERT_EQ(catalog.stores.size(), 12u);
        std::set<std::string> phones, names;
        // A street's name belongs to one town: no "Allenby Street, Jerusalem" beside Tel Aviv's.
        std::map<std::string, std::string> townOfStreet;
        for (const auto& store : catalog.stores) {
            SCOPED_TRACE(store.name);
            EXPECT_GT(store.latitude, 29.5);
            EXPECT_LT(store.latitude, 33.3);
            EXPECT_GT(store.longitude, 34.2);
            EXPECT_LT(store.longitude, 35.9);
            const auto address = Json::parse(store.address);
            const auto city = address.value("city", std::string());
            EXPECT_TRUE(towns.count(city)) << city;
            EXPECT_TRUE(names.insert(store.name).second) << "a name of its own";
            EXPECT_TRUE(std::regex_match(address.value("zipCode", std::string()), std::regex("[0-9]{7}")))
                << address.dump();
            EXPECT_EQ(address.value("address", std::string()), address.value("street", std::string()) + ", " + city);
            const auto street = address.value("street", std::string());
            const auto name = inHebrew ? street.substr(0, street.find_last_of(' ')) : street.substr(street.find(' ') + 1);
            EXPECT_EQ(townOfStreet.emplace(name, city).first->second, city) << name << " in two towns";
            const std::regex plan = inHebrew ? std::regex("0[2-9]-[0-9]{3}-[0-9]{4}")
                                             : std::regex("\\+972 [2-9]-[0-9]{3}-[0-9]{4}");
            EXPECT_TRUE(std::regex_match(store.phone, plan)) << store.phone;
            EXPECT_TRUE(phones.insert(store.phone).second) << "a number of its own: " << store.phone;
        }
        // Two stores are never one pin on a town's map: more than a kilometre apart.
        for (std::size_t a = 0; a < catalog.stores.size(); ++a) {
            for (std::size_t b = a + 1; b < catalog.stores.size(); ++b) {
                const auto& one = catalog.stores[a];
                const auto& other = catalog.stores[b];
                const double north = (one.latitude - other.latitude) * 111.2;
                const double east = (one.longitude - other.longitude) * 111.2 * std::cos(one.latitude * 3.14159265 / 180);
                EXPECT_GT(std::hypot(north, east), 1.0) << one.name << " and " << other.name;
            }
        }
    }
}

// A map of the stores shows believable groups: each store stands in its own town, a walk from
// its centre on the street it is named after, and the towns have stores in unequal numbers, the
// largest the most, so that the groups' counts are not all alike.
TEST(GeneratedCatalogue, TheStoresStandInTheirTownsWhichHaveStoresInUnequalNumbers) {
    struct Centre {
        double latitude;
        double longitude;
    };
    const std::map<std::string, Centre> centres = {
        {"Tel Aviv", {32.0853, 34.7818}}, {"Jerusalem", {31.7683, 35.2137}}, {"Haifa", {32.7940, 34.9896}}};
    catalog_generator::CatalogSpec spec;
    spec.products = 10;
    spec.stores = 9;
    spec.language = "en";
    const auto catalog = catalog_generator::generate(spec);
    std::map<std::string, int> storesIn;
    for (const auto& store : catalog.stores) {
        SCOPED_TRACE(store.name);
        const auto city = Json::parse(store.address).value("city", std::string());
        ASSERT_TRUE(centres.count(city)) << city;
        ++storesIn[city];
        const auto& centre = centres.at(city);
        const double north = (store.latitude - centre.latitude) * 111.2;
        const double east = (store.longitude - centre.longitude) * 111.2 * std::cos(centre.latitude * 3.14159265 / 180);
        EXPECT_LT(std::hypot(north, east), 3.5) << "in town, not in the fields around it";
    }
    EXPECT_EQ(storesIn, (std::map<std::string, int>{{"Haifa", 2}, {"Jerusalem", 3}, {"Tel Aviv", 4}}));
}

// The stores a shopper picks from read as real branches of her own retailer: called after it in
// either language (a Merivane catalogue's stores are Merivane's), with numbers that are not the
// films' "555", a town's postcodes scattered rather than counted up (each store's street with
// postcodes of its own), and the same hours whatever language she reads them in.
TEST(GeneratedCatalogue, TheStoresReadAsTheRetailersOwnBranches) {
    std::map<std::string, std::string> hoursOf;
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        catalog_generator::CatalogSpec spec;
        spec.products = 10;
        spec.stores = 12;
        spec.language = language;
        spec.retailerName = "Merivane";
        spec.retailerHebrewName = "מריוויין";
        const auto catalog = catalog_generator::generate(spec);
        const std::string prefix = (spec.language == "he" ? spec.retailerHebrewName : spec.retailerName) + " ";
        std::map<std::string, std::vector<int>> tailsByTown;
        for (const auto& store : catalog.stores) {
            SCOPED_TRACE(store.name);
            EXPECT_EQ(store.name.rfind(prefix, 0), 0u);
            EXPECT_EQ(store.name.find("Brenmoor"), std::string::npos);
            EXPECT_EQ(store.name.find("ברנמור"), std::string::npos);
            EXPECT_EQ(store.phone.find("-555-"), std::string::npos) << store.phone;
            const auto address = Json::parse(store.address);
            const auto zip = address.value("zipCode", std::string());
            ASSERT_EQ(zip.size(), 7u);
            tailsByTown[address.value("city", std::string())].push_back(std::stoi(zip));
            const auto [kept, fresh] = hoursOf.emplace(store.id, store.openingHours);
            if (!fresh) {
                EXPECT_EQ(kept->second, store.openingHours) << "the same store's hours in both languages";
            }
        }
        for (auto& [town, tails] : tailsByTown) {
            SCOPED_TRACE(town);
            ASSERT_GE(tails.size(), 3u);
            std::sort(tails.begin(), tails.end());
            std::set<int> steps;
            for (std::size_t i = 1; i < tails.size(); ++i) {
                steps.insert(tails[i] - tails[i - 1]);
                EXPECT_NE(tails[i] / 100, tails[i - 1] / 100) << tails[i] << " on the street of " << tails[i - 1];
            }
            EXPECT_GT(steps.size(), 1u) << "a town's postcodes are not counted up in one step";
        }
    }
}

// A pack's size in the unit its price is worked out by: kilograms, litres, pieces or metres
// ("500 g" is 0.5, "1.5 l" 1.5, "12 pcs" 12); nothing for a weighed food or another text.
std::optional<double> packUnits(const std::string& size) {
    if (size == "Per unit") return 1;
    const auto space = size.find(' ');
    if (space == std::string::npos || size.empty() || !std::isdigit(static_cast<unsigned char>(size[0]))) return std::nullopt;
    const double figure = std::stod(size.substr(0, space));
    const auto unit = size.substr(space + 1);
    if (unit == "g" || unit == "ml") return figure / 1000;
    if (unit == "kg" || unit == "l" || unit == "pcs" || unit == "m") return figure;
    return std::nullopt;
}

// The goods no farm grows organic: water, the sea's catch, drinks of the factory and the
// cleaning and care shelves.
const std::set<std::string>& neverOrganic() {
    static const std::set<std::string> goods = {
        "Water", "Sparkling Water", "Cola", "Lemonade", "Salmon", "Cod", "Prawns", "Smoked Salmon", "Pickled Herring",
        "Tuna", "Fish Fingers", "Frozen Salmon", "Dish Soap", "Surface Cleaner", "Paper Towels", "Tissues",
        "Toilet Paper", "Laundry Detergent", "Fabric Softener", "Aluminium Foil", "Cling Film", "Freezer Bags",
        "Dishwasher Tablets", "Rinse Aid", "Air Freshener", "Scented Candles", "Toothbrush", "Razors", "Shaving Foam",
        "Deodorant", "Body Spray", "Chewing Gum", "Lollipops", "Gummy Bears"};
    return goods;
}

// A large catalogue of every aisle, in the language given.
catalog_generator::Catalog everyAisle(const char* language, int products = 3000) {
    catalog_generator::CatalogSpec spec;
    spec.products = products;
    spec.topCategories = 10;
    spec.subCategoriesPerTop = 6;
    spec.variantsPerProduct = 1;
    spec.language = language;
    return catalog_generator::generate(spec);
}

// A price is what a shop asks for the food: water a few shekels a litre, fish and meat tens of
// shekels a kilogram, a pack of a staple what it weighs, no piece for pennies; and only what farms
// grow is called organic (never water, fish or the cleaning shelf), in either language.
TEST(GeneratedCatalogue, PricesAndNamesAreThoseAShopWrites) {
    const auto catalog = everyAisle("en");
    const auto hebrew = everyAisle("he");
    const std::set<std::string> everydayPacks = {"Yogurt", "Cottage Cheese", "Pasta", "Rice", "Flour", "Bread"};
    std::set<std::string> checked, weighed, organic;
    ASSERT_EQ(catalog.products.size(), hebrew.products.size());
    for (std::size_t i = 0; i < catalog.products.size(); ++i) {
        const auto& product = catalog.products[i];
        SCOPED_TRACE(product.name + ", " + product.secondTitle);
        ASSERT_FALSE(product.variants.empty());
        const double price = product.variants.front().price;
        const auto& food = product.keywords;
        const auto units = packUnits(product.secondTitle);
        if (food == "Water" || food == "Sparkling Water") {
            ASSERT_TRUE(units);
            EXPECT_LE(price / *units, 6.0) << "a litre of water";
            EXPECT_GE(price / *units, 1.9) << "a litre of water";
        }
        // A bottle is sold as a piece at its own price: a shelf shows what the bottle costs.
        if (product.package == 2) {
            EXPECT_EQ(product.measure, 0);
            ASSERT_TRUE(units);
            EXPECT_GE(price / *units, 2.0) << "a litre";
            EXPECT_LE(price / *units, 110.0) << "a litre";
        }
        if (food == "Cod" || food == "Salmon" || food == "Beef Mince" || food == "Chicken Breast") {
            EXPECT_EQ(product.measure, 1) << "weighed at the counter";
            EXPECT_GE(price, 25.0) << "a kilogram of meat or fish";
        }
        if (product.package == 0) {
            EXPECT_GE(price, 2.9) << "a piece";
        }
        // A packed staple costs what it weighs: a small cup of yogurt a few shekels, a kilogram
        // of pasta or flour not much more.
        if (everydayPacks.contains(food)) {
            ASSERT_TRUE(units);
            EXPECT_LE(price, std::max(2.9, 40.0 * *units));
            EXPECT_GE(price, 4.0 * *units);
            weighed.insert(food);
        }
        const bool calledOrganic = product.name.find("Organic") != std::string::npos;
        EXPECT_EQ(calledOrganic, hebrew.products[i].name.find("אורגני") != std::string::npos) << hebrew.products[i].name;
        if (neverOrganic().contains(food)) {
            checked.insert(food);
            EXPECT_FALSE(calledOrganic) << "no farm grows it";
        }
        if (calledOrganic) organic.insert(food);
    }
    EXPECT_EQ(checked.size(), neverOrganic().size()) << "the catalogue sells each of them";
    EXPECT_EQ(weighed.size(), everydayPacks.size()) << "the catalogue sells each of them";
    EXPECT_GT(organic.size(), 10u) << "what farms grow comes organic too";
}

// Each aisle stocks the makers of what it sells: fish counters' fish, springs' water, dairies'
// milk, never an orchard's cod; and a brand reads as a name, no word twice in it.
TEST(GeneratedCatalogue, BrandsAreTheMakersOfWhatTheyMake) {
    const auto catalog = everyAisle("en");
    const struct {
        std::set<std::string> goods;
        std::regex maker;
    } cases[] = {
        {{"Salmon", "Cod", "Prawns"}, std::regex(".*(Seafood|Fisheries|Catch)$")},
        {{"Water", "Sparkling Water"}, std::regex(".*(Springs|Water)$")},
        {{"Milk", "Cheese", "Yogurt"}, std::regex(".*(Dairy|Creamery)$")},
        {{"Porridge Oats", "Cornflakes"}, std::regex(".*(Mills|Pantry|Oats)$")},
        {{"Apples", "Tomatoes"}, std::regex(".*(Orchard|Growers|Fresh)$")},
    };
    std::set<std::string> brands;
    std::map<std::string, std::set<std::string>> brandsOfAisle;
    for (const auto& category : catalog.categories) {
        for (const auto& id : category.productIds) brandsOfAisle[category.id].insert(catalog.product(id)->brand);
    }
    for (const auto& product : catalog.products) {
        brands.insert(product.brand);
        for (const auto& c : cases) {
            if (!c.goods.contains(product.keywords)) continue;
            EXPECT_TRUE(std::regex_match(product.brand, c.maker)) << product.name << " by " << product.brand;
        }
    }
    // A shelf offers a choice of makers, as a shop's does.
    for (const auto& [aisle, makers] : brandsOfAisle) EXPECT_GE(makers.size(), 10u) << aisle;
    EXPECT_GT(brands.size(), 40u);
    for (const auto& brand : brands) {
        std::istringstream words(brand);
        std::set<std::string> seen;
        for (std::string word; words >> word;) {
            std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (word.size() > 3 && word.back() == 's') word.pop_back();
            if (word == "&") continue;
            EXPECT_TRUE(seen.insert(word).second) << brand;
        }
    }
}

// A pack is sold by the piece and names its size; a weighed food (produce, the counters' meat,
// fish and cheese) is sold in tenths of a kilogram and says it is sold by weight, never a pack's
// weight it does not come in.
TEST(GeneratedCatalogue, APackIsSoldInUnitsAndAWeighedFoodInStepsWithoutAPackSize) {
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        const bool inHebrew = std::string_view(language) == "he";
        const std::string byWeight = inHebrew ? "נמכר במשקל" : "Sold by weight";
        const std::regex size = inHebrew ? std::regex("^([0-9.]+ (גרם|ק\"ג|מ\"ל|ליטר|יח'|מטר)|ליחידה)$")
                                         : std::regex("^([0-9.]+ (g|kg|ml|l|pcs|m)|Per unit)$");
        int weighed = 0, pieces = 0;
        for (const auto& product : everyAisle(language, 900).products) {
            SCOPED_TRACE(product.name + ", " + product.secondTitle);
            if (product.measure == 1) {
                ++weighed;
                EXPECT_DOUBLE_EQ(product.saleStep, 0.1);
                EXPECT_EQ(product.secondTitle, byWeight);
                EXPECT_EQ(product.package, 1) << "a bag the counter fills";
            } else {
                ++pieces;
                EXPECT_DOUBLE_EQ(product.saleStep, 1.0);
                EXPECT_TRUE(std::regex_match(product.secondTitle, size)) << "a pack says its size";
            }
        }
        EXPECT_GT(weighed, 50);
        EXPECT_GT(pieces, 300);
    }
}

// A pack comes in a size shops sell: round grams and millilitres (a 500 g bag, a 330 ml can, a
// 1.5 l bottle), never a "102 g" yogurt or an "872 g" bag of flour.
TEST(GeneratedCatalogue, PacksComeInTheSizesShopsSell) {
    const std::set<double> small = {5, 30, 50, 75, 100, 125, 150, 160, 200, 250, 300, 330, 340, 350, 400, 500, 700, 750, 800};
    const std::set<double> large = {1, 1.5, 2, 3};
    std::set<std::string> sizes;
    for (const auto& product : everyAisle("en").products) {
        if (product.measure == 1 || product.secondTitle == "Per unit") continue;
        SCOPED_TRACE(product.name + ", " + product.secondTitle);
        const auto space = product.secondTitle.find(' ');
        ASSERT_NE(space, std::string::npos);
        const double figure = std::stod(product.secondTitle.substr(0, space));
        const auto unit = product.secondTitle.substr(space + 1);
        sizes.insert(product.secondTitle);
        if (unit == "g" || unit == "ml") {
            EXPECT_TRUE(small.contains(figure));
        } else if (unit == "kg" || unit == "l") {
            EXPECT_TRUE(large.contains(figure));
        } else if (unit == "pcs") {
            EXPECT_GE(figure, 2);
        }
    }
    EXPECT_TRUE(sizes.contains("500 g") && sizes.contains("1 kg") && sizes.contains("1.5 l") && sizes.contains("330 ml"));
}

// Promotions cover a share of the shelf a shop's weekly offers do, about one product in six, and
// each names the offer the shopper gets ("Buy 2 get 1 free", "20% off this week"), in either
// language; a new price is named by the product's own price beside it.
TEST(GeneratedCatalogue, AboutOneProductInSixIsOnAnOfferThatNamesWhatTheShopperGets) {
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        const auto catalog = everyAisle(language);
        const auto promoted = std::count_if(catalog.products.begin(), catalog.products.end(),
                                            [](const auto& product) { return !product.promotionIds.empty(); });
        const double share = static_cast<double>(promoted) / static_cast<double>(catalog.products.size());
        EXPECT_GT(share, 0.12);
        EXPECT_LT(share, 0.22);
        // A figure of the offer (a share off, how many to buy, what to spend) or the gift.
        const std::regex offer = std::string_view(language) == "he" ? std::regex(".*([0-9]|מתנה).*") : std::regex(".*([0-9]|Free).*");
        for (const auto& promotion : catalog.promotions) {
            if (promotion.type == 1) continue;
            EXPECT_TRUE(std::regex_match(promotion.description, offer)) << promotion.description;
        }
    }
}

// A shopper tells products apart by name: a food's second product is another line of it while
// the food has lines left, then another size of a line, in either language (a small catalogue,
// as a shelf or the stacked shelves show it, and a larger one); the names still pair across the
// languages.
TEST(GeneratedCatalogue, NoTwoProductsShareAName) {
    for (const int size : {60, 600}) {
        catalog_generator::CatalogSpec spec;
        spec.products = size;
        spec.rootCategory = true;
        const auto english = catalog_generator::generate(spec);
        spec.language = "he";
        const auto hebrew = catalog_generator::generate(spec);
        for (const auto* catalog : {&english, &hebrew}) {
            std::map<std::string, int> perFood;
            std::map<std::string, std::set<std::string>> names, packs;
            for (const auto& product : catalog->products) {
                ++perFood[product.keywords];
                names[product.keywords].insert(product.name);
                packs[product.keywords].insert(product.name + ", " + product.secondTitle);
            }
            for (const auto& food : catalog_generator::foods::kFoods) {
                const auto count = static_cast<std::size_t>(perFood[food.food]);
                if (count == 0) continue;
                SCOPED_TRACE(std::to_string(size) + ": " + food.food);
                std::size_t lines = 0, sizes = 0;
                for (const auto& variety : food.varieties) lines += *variety.english ? 1 : 0;
                for (const int amount : food.sizes) sizes += amount > 0 ? 1 : 0;
                EXPECT_EQ(names[food.food].size(), std::min(count, lines));
                EXPECT_EQ(packs[food.food].size(), std::min(count, lines * std::max<std::size_t>(1, sizes)));
            }
        }
        ASSERT_EQ(english.products.size(), hebrew.products.size());
        std::map<std::string, std::string> hebrewOf;
        for (std::size_t i = 0; i < english.products.size(); ++i) {
            const auto [at, fresh] = hebrewOf.emplace(english.products[i].name, hebrew.products[i].name);
            EXPECT_TRUE(fresh || at->second == hebrew.products[i].name) << english.products[i].name;
        }
    }
}

// However many aisles a top category has, each is named as a shop would name it, in the reader's
// language: the named aisles first, then their sections (never a number), no two alike in the
// catalogue; a section sells what its aisle does.
TEST(GeneratedCatalogue, EveryAisleHasARealNameInBothLanguages) {
    catalog_generator::CatalogSpec spec;
    spec.products = 900;
    spec.topCategories = 10;
    spec.subCategoriesPerTop = catalog_generator::kMaxAislesPerTop;
    const auto english = catalog_generator::generate(spec);
    spec.language = "he";
    const auto hebrew = catalog_generator::generate(spec);

    const auto nameOf = [](const catalog_generator::Catalog& catalog, const std::string& id) {
        for (const auto& category : catalog.categories) {
            if (category.id == id) return category.name;
        }
        return std::string("(none)");
    };
    const struct {
        const char* id;
        const char* english;
        const char* hebrew;
    } cases[] = {
        {"c10-3", "Ready Meals", "ארוחות מוכנות"},
        {"c10-4", "Frozen Fish", "דגים קפואים"},
        {"c10-6", "Chips & Potatoes", "צ'יפס ותפוחי אדמה"},
        {"c10-9", "Imported Ready Meals", "ארוחות מוכנות מחו\"ל"},
        {"c1-14", "Cheese Deals", "מבצעי גבינות"},
        {"c6-23", "Wine & Beer Selection", "מבחר יין ובירה"},
        {"c3-30", "Family-Size Dried Fruit", "פירות יבשים במארז משפחתי"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nameOf(english, c.id), c.english) << c.id;
        EXPECT_EQ(nameOf(hebrew, c.id), c.hebrew) << c.id;
    }
    for (const auto* catalog : {&english, &hebrew}) {
        std::set<std::string> names;
        std::size_t aisles = 0;
        for (const auto& category : catalog->categories) {
            EXPECT_EQ(category.name.find_first_of("0123456789"), std::string::npos) << category.id << " " << category.name;
            EXPECT_TRUE(names.insert(category.name).second) << "named twice: " << category.name;
            if (category.id.find('-') != std::string::npos) ++aisles;
        }
        EXPECT_EQ(aisles, 10u * catalog_generator::kMaxAislesPerTop);
    }
    // A section and its aisle sell the same goods.
    std::map<std::string, const catalog_generator::Product*> products;
    for (const auto& product : english.products) products[product.id] = &product;
    const auto goodsOf = [&](const std::string& id) {
        std::set<std::string> goods;
        for (const auto& category : english.categories) {
            if (category.id != id) continue;
            for (const auto& product : category.productIds) goods.insert(products.at(product)->keywords);
        }
        return goods;
    };
    const std::set<std::string> fish = {"Fish Fingers", "Frozen Salmon"};
    for (const char* id : {"c10-4", "c10-10", "c10-28"}) {
        const auto goods = goodsOf(id);
        EXPECT_FALSE(goods.empty()) << id;
        for (const auto& good : goods) EXPECT_TRUE(fish.count(good)) << id << " sells " << good;
    }
}

// What a shopper expects on each aisle: the goods it sells, and how they are packed (the package
// the picture draws: a bag for weighed goods, a bottle for poured ones, a box for the rest).
struct AisleGoods {
    const char* aisle;
    std::set<std::string> goods;
    std::set<std::int64_t> packages;  // 0 box, 1 weighed bag, 2 bottle
};

const std::vector<AisleGoods>& aisleGoods() {
    static const std::vector<AisleGoods> table = {
        {"Milk & Cream", {"Milk", "Cream", "Butter"}, {0, 2}},
        {"Cheese", {"Cheese", "Cottage Cheese", "Feta"}, {0, 1}},
        {"Yogurt & Eggs", {"Yogurt", "Eggs"}, {0}},
        {"Bread", {"Bread", "Sourdough Loaf"}, {0}},
        {"Cakes & Pastries", {"Croissants", "Muffins", "Apple Pie"}, {0}},
        {"Rolls & Wraps", {"Bread Rolls", "Tortilla Wraps", "Pitta Bread"}, {0}},
        {"Fresh Fruit", {"Apples", "Bananas", "Lemons", "Strawberries"}, {0, 1}},
        {"Vegetables", {"Potatoes", "Onions", "Carrots", "Tomatoes"}, {1}},
        {"Herbs & Salads", {"Basil", "Parsley", "Lettuce"}, {0}},
        {"Poultry", {"Chicken Breast", "Chicken Thighs"}, {1}},
        {"Beef & Lamb", {"Beef Mince", "Lamb Chops"}, {1}},
        {"Fish & Seafood", {"Salmon", "Cod", "Prawns"}, {1}},
        {"Pasta & Rice", {"Pasta", "Rice", "Flour", "Sugar"}, {0}},
        {"Sauces & Oils", {"Tomato Sauce", "Olive Oil", "Honey", "Strawberry Jam"}, {0, 2}},
        {"Breakfast", {"Cornflakes", "Porridge Oats", "Muesli"}, {0}},
        {"Water", {"Water", "Sparkling Water"}, {2}},
        {"Juices", {"Orange Juice", "Apple Juice"}, {2}},
        {"Coffee & Tea", {"Coffee", "Tea"}, {0}},
    };
    return table;
}

// A generated catalogue reads like a shop's: its brands are names, never numbered, and each aisle
// holds what it sells, named as its lines and pictured as such; a delta's newcomers join an aisle
// on the same terms.
TEST(GeneratedCatalogue, BrandsAreNamesAndEachAisleHoldsWhatItSells) {
    catalog_generator::CatalogSpec spec;
    spec.products = 600;
    spec.rootCategory = true;
    const auto catalog = catalog_generator::generate(spec);
    catalog_generator::DeltaSpec change;
    change.insertedProducts = 30;
    const auto next = catalog_generator::evolve(catalog, change, 2).to;

    for (const auto* shop : {&catalog, &next}) {
        std::set<std::string> brands;
        std::map<std::string, const catalog_generator::Product*> products;
        for (const auto& product : shop->products) {
            products[product.id] = &product;
            brands.insert(product.brand);
            EXPECT_EQ(product.brand.find_first_of("0123456789"), std::string::npos) << product.brand;
        }
        EXPECT_GT(brands.size(), 12u) << "each aisle has makers of its own";
        std::size_t checked = 0;
        for (const auto& category : shop->categories) {
            const auto goods = std::find_if(aisleGoods().begin(), aisleGoods().end(),
                                            [&](const AisleGoods& a) { return category.name == a.aisle; });
            if (goods == aisleGoods().end()) continue;
            SCOPED_TRACE(category.name);
            EXPECT_FALSE(category.productIds.empty());
            for (const auto& id : category.productIds) {
                ASSERT_TRUE(products.count(id)) << id;
                const auto& product = *products[id];
                // One of the lines of the goods, with a revision's " (n)" after it in a later version.
                const std::string name = product.name.substr(0, product.name.find(" ("));
                EXPECT_TRUE(goods->goods.contains(product.keywords)) << product.name;
                const auto food = std::find_if(catalog_generator::foods::kFoods.begin(), catalog_generator::foods::kFoods.end(),
                                               [&](const auto& f) { return product.keywords == f.food; });
                ASSERT_NE(food, catalog_generator::foods::kFoods.end()) << product.keywords;
                EXPECT_TRUE(std::any_of(food->varieties.begin(), food->varieties.end(),
                                        [&](const auto& v) { return *v.english && name == v.english; }))
                    << product.name;
                EXPECT_TRUE(goods->packages.count(product.package)) << product.name << " packed as " << product.package;
                ++checked;
            }
        }
        EXPECT_GE(checked, shop->products.size() / 2) << "most of the catalogue stands in the aisles of the table";
    }
}

TEST_F(DemoBackendTest, ConfigurationCallsCheckTheApplicationId) {
    EXPECT_EQ(get("app-config/10042?applicationId=55")->status, 400);
    EXPECT_EQ(get("app-config/10042")->status, 400);
    EXPECT_EQ(get("app-config/55?applicationId=55")->status, 404);  // listed, without configuration
    EXPECT_EQ(get("app-config/77?applicationId=77")->status, 404);
    EXPECT_EQ(post("app-config/parts/10042", {{"applicationId", 55}, {"sections", {"modules"}}})->status, 400);
}

TEST_F(DemoBackendTest, ConfigurationPartsHoldOnlyTheAskedSections) {
    auto result = post("app-config/parts/10042", {{"applicationId", 10042}, {"sections", {"modules", "nothing"}}});
    ASSERT_EQ(result->status, 200);
    const auto sections = data(result);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_TRUE(sections.at("modules").is_object());
}

TEST_F(DemoBackendTest, PlatformListWithoutBookkeeping) {
    auto result = get("platforms");
    ASSERT_EQ(result->status, 200);
    const auto list = data(result);
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list[0].at("platformName"), "Brenmoor");
    EXPECT_EQ(list[0].at("platformId"), 10042);
    EXPECT_EQ(list[2].at("platformName"), "Pastiel");
    EXPECT_EQ(list[2].at("platformId"), 10600);
    for (const auto& entry : list) {
        EXPECT_FALSE(entry.contains("configFile")) << entry.dump();
        EXPECT_FALSE(entry.contains("localizedNames")) << entry.dump();
    }
    EXPECT_EQ(post("platforms/noauth/10042", nullptr)->status, 200);
    EXPECT_EQ(post("platforms/noauth/1", nullptr)->status, 404);
}

// The chains' names in the language the app asks in: a Hebrew reader's picker lists them in
// Hebrew, as the app writes them elsewhere; another language gets the list's own names.
TEST_F(DemoBackendTest, PlatformListNamesTheChainsInTheAskedLanguage) {
    struct Case {
        const char* language;
        const char* first;
        const char* fourth;
    };
    for (const auto& c : {Case{"he", "ברנמור", "מריווין"}, Case{"he-IL", "ברנמור", "מריווין"},
                          Case{"en", "Brenmoor", "Merivane"}, Case{"fr", "Brenmoor", "Merivane"}}) {
        SCOPED_TRACE(c.language);
        auto http = client();
        const auto result = http.Get("/api/platforms", httplib::Headers{{"Accept-Language", c.language}});
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200);
        const auto list = data(result);
        ASSERT_EQ(list.size(), 8u);
        EXPECT_EQ(list[0].at("platformName"), c.first);
        EXPECT_EQ(list[3].at("platformName"), c.fourth);
        EXPECT_EQ(list[3].at("platformId"), 167);
        for (const auto& entry : list) EXPECT_FALSE(entry.contains("localizedNames")) << entry.dump();
    }
    // The app's own list call names no language: the one the application speaks then holds.
    EXPECT_EQ(data(get("platforms"))[0].at("platformName"), "Brenmoor");
    backend->state().setLanguages("he,en");
    EXPECT_EQ(data(get("platforms"))[0].at("platformName"), "ברנמור");
}

class FileServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("demo-files-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "files" / "Themes");
        write(root / "files" / "Themes" / "Brenmoor.json", R"({"theme":"Brenmoor"})");
        write(root / "secret.txt", "outside");
        std::filesystem::create_symlink(root / "secret.txt", root / "files" / "Themes" / "link.json");
        server.emplace(root);
    }
    void TearDown() override {
        server.reset();
        std::filesystem::remove_all(root);
    }
    static void write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

    std::filesystem::path root;
    std::optional<TestBackend> server;
};

TEST_F(FileServiceTest, ServesFilesAtTheirRelativePaths) {
    auto client = test::loopbackClient((*server)->baseURL());
    auto result = client.Get("/Themes/Brenmoor.json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, R"({"theme":"Brenmoor"})");
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
    EXPECT_FALSE(result->get_header_value("Last-Modified").empty());

    auto head = client.Head("/Themes/Brenmoor.json");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_TRUE(head->body.empty());
    EXPECT_EQ(head->get_header_value("Last-Modified"), result->get_header_value("Last-Modified"));

    EXPECT_EQ(client.Get("/Themes/Missing.json")->status, 404);
    EXPECT_EQ(client.Get("/Themes")->status, 404);  // a folder is not a file
}

TEST_F(FileServiceTest, NothingOutsideTheFolderIsReachable) {
    const auto files = root / "files";
    EXPECT_TRUE(servedFile(files, "/Themes/Brenmoor.json"));
    for (const char* path : {"/../secret.txt", "/Themes/../../secret.txt", "/Themes/../Themes/Brenmoor.json",
                             "/./Themes/Brenmoor.json", "/Themes//Brenmoor.json", "/Themes/link.json",
                             "Themes/Brenmoor.json", "/", "", "/Themes\\..\\..\\secret.txt"}) {
        EXPECT_FALSE(servedFile(files, path)) << path;
    }
    auto client = test::loopbackClient((*server)->baseURL());
    for (const char* target : {"/../secret.txt", "/%2e%2e/secret.txt", "/Themes/%2E%2E/%2E%2E/secret.txt",
                               "/Themes/link.json"}) {
        auto result = client.Get(target);
        ASSERT_TRUE(result) << target;
        EXPECT_NE(result->status, 200) << target;
        EXPECT_EQ(result->body.find("outside"), std::string::npos) << target;
    }
}

TEST_F(DemoBackendTest, PasswordSignInAndTokenForTheSameClient) {
    const auto [userId, token, secret] = signedInUser("ann@example.com");
    EXPECT_FALSE(secret.empty());
    EXPECT_EQ(backend->state().tokenOf(userId), token);

    auto signin = post("auth/signin", {{"username", "ann@example.com"}, {"password", "pw-1"}}, "s-2");
    ASSERT_EQ(signin->status, 200);
    EXPECT_EQ(Json::parse(signin->body).at("responseType"), "success");
    auto second = post("auth/token", {{"applicationId", 10042}}, "s-2");
    ASSERT_EQ(second->status, 200);
    EXPECT_EQ(data(second).at("userId"), userId);
    // A new token replaces the first one.
    EXPECT_EQ(get("platforms", token)->status, 401);

    EXPECT_EQ(post("auth/signin", {{"username", "ann@example.com"}, {"password", "wrong"}})->status, 404);
    // A client that never signed in is given a guest's session.
    auto fresh = post("auth/token", {{"applicationId", 10042}}, "never-signed-in");
    ASSERT_EQ(fresh->status, 200);
    EXPECT_NE(data(fresh).at("userId"), userId);
    EXPECT_TRUE(backend->state().user(data(fresh).at("userId").get<std::int64_t>())->guest);
}

TEST_F(DemoBackendTest, RegistrationAndAccountCheck) {
    signedInUser("bo@example.com");
    EXPECT_EQ(post("auth/signup", {{"email", "BO@example.com"}, {"password", "x"}})->status, 409);
    EXPECT_EQ(data(post("auth/check", {{"username", "bo@example.com"}})).at("isExist"), true);
    EXPECT_EQ(data(post("auth/check", {{"username", "nobody@example.com"}})).at("isExist"), false);
    EXPECT_EQ(post("auth/check", Json::object())->status, 400);
}

// The walk-through sends the form it collected: the account, the profile and the address.
TEST_F(DemoBackendTest, RegistrationFormKeepsTheShopperTheMembershipAndTheAddress) {
    const Json form{{"account", {{"username", "noa@example.com"}, {"password", "Shalom2024"}}},
                    {"profile", {{"firstName", "Noa"}, {"lastName", "Levi"}, {"membership", "000000018"}}},
                    {"address", {{"city", "Tel Aviv"}, {"street", "Dizengoff"}, {"house", "50"}, {"is_active", true}}}};
    ASSERT_EQ(post("auth/signup", form, "s-new")->status, 200);
    const auto id = backend->state().checkPassword("noa@example.com", "Shalom2024");
    ASSERT_TRUE(id) << "a second sign-in works";
    const auto user = backend->state().user(*id);
    EXPECT_EQ(user->profile.value("membership", ""), "000000018");
    EXPECT_FALSE(user->profile.contains("password"));
    ASSERT_EQ(user->data["addresses"].size(), 1u);
    EXPECT_EQ(user->data["addresses"][0].value("street", ""), "Dizengoff");
    EXPECT_TRUE(user->data["addresses"][0].value("isDeliveryAvailable", false)) << "Tel Aviv gets deliveries";
    EXPECT_EQ(post("auth/signup", form, "s-other")->status, 409) << "taken";
    EXPECT_EQ(post("auth/signup", {{"account", {{"username", "nopw@example.com"}}}})->status, 400) << "no password";

    // A client that verified its phone registers that account rather than a second one.
    backend->state().setFixedSmsCode(std::string("1234"));
    ASSERT_EQ(post("auth/sendcode", {{"mobilePhone", "+972521112222"}}, "s-phone")->status, 200);
    ASSERT_EQ(post("auth/verifymobile", {{"mobilePhone", "+972521112222"}, {"receivedCode", "1234"}}, "s-phone")->status, 200);
    const auto phone = backend->state().findByPhone("+972521112222");
    ASSERT_TRUE(phone);
    Json again = form;
    again["account"] = {{"username", "dana@example.com"}, {"password", "Dana2024x"}};
    ASSERT_EQ(post("auth/signup", again, "s-phone")->status, 200);
    EXPECT_EQ(backend->state().checkPassword("dana@example.com", "Dana2024x"), phone);
    EXPECT_EQ(backend->state().findByPhone("+972521112222"), phone);
}

TEST_F(DemoBackendTest, SessionStatusesOfTheToken) {
    const auto [userId, token, secret] = signedInUser("cy@example.com");
    EXPECT_EQ(get("platforms", token)->status, 200);
    EXPECT_EQ(get("platforms", "not-a-token")->status, 401);

    backend->state().expireToken(userId);
    EXPECT_EQ(get("platforms", token)->status, 401);
    auto renewed = post("auth/signin/silence", {{"secretCode", secret}});
    ASSERT_EQ(renewed->status, 200);
    const auto newSecret = data(renewed).at("secretCode").get<std::string>();
    EXPECT_NE(newSecret, secret);
    EXPECT_EQ(get("platforms", token)->status, 200);
    EXPECT_EQ(post("auth/signin/silence", {{"secretCode", secret}})->status, 401);  // replaced

    backend->state().revokeToken(userId);
    EXPECT_EQ(get("platforms", token)->status, 403);
    backend->state().endSession(userId);
    EXPECT_EQ(get("platforms", token)->status, 493);
}

TEST_F(DemoBackendTest, SignOutForgetsTokenAndSecretCode) {
    const auto [userId, token, secret] = signedInUser("di@example.com");
    EXPECT_EQ(post("auth/signout", nullptr)->status, 401);  // needs the user
    EXPECT_EQ(post("auth/signout", nullptr, "s-1", token)->status, 200);
    EXPECT_EQ(get("platforms", token)->status, 401);
    EXPECT_EQ(post("auth/signin/silence", {{"secretCode", secret}})->status, 401);
    EXPECT_FALSE(backend->state().tokenOf(userId));
}

TEST_F(DemoBackendTest, SmsCodeSignInIsSingleUse) {
    EXPECT_EQ(post("auth/sendcode", {{"udid", "d1"}, {"mobilePhone", "+"}})->status, 400);
    ASSERT_EQ(post("auth/sendcode", {{"udid", "d1"}, {"mobilePhone", "+972501234567"}})->status, 200);
    const auto code = backend->state().lastSmsCode("+972501234567");
    ASSERT_TRUE(code);
    const auto wrong = *code == "0000" ? "1111" : "0000";
    EXPECT_EQ(post("auth/verifymobile", {{"udid", "d1"}, {"mobilePhone", "+972501234567"}, {"receivedCode", wrong}})
                  ->status,
              400);
    EXPECT_EQ(post("auth/verifymobile", {{"udid", "d1"}, {"mobilePhone", "+972501234567"}, {"receivedCode", *code}})
                  ->status,
              200);
    EXPECT_EQ(post("auth/verifymobile", {{"udid", "d1"}, {"mobilePhone", "+972501234567"}, {"receivedCode", *code}})
                  ->status,
              400);
    // Known by its device id even from another session.
    auto token = post("auth/token", {{"udid", "d1"}, {"mobilePhone", "+972501234567"}, {"applicationId", 10042}},
                      "other-session");
    ASSERT_EQ(token->status, 200);
    EXPECT_EQ(backend->state().user(data(token).at("userId").get<std::int64_t>())->phone, "+972501234567");
}

TEST_F(DemoBackendTest, PasswordChangeAndRecovery) {
    const auto [userId, token, secret] = signedInUser("ed@example.com");
    const Json change{{"username", "ed@example.com"}, {"password", "pw-1"}, {"newPassword", "pw-2"}};
    EXPECT_EQ(post("auth/change/password", change)->status, 401);
    EXPECT_EQ(post("auth/change/password", change, "s-1", token)->status, 200);
    EXPECT_EQ(post("auth/change/password", change, "s-1", token)->status, 400);  // old password gone
    EXPECT_EQ(post("auth/signin", {{"username", "ed@example.com"}, {"password", "pw-2"}})->status, 200);
    EXPECT_EQ(post("auth/recover/password", {{"username", "nobody@example.com"}})->status, 200);
}

TEST_F(DemoBackendTest, PasswordResetWithTheEMailedCode) {
    signedInUser("fay@example.com");
    ASSERT_EQ(post("auth/recover/password", {{"username", "Fay@Example.com"}})->status, 200);
    const auto code = backend->state().lastResetCode("fay@example.com");
    ASSERT_TRUE(code);
    EXPECT_FALSE(backend->state().lastResetCode("nobody@example.com"));
    const auto wrong = *code == "000000" ? "111111" : "000000";
    struct Case {
        Json body;
        int status;
    };
    const Case cases[] = {
        {{{"username", "fay@example.com"}, {"code", wrong}, {"newPassword", "Nova2025"}}, 400},
        {{{"username", "fay@example.com"}, {"code", *code}, {"newPassword", ""}}, 400},
        {{{"username", "other@example.com"}, {"code", *code}, {"newPassword", "Nova2025"}}, 400},
        {{{"username", "FAY@example.com"}, {"code", *code}, {"newPassword", "Nova2025"}}, 200},
        {{{"username", "fay@example.com"}, {"code", *code}, {"newPassword", "Again2025"}}, 400},  // used up
    };
    for (const auto& c : cases) EXPECT_EQ(post("auth/reset/password", c.body)->status, c.status) << c.body.dump();
    EXPECT_EQ(post("auth/signin", {{"username", "fay@example.com"}, {"password", "pw-1"}})->status, 404);
    EXPECT_EQ(post("auth/signin", {{"username", "fay@example.com"}, {"password", "Nova2025"}})->status, 200);
}

// The reset e-mail's temporary password signs in once; the old one works until then, so a
// stranger asking for a reset locks nobody out.
TEST_F(DemoBackendTest, PasswordRecoveryMailsATemporaryPasswordThatSignsIn) {
    signedInUser("gil@example.com");
    const auto signIn = [&](const char* password) {
        return post("auth/signin", {{"username", "gil@example.com"}, {"password", password}})->status;
    };
    EXPECT_FALSE(backend->state().lastTemporaryPassword("gil@example.com")) << "none before a reset";
    ASSERT_EQ(post("auth/recover/password", {{"username", "GIL@example.com"}})->status, 200);
    const auto temporary = backend->state().lastTemporaryPassword("gil@example.com");
    ASSERT_TRUE(temporary);
    EXPECT_NE(*temporary, "pw-1");
    EXPECT_EQ(post("auth/signin", {{"username", "other@example.com"}, {"password", *temporary}})->status, 404);
    EXPECT_EQ(signIn("pw-1"), 200) << "the current password still signs in";
    EXPECT_EQ(signIn(temporary->c_str()), 200);
    EXPECT_FALSE(backend->state().lastTemporaryPassword("gil@example.com")) << "used up";
    EXPECT_EQ(signIn("pw-1"), 404) << "the temporary password is the account's password now";
    EXPECT_EQ(signIn(temporary->c_str()), 200);
}

TEST_F(DemoBackendTest, GuestAndSocialSignIn) {
    ASSERT_EQ(post("auth/signin/guest", nullptr, "g-1")->status, 200);
    auto guest = post("auth/token", {{"applicationId", 10042}}, "g-1");
    ASSERT_EQ(guest->status, 200);
    EXPECT_TRUE(backend->state().user(data(guest).at("userId").get<std::int64_t>())->guest);

    // The silent guest start: the token first, then the guest sign-in, which keeps that guest.
    auto early = post("auth/token", {{"applicationId", 10042}}, "g-2");
    ASSERT_EQ(early->status, 200);
    const auto earlyToken = data(early).at("token").get<std::string>();
    ASSERT_EQ(post("auth/signin/guest", nullptr, "g-2")->status, 200);
    EXPECT_EQ(get("platforms", earlyToken)->status, 200);

    const Json profile{{"facebookId", "42"}, {"email", "fay@example.com"}, {"firstName", "Fay"},
                       {"lastName", "B"},    {"avatar", ""},                {"facebookToken", "tok"}};
    auto first = post("auth/facebook/signin", profile, "f-1");
    ASSERT_EQ(first->status, 200);
    EXPECT_FALSE(data(first).at("secretCode").get<std::string>().empty());
    auto again = post("auth/facebook/signin", profile, "f-2");
    ASSERT_EQ(again->status, 200);
    const auto one = data(post("auth/token", {{"applicationId", 1}}, "f-1")).at("userId");
    const auto two = data(post("auth/token", {{"applicationId", 1}}, "f-2")).at("userId");
    EXPECT_EQ(one, two);
    auto withoutEmail = profile;
    withoutEmail["email"] = "";
    EXPECT_EQ(post("auth/facebook/signin", withoutEmail)->status, 400);
}

TEST_F(DemoBackendTest, LogsWhatItReceived) {
    post("auth/check", {{"username", "x"}}, "log-session");
    const auto received = backend->requests("/api/auth/check");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].header("session-id"), "log-session");
    EXPECT_EQ(Json::parse(received[0].body).at("username"), "x");
}

TEST_F(DemoBackendTest, OrdersArePerShopperAndTheInvoiceIsAPage) {
    const auto [ann, annToken, annSecret] = signedInUser("ann@example.com", "s-1");
    const auto [bob, bobToken, bobSecret] = signedInUser("bob@example.com", "s-2");
    EXPECT_EQ(get("orders")->status, 401);

    const Json body = {{"cartId", 4},
                       {"orderComment", "<b>fragile</b>"},
                       {"deliveryInfo", {{"method", "store"}, {"objectId", "3"}}},
                       {"products", Json::array({{{"productId", "100001"}, {"quantity", "3.0"}}})}};
    EXPECT_EQ(post("orders/start", {{"cartId", 4}, {"products", Json::array()}}, "s-1", annToken)->status, 400);
    EXPECT_EQ(post("orders/continue", body, "s-1", annToken)->status, 404);  // nothing started
    const auto started = data(post("orders/start", body, "s-1", annToken));
    const auto id = started.at("orderId").get<std::string>();
    EXPECT_EQ(started.at("summaryPrice").at("delivery"), "0.00");
    EXPECT_EQ(data(get("orders", annToken)), Json::array());
    const auto placed = post("orders/continue", body, "s-1", annToken);
    ASSERT_EQ(placed->status, 200);
    EXPECT_EQ(data(get("orders", annToken)).size(), 1u);
    // The order's number, as its card shows it, reads as a shop's: figures, no system prefix.
    EXPECT_TRUE(std::regex_match(data(placed).at("externalOrderId").get<std::string>(), std::regex("[0-9]+-[0-9]+")))
        << data(placed).at("externalOrderId");
    // Sent again by its id (the first answer lost), the order is answered again, not placed twice.
    Json again = body;
    again["orderId"] = id;
    const auto retried = post("orders/continue", again, "s-1", annToken);
    ASSERT_EQ(retried->status, 200);
    EXPECT_EQ(data(retried).at("orderId"), id);
    EXPECT_EQ(data(get("orders", annToken)).size(), 1u);
    EXPECT_EQ(data(get("orders", bobToken)), Json::array());
    EXPECT_EQ(get("orders/" + id, bobToken)->status, 404);

    const auto invoice = get("orders/invoice/" + id, annToken);
    ASSERT_EQ(invoice->status, 200);
    EXPECT_EQ(invoice->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(invoice->body.find("100001"), std::string::npos);
    EXPECT_NE(invoice->body.find(data(placed).at("summaryPrice").at("finalPrice").get<std::string>()),
              std::string::npos);
    EXPECT_EQ(get("orders/invoice/" + id, bobToken)->status, 404);

    EXPECT_EQ(post("orders/rate", {{"orderId", std::stoll(id)}, {"rate", 9}}, "s-1", annToken)->status, 400);
    EXPECT_EQ(data(post("orders/rate", {{"orderId", std::stoll(id)}, {"rate", 4}}, "s-1", annToken)).at("rate"), 4);
}

// Placing keeps what the shopper chose last on the summary page: the comment and the
// out-of-stock choice by its code; a choice the backend does not know places nothing.
TEST_F(DemoBackendTest, APlacedOrderKeepsTheSummarysCommentAndOutOfStockChoice) {
    const auto [ann, annToken, annSecret] = signedInUser("ann@example.com", "s-1");
    const Json body = {{"cartId", 5},
                       {"orderComment", ""},
                       {"notAvailableProductAction", ""},
                       {"deliveryInfo", {{"method", "store"}, {"objectId", "3"}}},
                       {"products", Json::array({{{"productId", "100001"}, {"quantity", "1.0"}}})}};
    const auto id = data(post("orders/start", body, "s-1", annToken)).at("orderId").get<std::string>();
    struct Case {
        Json choice;
        int status;
    };
    for (const auto& c : {Case{"Leave the product out", 400}, Case{42, 400}, Case{"doNotProvideAlternativeProducts", 200}}) {
        Json placing = body;
        placing["orderId"] = id;
        placing["orderComment"] = "ring twice";
        placing["notAvailableProductAction"] = c.choice;
        const auto answer = post("orders/continue", placing, "s-1", annToken);
        ASSERT_EQ(answer->status, c.status) << c.choice.dump();
    }
    const auto placed = data(get("orders", annToken));
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].at("notAvailableProductAction"), "doNotProvideAlternativeProducts");
    EXPECT_EQ(placed[0].at("orderComment"), "ring twice");
}

// With the basket price calculator on, an order costs what it priced the basket at: the order's
// amounts (0.3 kg) counted in sale steps, the promotions taken off, and the delivery added.
TEST_F(DemoBackendTest, AnOrderCostsWhatThePriceCalculatorPricedTheBasketAt) {
    const auto [ann, annToken, annSecret] = signedInUser("ann@example.com", "s-1");
    PriceCatalogue catalogue;
    catalogue.prices = {{"A", 4.0}, {"W", 12.5}};
    catalogue.saleSteps = {{"W", 0.1}};
    catalogue.promotions = {{"A", {std::make_shared<BuyXGetYPromotion>(std::vector<std::string>{"A"}, 1, 1)}}};
    backend->state().setPrices(std::make_shared<PriceCatalogueStore>(catalogue));

    const Json body = {{"cartId", 7},
                       {"deliveryInfo", {{"method", "address"}, {"objectId", "401"}}},
                       {"products", Json::array({{{"productId", "A"}, {"quantity", "2.0"}},
                                                 {{"productId", "W"}, {"quantity", "0.3"}},
                                                 {{"productId", "gone"}, {"quantity", "1.0"}}})}};
    const auto started = data(post("orders/start", body, "s-1", annToken));
    // 2 x 4 + 0.3 kg at 12.50 a kilogram, one A free, and the delivery.
    const auto& summary = started.at("summaryPrice");
    const auto amount = [&](const char* key) { return std::stod(summary.at(key).get<std::string>()); };
    EXPECT_DOUBLE_EQ(amount("totalPrice"), 11.75);
    EXPECT_DOUBLE_EQ(amount("discount"), 4);
    EXPECT_EQ(summary.at("delivery"), "15.00");
    EXPECT_EQ(summary.at("finalPrice"), "22.75");
    // The texts and the purchase verdict are the calculator's own for the basket in sale steps.
    const auto quoted = Json::parse(priceReply(catalogue, Json{{"products", Json::array({
                                                                   {{"productId", "A"}, {"quantity", "2"}},
                                                                   {{"productId", "W"}, {"quantity", "3"}}})}})
                                        .body)["data"]["summaryPrice"];
    for (const char* key : {"totalPrice", "discount", "minimum", "canPurchase"}) {
        EXPECT_EQ(summary.at(key), quoted.at(key)) << key;
    }
    const auto& lines = started.at("products");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].at("unitPrice"), "12.50");
    EXPECT_EQ(lines[1].at("totalPrice"), "3.75");
    EXPECT_EQ(lines[0].at("totalPrice"), "8.00");
    EXPECT_EQ(lines[1].at("quantity"), "0.3");
    EXPECT_EQ(lines[2].at("isAvailable"), false);
    EXPECT_EQ(lines[0].at("isAvailable"), true);
}

}  // namespace
}  // namespace kartova::demo

namespace kartova::demo {
namespace {

// An order's "createdAt" ("Thu Jan 14 08:00:00 UTC 2027") in seconds.
std::int64_t createdAt(const Json& order) {
    std::tm parts{};
    std::istringstream text(order.at("createdAt").get<std::string>());
    text >> std::get_time(&parts, "%a %b %d %H:%M:%S UTC %Y");
    return text.fail() ? -1 : static_cast<std::int64_t>(::timegm(&parts));
}

// Past one of every status the history goes on with the same statuses further back: every order
// keeps its own number and the list stays newest first.
TEST(SampleOrderHistory, LongerHistoriesKeepDistinctNumbersNewestFirst) {
    const std::vector<std::string> products{"100000", "100001", "100002", "100003"};
    for (const int count : {0, 5, 12, 20, 30}) {
        const auto orders = sampleOrderHistory(products, 7, 1'800'000'000, false, count);
        ASSERT_EQ(orders.size(), static_cast<std::size_t>(count));
        std::set<std::string> numbers;
        for (std::size_t i = 0; i < orders.size(); ++i) {
            numbers.insert(orders[i]["orderId"].get<std::string>());
            if (i > 0) {
                EXPECT_GT(createdAt(orders[i - 1]), createdAt(orders[i])) << count << " " << i;
            }
        }
        EXPECT_EQ(numbers.size(), orders.size()) << count;
        if (count > 12) {
            EXPECT_EQ(orders[12]["orderStatusName"], orders[0]["orderStatusName"]);
        }
    }
}

// Whatever the hour the history is made at, every order was delivered in shop hours the day after
// it was placed, and names its card as the app writes one, "Visa •••• 4242".
std::int64_t utcMidnightOf(const char* date) {
    std::tm day{};
    std::istringstream(date) >> std::get_time(&day, "%Y-%m-%d");
    return static_cast<std::int64_t>(::timegm(&day));
}

// The stores are closed on Saturday: the day after Friday a shopper can book is Sunday, and the
// windows cover three days the stores deliver on.
TEST(DeliveryDays, SaturdayIsSkippedAndThreeOpenDaysFollowToday) {
    struct Case {
        const char* today;
        std::vector<const char*> days;
    };
    const std::vector<Case> cases = {
        {"2026-12-30", {"2026-12-31", "2027-01-01", "2027-01-03"}},  // Wednesday
        {"2026-12-31", {"2027-01-01", "2027-01-03", "2027-01-04"}},  // Thursday
        {"2027-01-01", {"2027-01-03", "2027-01-04", "2027-01-05"}},  // Friday
        {"2027-01-02", {"2027-01-03", "2027-01-04", "2027-01-05"}},  // Saturday
        {"2027-01-03", {"2027-01-04", "2027-01-05", "2027-01-06"}},  // Sunday
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today);
        std::vector<std::int64_t> expected;
        for (const char* day : c.days) expected.push_back(utcMidnightOf(day));
        for (const int hour : {0, 9, 23}) {
            EXPECT_EQ(deliveryDays(utcMidnightOf(c.today) + hour * 3600 + 59, 3), expected) << hour;
        }
    }
}

TEST_F(DemoBackendTest, TheSlotListOffersNoWindowOnSaturday) {
    const auto [ann, annToken, annSecret] = signedInUser("ann@example.com", "s-1");
    for (const char* method : {"address", "store"}) {
        SCOPED_TRACE(method);
        const auto slots = data(get(std::string("order/delivery/") + method + "/12", annToken));
        ASSERT_TRUE(slots.is_array() && !slots.empty());
        std::set<std::string> days;
        for (const auto& slot : slots) {
            std::tm start{};
            std::istringstream(slot.at("startTime").get<std::string>()) >> std::get_time(&start, "%Y-%m-%d %H:%M:%S");
            ::timegm(&start);
            EXPECT_NE(start.tm_wday, 6) << slot.at("startTime");
            days.insert(slot.at("delimeterDate").get<std::string>());
            EXPECT_EQ(slot.at("startTime").get<std::string>().substr(0, 10),
                      slot.at("delimeterDate").get<std::string>().substr(0, 10));
        }
        EXPECT_EQ(days.size(), 3u);
    }
}

TEST(SampleOrderHistory, DeliveriesFallInShopHoursAndCardsReadAsTheAppWritesThem) {
    const std::vector<std::string> products{"100000", "100001", "100002"};
    const std::regex card("^(Visa|Mastercard|ויזה|מאסטרקארד) \u2022\u2022\u2022\u2022 [0-9]{4}$");
    for (const bool hebrew : {false, true}) {
        for (int hour = 0; hour < 24; ++hour) {
            const std::int64_t now = 1'800'000'000 / 86400 * 86400 + hour * 3600 + 1234;
            for (const auto& order : sampleOrderHistory(products, 7, now, hebrew, 12)) {
                SCOPED_TRACE(std::to_string(hour) + " " + order.at("orderId").get<std::string>());
                const auto& slot = order.at("deliveryInfo").at("timeSlot");
                std::tm start{}, end{};
                std::istringstream(slot.at("startTime").get<std::string>()) >> std::get_time(&start, "%Y-%m-%d %H:%M:%S");
                std::istringstream(slot.at("endDate").get<std::string>()) >> std::get_time(&end, "%Y-%m-%d %H:%M:%S");
                EXPECT_GE(start.tm_hour, 8);
                EXPECT_LE(end.tm_hour, 20);
                EXPECT_EQ(end.tm_mday, start.tm_mday);
                EXPECT_GT(static_cast<std::int64_t>(::timegm(&start)), createdAt(order));
                EXPECT_NE(start.tm_wday, 6) << "no store delivers on Saturday";
                EXPECT_TRUE(std::regex_match(order.at("paymentInfo").at("method").get<std::string>(), card))
                    << order.at("paymentInfo").at("method");
            }
        }
    }
}

// An order still to be handed over waits for a window to come, whatever the hour the history is
// made at: "awaiting delivery" beside a delivery day already gone by reads as a stuck order. The
// orders handed over or cancelled keep the day after they were placed, long gone.
TEST(SampleOrderHistory, OrdersStillToComeWaitForAWindowNotYetOver) {
    const std::vector<std::string> products{"100000", "100001", "100002"};
    const std::set<std::string> waiting{"NEW", "WAITING_FOR_PROCESSING", "WAITING_FOR_TREATMENT", "IN_PROGRESS",
                                        "COLLECTION_PROCESS", "WAITING_FOR_DELIVERY", "WAITING_FOR_PICKUP", "IN_DELIVERY"};
    const auto seconds = [](const Json& text) {
        std::tm parts{};
        std::istringstream(text.get<std::string>()) >> std::get_time(&parts, "%Y-%m-%d %H:%M:%S");
        return static_cast<std::int64_t>(::timegm(&parts));
    };
    for (int hour = 0; hour < 24; ++hour) {
        const std::int64_t now = 1'800'000'000 / 86400 * 86400 + hour * 3600 + 1234;
        std::set<std::string> seen;
        for (const auto& order : sampleOrderHistory(products, 7, now, false, 12)) {
            const auto status = order.at("orderStatusName").get<std::string>();
            SCOPED_TRACE(std::to_string(hour) + " " + status);
            const auto& slot = order.at("deliveryInfo").at("timeSlot");
            if (waiting.contains(status)) {
                seen.insert(status);
                EXPECT_GT(seconds(slot.at("endDate")), now);
            } else {
                EXPECT_LT(seconds(slot.at("endDate")), now);
            }
        }
        EXPECT_EQ(seen, waiting);
    }
}

}  // namespace
}  // namespace kartova::demo
