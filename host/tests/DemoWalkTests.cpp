// The shopper's road as the demo walks it, headless: the Brenmoor application against the
// loopback demo backend serving a small generated catalogue.
#include "support/SourceDir.hpp"
#include "DemoWalk.hpp"

#include <nlohmann/json.hpp>  // before the headers that hold JSON values

#include "CatalogGenerator.hpp"
#include "demobackend/DemoBackend.hpp"
#include "demobackend/PriceService.hpp"
#include "dispatch/Clock.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/Base64.hpp"
#include "support/LoopbackClient.hpp"
#include "foundation/FileLocations.hpp"
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "support/KartovaTest.hpp"
#include "ui/images/Image.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace kartova::host {
namespace {

namespace gen = catalog_generator;

constexpr const char* kSmsCode = "4321";

// The screen check's findings on the walk's pictures that stay, each with its reason:
// "<picture>\t<language>\t<kind>\t<view path>\t<why>" ("*" for the picture: on any picture of
// the walk); the key is the line without its reason.
std::set<std::string> knownWalkFindings(const std::string& language) {
    std::ifstream file(KARTOVA_KNOWN_WALK_FINDINGS);
    EXPECT_TRUE(file) << "cannot read " << KARTOVA_KNOWN_WALK_FINDINGS;
    std::set<std::string> known;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line.starts_with("#")) continue;
        const auto why = line.rfind('\t');
        const auto fields = std::count(line.begin(), line.end(), '\t');
        EXPECT_TRUE(fields == 4 && why + 1 < line.size()) << "a known walk finding without its reason: " << line;
        if (fields != 4) continue;
        const auto key = line.substr(0, why);
        const auto first = key.find('\t');
        if (key.substr(first + 1, key.find('\t', first + 1) - first - 1) == language) known.insert(key);
    }
    return known;
}

// The kinds the walk's own check cannot judge: a right-to-left picture's controls and arrows
// against the left-to-right walk's picture, compared once both walks have run.
bool isMirroringKind(std::string_view kind) { return kind == "control-not-mirrored" || kind == "icon-not-mirrored"; }

// Every finding of the screen check on the walk's pictures is on the known list; lines of the
// list that no longer show are named (whoever mends one takes it off). The findings are either
// the walk's own or those of the comparison of its controls with the other walk's (`mirroring`),
// and only the lines of their kinds are looked for.
void expectOnlyKnownFindings(const std::vector<DemoWalk::FrameFinding>& findings, const std::string& language,
                             bool mirroring) {
    std::set<std::string> known;
    for (const auto& key : knownWalkFindings(language)) {
        const auto kindStart = key.find('\t', key.find('\t') + 1) + 1;
        const bool ofMirroring = isMirroringKind(std::string_view(key).substr(kindStart, key.find('\t', kindStart) - kindStart));
        if (ofMirroring == mirroring) known.insert(key);
    }
    auto unseen = known;
    std::ostringstream fresh;
    for (const auto& [frame, finding] : findings) {
        const std::string rest = "\t" + language + "\t" + finding.kind + "\t" + finding.path;
        bool listed = false;
        for (const auto& key : {frame + rest, "*" + rest}) {
            if (known.contains(key)) {
                unseen.erase(key);
                listed = true;
            }
        }
        if (!listed) fresh << frame << rest << "\t(" << finding.detail << ")\n";
    }
    EXPECT_TRUE(fresh.str().empty()) << "the walk's pictures show what a shopper would take for a fault (mend it, "
                                     << "or name it with its reason in " << KARTOVA_KNOWN_WALK_FINDINGS << "):\n"
                                     << fresh.str();
    for (const auto& line : unseen) std::printf("known walk finding that no longer shows: %s\n", line.c_str());
}

void expectOnlyKnownFindings(const DemoWalk& walk, const std::string& language) {
    std::vector<DemoWalk::FrameFinding> findings;
    for (const auto& step : walk.steps()) findings.insert(findings.end(), step.findings.begin(), step.findings.end());
    expectOnlyKnownFindings(findings, language, false);
}

// Where each walk leaves its pictures' bar and corner controls for the comparison that CTest runs
// once both walks have run (host_tests_walk_mirroring).
std::filesystem::path walkControlsFile(const std::string& language) {
    return std::filesystem::path(KARTOVA_WALK_CONTROLS) / (language + ".json");
}

// The walk recorded the controls of each picture it took, and left them for the other direction's.
void leaveFrameControls(const DemoWalk& walk, const std::filesystem::path& screens, const std::string& language) {
    std::set<std::string> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(screens)) {
        if (entry.path().extension() == ".png") pictures.insert(entry.path().stem().string());
    }
    std::set<std::string> recorded;
    for (const auto& frame : walk.frameControls()) recorded.insert(frame.frame);
    EXPECT_EQ(recorded, pictures) << "a picture's controls were not kept, or kept for no picture";
    EXPECT_TRUE(DemoWalk::writeFrameControls(walk.frameControls(), walkControlsFile(language)));
}

// Runs `walk` on `made`, leaves its frames' controls for the other direction; its steps by number.
std::map<int, DemoWalk::Step> runKeepingFrames(DemoWalk& walk, const WalkOptions& made) {
    walk.run();
    leaveFrameControls(walk, made.screensFolder, made.language);
    std::map<int, DemoWalk::Step> steps;
    for (const auto& step : walk.steps()) steps[step.number] = step;
    return steps;
}

// The first launch as a shopper meets it: the splash (the retailer's logo, the progress line),
// then the one-time banner as the step's picture, both while the catalogue still comes down.
void expectFirstLaunchDrawnWhileDownloading(const DemoWalk::Step& first) {
    EXPECT_NE(first.detail.find("; the splash and the one-time banner drawn while the catalogue came down"),
              std::string::npos)
        << first.detail;
    ASSERT_TRUE(first.screen);
    EXPECT_EQ(first.screen->filename(), "01-first-launch.png");
    ASSERT_EQ(first.moreScreens.size(), 1u);
    EXPECT_EQ(first.moreScreens[0].filename(), "01-first-launch-splash.png");
}

class DemoWalkTest : public test::KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        // The bundle as the program carries it: its settings lists and the onboarding videos
        // (not its shipped catalogue: the walk's first launch downloads one).
        const auto bundle = makeTempDir("bundle");
        const auto sources = kartova::test::sourceDir();
        for (const auto& folder : {sources / "host" / "Resources", sources / "tools" / "demo-backend" / "fixtures" / "files" / "Videos"}) {
            std::filesystem::copy(folder, bundle, std::filesystem::copy_options::recursive);
        }
        foundation::FileLocations::setBundleResources(bundle);
        catalogueFolder = makeTempDir("catalogue");
        spec.products = 150;
        spec.richContents = true;
        // As the demo's catalogue: the departments under one root, where the stacked shelves find their rows.
        spec.rootCategory = true;
        gen::writeCatalogueFolder(catalogueFolder, spec, 3);
        backend = std::make_unique<demo::DemoBackend>(demo::BackendOptions{
            .dataFolder = kartova::test::sourceDir() / "tools" / "demo-backend" / "fixtures",
            .catalogueFolder = catalogueFolder});
        backend->state().setFixedSmsCode(std::string(kSmsCode));
        backend->state().setLanguages(std::string("en,he"));
        // The shopper has ordered before: the account of the walk's number holds a home address.
        ASSERT_TRUE(demo::addReturningShopper(backend->state(), "+972528463172", spec.defaultStoreId, spec.language));
        // The online price calculator over the catalogue the application downloads.
        const auto priced = makeTempDir("prices") / "catalogue.kdb";
        gen::writeDatabase(gen::generate(spec, 3), priced);
        auto loaded = demo::loadPriceCatalogue(priced, dispatch::ManualClock::kDefaultWallStart);
        ASSERT_TRUE(loaded);
        prices = std::make_shared<demo::PriceCatalogueStore>(std::move(*loaded));
        backend->addService(demo::makePriceService(prices));
        ASSERT_TRUE(backend->start());
        ::setenv("KARTOVA_BACKEND_HOST", backend->baseURL().c_str(), 1);
        // The catalogue the shopper downloads names this backend's address for its promotions'
        // icons, known once it serves: written again, with them.
        spec.promotionIconBase = backend->baseURL();
        gen::writeCatalogueFolder(catalogueFolder, spec, 3);
    }

    void TearDown() override {
        KartovaTest::TearDown();
        backend.reset();
    }

    WalkOptions options() {
        WalkOptions made;
        made.screensFolder = root() / "road";
        made.smsCode = kSmsCode;
        made.layerFactory = [] { return std::make_shared<BrenmoorCustomizationLayer>(); };
        made.stopBackend = [this] {
            backend->stop();
            return true;
        };
        made.startBackend = [this] { return backend->start(); };
        // The first launch's snapshot download waits while the splash and the banner are drawn.
        made.holdCatalogue = [this] { backend->holdAnswers("/catalog/db/v3/3.zip"); };
        made.releaseCatalogue = [this] { backend->releaseAnswers(); };
        return made;
    }

    /// What the backend answers the shopper's GET of that REST path.
    Json backendGet(const std::string& path, std::int64_t shopper) {
        const std::string credentials = "demo:" + backend->state().issueToken(shopper);
        httplib::Headers headers{{"Authorization", "Basic " + foundation::base64Encode(reinterpret_cast<const std::uint8_t*>(credentials.data()), credentials.size())}};
        auto client = test::loopbackClient(backend->baseURL());
        const auto answer = client.Get("/api/" + path, headers);
        if (!answer || answer->status != 200) return Json();
        const auto body = Json::parse(answer->body, nullptr, false);
        return body.is_object() && body.contains("data") ? body["data"] : body;
    }

    gen::CatalogSpec spec;
    std::shared_ptr<demo::PriceCatalogueStore> prices;
    std::filesystem::path catalogueFolder;
    std::unique_ptr<demo::DemoBackend> backend;
    std::ostringstream out;
};

// A Hebrew reader's road: the backend starts with the catalogue in Hebrew, so the names on the
// products' pictures are the ones the shelf and the checkout write.
class DemoWalkRightToLeftTest : public DemoWalkTest {
protected:
    DemoWalkRightToLeftTest() { spec.language = "he"; }
};

// The name of the first suggested product the checkout page showed, as the walk reports it.
std::string suggestedProductOf(const DemoWalk::Step& step) {
    const std::string mark = "it suggests \"";
    const auto from = step.detail.find(mark);
    if (from == std::string::npos) return {};
    const auto start = from + mark.size();
    return step.detail.substr(start, step.detail.find('"', start) - start);
}

// What the home page's greeting read on that step, as the walk reports it.
std::string greetingOf(const DemoWalk::Step& step) {
    const std::string mark = "it greets \"";
    const auto from = step.detail.find(mark);
    if (from == std::string::npos) return {};
    const auto start = from + mark.size();
    return step.detail.substr(start, step.detail.find('"', start) - start);
}

// The quoted text the walk reported after `mark` on that step.
std::string quotedAfter(const DemoWalk::Step& step, const std::string& mark) {
    const auto from = step.detail.find(mark);
    if (from == std::string::npos) return {};
    const auto start = from + mark.size();
    return step.detail.substr(start, step.detail.find('"', start) - start);
}

// The buy button's text of the basket priced on the device, and of the same basket back online.
std::string offlinePrice(const DemoWalk::Step& step) { return quotedAfter(step, "priced on the device: \""); }
std::string backOnlinePrice(const DemoWalk::Step& step) { return quotedAfter(step, "priced by the backend again: \""); }

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Hebrew letters are U+05D0..U+05EA, whose UTF-8 form starts with the byte D7.
bool hasHebrew(const std::string& text) { return text.find('\xD7') != std::string::npos; }
bool hasLatin(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
}

TEST_F(DemoWalkTest, TheRoadReachesEachBuiltStepsScreenAndState) {
    auto made = options();
    made.newAddress = NewAddress{"Tel", "Tel Aviv", "Di", "Dizengoff", "99"};
    // The home page's first banner picture comes slowly, as on a busy network: its answer waits
    // until three seconds of the main clock have passed since it was asked for. The sign-in
    // ends on the home page, and its picture is drawn only once that banner is in.
    const std::string slowPicture = "/img/home/banner-1.png";
    made.releaseCatalogue = [this, slowPicture] {
        backend->releaseAnswers();
        backend->holdAnswers(slowPicture);
    };
    auto askedAt = std::make_shared<std::optional<dispatch::TimeInterval>>();
    auto released = std::make_shared<bool>(false);
    dispatch::MainQueue::shared().addTurnObserver([this, slowPicture, askedAt, released] {
        if (*released) return;
        auto& queue = dispatch::MainQueue::shared();
        if (!*askedAt && !backend->requests(slowPicture).empty()) *askedAt = queue.now();
        if (*askedAt && queue.now() >= **askedAt + 3.0) {
            *released = true;
            backend->releaseAnswers();
        }
    });
    // A file an earlier run left is no twin of this walk's pictures.
    std::filesystem::remove(walkControlsFile(made.language));
    DemoWalk walk(made, out);
    auto steps = runKeepingFrames(walk, made);
    const auto status = [&](int number) {
        return steps.count(number) ? steps[number].status : DemoWalk::Status::failed;
    };

    EXPECT_EQ(status(1), DemoWalk::Status::passed) << out.str();
    expectFirstLaunchDrawnWhileDownloading(steps[1]);

    EXPECT_EQ(status(2), DemoWalk::Status::passed) << out.str();
    EXPECT_TRUE(backend->state().findByPhone("+972528463172")) << out.str();
    // The sign-in step's own picture is the sign-in page as it opens, not the home page its
    // road ends on (the next step's picture).
    ASSERT_TRUE(steps[2].screen);
    EXPECT_EQ(steps[2].screen->filename(), "02-sign-in.png");
    ASSERT_TRUE(steps[3].screen);
    EXPECT_NE(readBytes(*steps[2].screen), readBytes(*steps[3].screen)) << "02-sign-in.png is the home page";

    EXPECT_EQ(status(3), DemoWalk::Status::passed) << out.str();
    // Signing in ends on the home page, drawn as the shopper sees it: its pictures in, no
    // preloader left (a picture drawn before its answer is named "waiting-picture").
    EXPECT_TRUE(*released) << "the home page never asked for " << slowPicture;
    for (const auto& [frame, finding] : steps[3].findings) {
        EXPECT_NE(finding.kind, "waiting-picture") << frame << ": " << finding.path;
    }
    // The shelf: drags into the basket, the plus beside them, the product drawer over the filled
    // basket, whose bar counts its 3 products as the shelf's does, a hand drag.
    EXPECT_EQ(status(4), DemoWalk::Status::passed) << out.str();
    EXPECT_NE(steps[4].detail.find(" with its basket bar at 3, strip dragged"), std::string::npos) << out.str();
    // The rich content panel on the downloaded catalogue's contents: an article read full size
    // with its body from the backend, a video that moves the shelf to its products.
    EXPECT_EQ(status(5), DemoWalk::Status::passed) << out.str();
    EXPECT_NE(steps[5].detail.find("panel opened on \"Winter soups\""), std::string::npos) << out.str();
    EXPECT_FALSE(backend->requests("/content/articles/winter-soups.html").empty()) << out.str();
    EXPECT_FALSE(backend->requests("/img/home/article-1.png").empty()) << "the article's picture came from the backend";
    const auto promotionIcons = [&] {
        std::size_t asked = 0;
        for (int type = 1; type <= 10; ++type) asked += backend->requests("/img/promotions/" + std::to_string(type) + ".png").size();
        return asked;
    };
    EXPECT_GT(promotionIcons(), 0u) << "the tiles' promotion badges came from the backend";
    EXPECT_NE(steps[5].detail.find("the video \"Kitchen tips\""), std::string::npos) << out.str();
    // Search by a word and by a barcode picture shown the camera stand-in.
    EXPECT_EQ(status(6), DemoWalk::Status::passed) << out.str();
    // The basket panel priced by the backend's price call, then on the device while it is away.
    EXPECT_EQ(status(7), DemoWalk::Status::passed) << out.str();
    EXPECT_FALSE(backend->requests("/backend/carts/price").empty()) << out.str();
    // Back online the basket keeps the line put in while offline and the backend prices it again,
    // its delivery fee back in the total: the step's picture.
    EXPECT_NE(steps[7].detail.find("; back online its 4 lines kept and priced by the backend again: "), std::string::npos)
        << out.str();
    EXPECT_FALSE(offlinePrice(steps[7]).empty()) << steps[7].detail;
    EXPECT_FALSE(backOnlinePrice(steps[7]).empty()) << steps[7].detail;
    // The step itself waits for the backend's own price and fails without it; the figure may equal
    // the device's where the backend adds nothing the device leaves out.
    ASSERT_TRUE(steps[7].screen);
    EXPECT_EQ(steps[7].screen->filename(), "07-basket-back-online.png");
    // Checkout: the buy button, a new address added through the address list, home delivery to
    // the saved address, a reserved time slot, the saved card picked in the card popup, the
    // summary page and the placed order.
    EXPECT_EQ(status(8), DemoWalk::Status::passed) << out.str();
    EXPECT_NE(steps[8].detail.find("to the saved address Dizengoff 50, Tel Aviv"), std::string::npos)
        << out.str();
    // On the way the shopper added an address through the address list, as the demo does.
    EXPECT_NE(steps[8].detail.find("the new address Dizengoff 99, Tel Aviv typed with suggestions, checked and saved"),
              std::string::npos)
        << out.str();
    // The saved address's slots are asked for when the checkout opens on it and again when it is
    // picked back after the new address, which its saving had made the active one.
    EXPECT_EQ(backend->requests("/backend/order/delivery/address/401").size(), 2u) << out.str();
    EXPECT_EQ(backend->requests("/backend/order/delivery/reserve").size(), 1u) << out.str();
    // The home delivery window costs 15.00, and the checkout's summary says so once it is taken.
    EXPECT_NE(steps[8].detail.find("reserved at 15.00, the delivery row reads \"₪ 15.00\""), std::string::npos)
        << out.str();
    // The time-slot picture shows the picker up with its slots, before one is taken; the
    // checkout is priced with the slot once the popup has sunk.
    EXPECT_NE(steps[8].detail.find("; the slot picker drawn up with "), std::string::npos) << out.str();
    EXPECT_NE(steps[8].detail.find("the delivery row reads \"₪ 15.00\" once the popup has sunk"), std::string::npos)
        << out.str();
    // The new address's picture of its suggestions shows their list up under the street.
    EXPECT_NE(steps[8].detail.find("checked and saved; the street's suggestions drawn up under it"), std::string::npos)
        << out.str();
    // The products the checkout suggests are named in the reader's language.
    const auto suggested = suggestedProductOf(steps[8]);
    EXPECT_TRUE(hasLatin(suggested) && !hasHebrew(suggested)) << steps[8].detail;
    // The home page greets each shopper by the name she registered with.
    EXPECT_NE(greetingOf(steps[3]).find("Noa"), std::string::npos) << steps[3].detail;
    EXPECT_NE(greetingOf(steps[14]).find("Yael"), std::string::npos) << steps[14].detail;
    EXPECT_EQ(backend->requests("/backend/orders/start").size(), 1u) << out.str();
    EXPECT_EQ(backend->requests("/backend/orders/continue").size(), 1u) << out.str();
    // The backend placed one order, paid with the shopper's saved card, and the finish card
    // named it.
    const auto shopper = backend->state().findByPhone("+972528463172");
    ASSERT_TRUE(shopper);
    const auto orders = backend->state().user(*shopper)->data.value("orders", Json::object()).value("placed", Json::array());
    ASSERT_EQ(orders.size(), 1u) << out.str();
    EXPECT_EQ(orders[0].at("paymentInfo").at("objectId"), "8001");
    EXPECT_NE(steps[8].detail.find("the finish card names " + orders[0].at("externalOrderId").get<std::string>()),
              std::string::npos)
        << out.str();
    EXPECT_EQ(orders[0].at("products").size(), 4u);

    // The orders step starts the application again, on the cached catalogue: no second download
    // of the snapshot. The placed order, on top of the orders tab, is cancelled, and the backend
    // records it.
    EXPECT_EQ(status(9), DemoWalk::Status::passed) << out.str();
    EXPECT_NE(steps[9].detail.find("launched again: straight to the home page"), std::string::npos) << out.str();
    EXPECT_NE(steps[9].detail.find("order " + orders[0].at("externalOrderId").get<std::string>() + " on top"), std::string::npos)
        << out.str();
    // One download per phone: the first shopper's, and the second shopper's at registration.
    EXPECT_EQ(backend->requests("/catalog/db/v3/3.zip").size(), 2u) << out.str();
    const auto user = [&](std::int64_t id) { return backend->state().user(id)->data; };
    const auto placed = user(*shopper).value("orders", Json::object()).value("placed", Json::array());
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].value("orderStatusName", ""), "CANCELED") << out.str();

    // Its "add to a new basket" made a new basket on the backend with the order's lines.
    EXPECT_EQ(status(10), DemoWalk::Status::passed) << out.str();
    const auto carts = backendGet("carts", *shopper);
    std::map<std::string, std::int64_t> ordered, reordered;
    for (const auto& line : placed[0].at("products")) {
        const auto& quantity = line.at("quantity");
        const double amount = quantity.is_string() ? std::stod(quantity.get<std::string>()) : quantity.get<double>();
        const auto& saleSteps = prices->get()->saleSteps;
        const auto step = saleSteps.find(line.at("productId").get<std::string>());
        ordered[line.at("productId").get<std::string>()] =
            std::llround(amount / (step != saleSteps.end() && step->second > 0 ? step->second : 1.0));
    }
    ASSERT_TRUE(carts.is_array()) << carts.dump();
    bool found = false;
    for (const auto& cart : carts) {
        reordered.clear();
        for (const auto& line : cart.value("products", Json::array())) {
            reordered[line.at("productId").get<std::string>()] = std::stoll(line.at("quantity").get<std::string>());
        }
        found = found || reordered == ordered;
    }
    EXPECT_TRUE(found) << "no basket of the backend holds the order's lines: " << carts.dump();

    // The profile: every tab and the settings, then a new first name and a picture of the
    // phone's library, which the backend holds.
    EXPECT_EQ(status(11), DemoWalk::Status::passed) << out.str();
    EXPECT_NE(steps[11].detail.find("; the settings with "), std::string::npos) << out.str();
    // The profile section holds the profile, the active choices and the favourite stores.
    const auto account = [&] { return user(*shopper).value("profile", Json::object()); };
    EXPECT_EQ(account().value("profile", Json::object()).value("firstName", ""), "Naama") << out.str();
    EXPECT_FALSE(account().value("avatarPicture", "").empty()) << out.str();

    // A new address typed with suggestions and made active: the backend keeps it as the active one.
    EXPECT_EQ(status(12), DemoWalk::Status::passed) << out.str();
    const auto addresses = user(*shopper).value("addresses", Json::array());
    const auto typed = std::find_if(addresses.begin(), addresses.end(), [](const Json& address) {
        return address.value("street", "") == "Dizengoff" && address.value("house", "") == "120";
    });
    ASSERT_NE(typed, addresses.end()) << addresses.dump();
    EXPECT_EQ(account().value("active", Json::object()).value("address", Json()), typed->at("addressId")) << out.str();
    EXPECT_NE(steps[12].detail.find("; the street's suggestions drawn up under it"), std::string::npos) << out.str();

    // A store found by name on the picker, its hours shown, chosen: a favourite on the backend.
    EXPECT_EQ(status(13), DemoWalk::Status::passed) << out.str();
    EXPECT_NE(steps[13].detail.find(" found Brenmoor "), std::string::npos) << out.str();
    EXPECT_NE(steps[13].detail.find(" showed its hours ("), std::string::npos) << out.str();
    // She held three favourite stores from before, which the profile's stores tab showed; the
    // chosen one joins them.
    EXPECT_NE(steps[11].detail.find("stores (3 favourite stores)"), std::string::npos) << out.str();
    const auto favourites = account().value("favoriteStores", Json::array());
    ASSERT_EQ(favourites.size(), 4u) << out.str();
    EXPECT_FALSE(favourites.back().get<std::string>().empty());

    // A second shopper signed up by e-mail on a phone of her own, and the step ends on her home
    // page.
    EXPECT_EQ(status(14), DemoWalk::Status::passed) << out.str();
    EXPECT_TRUE(backend->state().checkPassword("yael.cohen@brenmoor.co.il", "Boker2025")) << out.str();
    ASSERT_TRUE(steps[14].screen);
    EXPECT_EQ(steps[14].screen->filename(), "14-registration-home.png");

    // The stacked shelves and a rich content article over the shelf, as the new shopper sees
    // them: no picture of hers, and her own basket, empty.
    EXPECT_EQ(status(15), DemoWalk::Status::passed) << out.str();
    EXPECT_NE(steps[15].detail.find("as Yael on her phone, the avatar's placeholder and her own empty basket"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(backend->requests("/content/articles/winter-soups.html").size(), 2u) << out.str();

    // Back on the first phone, whose start synchronises the re-ordered basket, sign-out from the
    // settings leaves nothing of the first shopper on the device.
    EXPECT_EQ(status(16), DemoWalk::Status::passed) << out.str();
    EXPECT_NE(steps[16].detail.find("back on the first phone: straight to the home page"), std::string::npos) << out.str();
    EXPECT_NE(steps[16].detail.find("Naama signed in, her re-ordered basket synchronised to the backend"), std::string::npos)
        << out.str();

    // One line per step, and a picture of each step that ran.
    for (const auto& [number, step] : steps) {
        EXPECT_NE(out.str().find(std::to_string(number) + ". " + step.title + ": "), std::string::npos) << out.str();
        ASSERT_TRUE(step.screen) << step.title;
        EXPECT_GT(std::filesystem::file_size(*step.screen), 0u) << *step.screen;
    }
    // The barcode reader is drawn as the shopper sees it: the camera's picture of the code in its
    // lower part, not a black box.
    const auto reader = ui::Image::fromFile(root() / "road" / "06-search-barcode-reader.png");
    ASSERT_TRUE(reader);
    const int w = reader->pixelWidth(), h = reader->pixelHeight();
    std::size_t light = 0;
    for (int y = h * 3 / 4; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto* px = reader->pixels().data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
            if (px[0] > 200 && px[1] > 200 && px[2] > 200) ++light;
        }
    }
    EXPECT_GT(light, std::size_t(w) * std::size_t(h) / 40) << "the reader's camera picture is dark";
    std::ifstream sheet(root() / "road" / "index.html");
    const std::string html{std::istreambuf_iterator<char>(sheet), std::istreambuf_iterator<char>()};
    EXPECT_NE(html.find("01-first-launch.png"), std::string::npos);
    EXPECT_NE(html.find("05-rich-content-article.png"), std::string::npos);
    EXPECT_NE(html.find("09-orders.png"), std::string::npos);
    EXPECT_NE(html.find("16-sign-out.png"), std::string::npos);
    expectOnlyKnownFindings(walk, "en");
}

// The same road in Hebrew: the shelf, the basket panel and the checkout mirrored right to left
// take the same taps and drags. At checkout the shopper also adds a delivery address through the
// address list, typing with the backend's suggestions, and the backend keeps it.
TEST_F(DemoWalkRightToLeftTest, TheRoadPassesRightToLeft) {
    backend->state().setLanguages(std::string("he,en"));
    auto made = options();
    made.language = "he";
    made.newAddress = NewAddress{"תל", "תל אביב", "דיז", "דיזנגוף", "99"};
    // A file an earlier run left is no twin of this walk's pictures.
    std::filesystem::remove(walkControlsFile(made.language));
    DemoWalk walk(made, out);
    auto steps = runKeepingFrames(walk, made);
    EXPECT_EQ(steps[1].status, DemoWalk::Status::passed) << out.str();
    expectFirstLaunchDrawnWhileDownloading(steps[1]);
    EXPECT_EQ(steps[2].status, DemoWalk::Status::passed) << out.str();
    EXPECT_EQ(steps[4].status, DemoWalk::Status::passed) << out.str();
    // The Hebrew contents: the panel, the article from its Hebrew page and the video.
    EXPECT_EQ(steps[5].status, DemoWalk::Status::passed) << out.str();
    EXPECT_FALSE(backend->requests("/content/articles/farm-visit.he.html").empty()) << out.str();
    // The home page's banner and the contents' covers carry words: each was asked for in Hebrew.
    for (const char* picture : {"/img/home/banner-1.png", "/img/home/article-3.png"}) {
        const auto asked = backend->requests(picture);
        EXPECT_FALSE(asked.empty()) << picture;
        for (const auto& request : asked) EXPECT_EQ(request.query, "lang=he") << picture;
    }
    EXPECT_EQ(steps[7].status, DemoWalk::Status::passed) << out.str();
    // The mirrored slot and card popups take the taps on their cards as the left-to-right ones do.
    EXPECT_EQ(steps[8].status, DemoWalk::Status::passed) << out.str();
    EXPECT_EQ(backend->requests("/backend/order/delivery/reserve").size(), 1u) << out.str();
    EXPECT_EQ(backend->requests("/backend/orders/continue").size(), 1u) << out.str();
    EXPECT_NE(steps[8].detail.find("the delivery row reads \"₪ 15.00\" once the popup has sunk"), std::string::npos)
        << out.str();
    // The products the checkout suggests are named in the reader's language, and so is the
    // address the shopper saved on an earlier visit.
    const auto suggested = suggestedProductOf(steps[8]);
    EXPECT_TRUE(hasHebrew(suggested) && !hasLatin(suggested)) << steps[8].detail;
    EXPECT_NE(steps[8].detail.find("to the saved address דיזנגוף 50, תל אביב"), std::string::npos) << steps[8].detail;
    // A Hebrew reader registers, and is greeted, by her Hebrew name.
    EXPECT_NE(greetingOf(steps[3]).find("נועה"), std::string::npos) << steps[3].detail;
    EXPECT_FALSE(hasLatin(greetingOf(steps[3]))) << steps[3].detail;
    EXPECT_NE(greetingOf(steps[14]).find("יעל"), std::string::npos) << steps[14].detail;
    EXPECT_NE(steps[15].detail.find("as יעל on her phone, the avatar's placeholder and her own empty basket"), std::string::npos)
        << steps[15].detail;
    EXPECT_NE(steps[7].detail.find("; back online its 4 lines kept and priced by the backend again: "), std::string::npos)
        << steps[7].detail;
    EXPECT_FALSE(backOnlinePrice(steps[7]).empty()) << steps[7].detail;

    // The address form asked for suggestions as the shopper typed, checked the address, and the
    // backend stored it beside the saved one.
    EXPECT_NE(steps[8].detail.find("the new address דיזנגוף 99, תל אביב typed with suggestions, checked and saved"
                                   "; the street's suggestions drawn up under it"),
              std::string::npos)
        << out.str();
    EXPECT_NE(steps[8].detail.find("; the slot picker drawn up with "), std::string::npos) << out.str();
    EXPECT_FALSE(backend->requests("/backend/addresses/autocomplete").empty());
    EXPECT_FALSE(backend->requests("/backend/addresses/validate").empty());
    const auto shopper = backend->state().findByPhone("+972528463172");
    ASSERT_TRUE(shopper);
    const auto stored = backend->state().user(*shopper)->data.value("addresses", Json::array());
    const auto added = std::find_if(stored.begin(), stored.end(), [](const Json& address) {
        return address.value("city", "") == "תל אביב" && address.value("street", "") == "דיזנגוף" &&
               address.value("house", "") == "99";
    });
    ASSERT_NE(added, stored.end()) << stored.dump();
    EXPECT_EQ(added->value("zip", ""), "6433201") << "the zip the check found";
    // The saved one, the one given at registration, the one added at checkout and the one typed
    // on the addresses tab, made the active one.
    const auto typed = std::find_if(stored.begin(), stored.end(), [](const Json& address) {
        return address.value("street", "") == "דיזנגוף" && address.value("house", "") == "120";
    });
    ASSERT_NE(typed, stored.end()) << stored.dump();
    EXPECT_EQ(stored.size(), 4u) << stored.dump();
    EXPECT_EQ(backend->state().user(*shopper)->data.value("profile", Json::object()).value("active", Json::object()).value("address", Json()),
              typed->at("addressId"))
        << out.str();
    EXPECT_TRUE(backend->state().checkPassword("noa.levi@brenmoor.co.il", "Shalom2024")) << "registered by e-mail";
    // A Hebrew reader registers with her address as she types it, in Hebrew.
    EXPECT_NE(std::find_if(stored.begin(), stored.end(), [](const Json& address) {
                  return address.value("city", "") == "תל אביב" && address.value("street", "") == "דיזנגוף" &&
                         address.value("house", "") == "50";
              }),
              stored.end())
        << stored.dump();

    // The second half walks right to left too, the profile included.
    for (int number = 9; number <= 16; ++number) {
        EXPECT_EQ(steps[number].status, DemoWalk::Status::passed) << number << "\n" << out.str();
    }
    const auto account = backend->state().user(*shopper)->data.value("profile", Json::object());
    EXPECT_EQ(account.value("profile", Json::object()).value("firstName", ""), "נעמה") << out.str();
    // The second shopper signs up with her names in Hebrew.
    const auto second = backend->state().findByPhone("+972543918627");
    ASSERT_TRUE(second);
    const auto names = backend->state().user(*second)->data.value("profile", Json::object()).value("profile", Json::object());
    EXPECT_EQ(names.value("firstName", ""), "יעל") << out.str();
    EXPECT_EQ(names.value("lastName", ""), "כהן") << out.str();
    expectOnlyKnownFindings(walk, "he");
}

TEST(DemoWalkSheetTest, CaptionsAreEscapedAndEveryStepIsListedInOrderWithItsStatus) {
    std::vector<DemoWalk::Step> steps(3);
    steps[0] = {1, "first launch", DemoWalk::Status::passed, "catalogue <ok> & \"ready\"", "01-first-launch.png", 0};
    steps[1] = {7, "checkout", DemoWalk::Status::stopsShort, "not built", std::nullopt, 0};
    steps[2] = {8, "second launch", DemoWalk::Status::failed, "no home page", "08-second-launch.png", 0};
    const std::string html = DemoWalk::contactSheet(steps);

    EXPECT_NE(html.find("catalogue &lt;ok&gt; &amp; &quot;ready&quot;"), std::string::npos) << html;
    EXPECT_EQ(html.find("<ok>"), std::string::npos) << html;
    const auto first = html.find("1. first launch");
    const auto seventh = html.find("7. checkout");
    const auto eighth = html.find("8. second launch");
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(first, seventh);
    EXPECT_LT(seventh, eighth);
    EXPECT_NE(html.find("(stops short)"), std::string::npos);
    EXPECT_NE(html.find("class=\"failed\""), std::string::npos);
    // A step without a picture has no image.
    EXPECT_EQ(html.find("<img", seventh), html.find("08-second-launch.png") - 10) << html;
}

// The walks in the two directions run apart; each picture of the right-to-left one is judged
// against the left-to-right walk's picture of the same name: a bar or corner control left on its
// side is found there, one moved, near the middle, or missing from either picture is not, and
// a control is never judged against another picture's.
TEST(DemoWalkMirroringTest, ARightToLeftPicturesControlsAreJudgedAgainstTheSamePictureLeftToRight) {
    using Frames = std::vector<DemoWalk::FrameControls>;
    const std::string close = "Window/View/View#bar/Button#close";
    const std::string check = "Window/View/TableView/Cell[1]/ImageView#check";
    struct Case {
        const char* what;
        Frames leftToRight;
        Frames rightToLeft;
        std::vector<std::string> found;  // "<picture> <path> <side>"
        std::size_t framesPaired;
        std::size_t controlsPaired;
    };
    const std::vector<Case> cases{
        {"a close button moved to the left",
         {{"04-shelf", {{close, 0.92}}}}, {{"04-shelf", {{close, 0.08}}}}, {}, 1, 1},
        {"a close button left at the right",
         {{"04-shelf", {{close, 0.92}}}}, {{"04-shelf", {{close, 0.9}}}}, {"04-shelf " + close + " right"}, 1, 1},
        {"a check mark left at the left, beside a moved button",
         {{"12-addresses", {{close, 0.92}, {check, 0.06}}}},
         {{"12-addresses", {{close, 0.08}, {check, 0.06}}}}, {"12-addresses " + check + " left"}, 1, 2},
        {"only the picture that keeps it is found",
         {{"04-shelf", {{close, 0.92}}}, {"06-search", {{close, 0.92}}}},
         {{"04-shelf", {{close, 0.08}}}, {"06-search", {{close, 0.92}}}}, {"06-search " + close + " right"}, 2, 2},
        {"the same view at the same side in another picture is no twin",
         {{"04-shelf", {{close, 0.92}}}}, {{"05-rich-content", {{close, 0.92}}}}, {}, 0, 0},
        {"a button near the middle has no side",
         {{"04-shelf", {{close, 0.55}}}}, {{"04-shelf", {{close, 0.6}}}}, {}, 1, 1},
        {"a control the left-to-right picture lacks",
         {{"04-shelf", {}}}, {{"04-shelf", {{close, 0.92}}}}, {}, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto compared = DemoWalk::compareMirroring(c.leftToRight, c.rightToLeft);
        std::vector<std::string> found;
        for (const auto& [frame, finding] : compared.findings) {
            EXPECT_EQ(finding.kind, "control-not-mirrored");
            const bool left = finding.detail.find("at the left side") != std::string::npos;
            const bool right = finding.detail.find("at the right side") != std::string::npos;
            EXPECT_NE(left, right) << finding.detail;
            found.push_back(frame + " " + finding.path + (left ? " left" : " right"));
        }
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(compared.framesPaired, c.framesPaired);
        EXPECT_EQ(compared.controlsPaired, c.controlsPaired);
        EXPECT_EQ(compared.unpairedFrames.size(), c.rightToLeft.size() - c.framesPaired);
    }
}

// A right-to-left picture's arrows are judged against the same picture left to right: one drawn
// unturned as there, or left on its half, is found; one turned and moved, or near the middle and
// turned, is not; nor is one the other picture lacks, nor one of another picture.
TEST(DemoWalkMirroringTest, ARightToLeftPicturesArrowsAreJudgedAgainstTheSamePictureLeftToRight) {
    using Frames = std::vector<DemoWalk::FrameControls>;
    const std::string back = "Window/View/View#bar/Button#back/ImageView";
    const std::string chevron = "Window/View/TableView/Cell[1]/ImageView#chevron";
    struct Case {
        const char* what;
        Frames leftToRight;
        Frames rightToLeft;
        std::vector<std::string> found;  // "<picture> <path> <how>", how: "turn", "half" or both
        std::size_t iconsPaired;
    };
    const std::vector<Case> cases{
        {"a back arrow turned and moved to the right",
         {{"09-orders", {}, {{back, 0.08, false}}}}, {{"09-orders", {}, {{back, 0.92, true}}}}, {}, 1},
        {"a back arrow moved but pointing the same way",
         {{"09-orders", {}, {{back, 0.08, false}}}}, {{"09-orders", {}, {{back, 0.92, false}}}},
         {"09-orders " + back + " turn"}, 1},
        {"a chevron turned but left on the right half",
         {{"11-profile", {}, {{chevron, 0.93, false}}}}, {{"11-profile", {}, {{chevron, 0.93, true}}}},
         {"11-profile " + chevron + " half"}, 1},
        {"a chevron neither turned nor moved",
         {{"11-profile", {}, {{chevron, 0.93, false}}}}, {{"11-profile", {}, {{chevron, 0.93, false}}}},
         {"11-profile " + chevron + " turn half"}, 1},
        {"an arrow near the middle, turned",
         {{"05-rich-content", {}, {{back, 0.5, false}}}}, {{"05-rich-content", {}, {{back, 0.52, true}}}}, {}, 1},
        {"an arrow the left-to-right picture lacks",
         {{"09-orders", {}, {}}}, {{"09-orders", {}, {{back, 0.08, false}}}}, {}, 0},
        {"the same arrow unturned in another picture is no twin",
         {{"09-orders", {}, {{back, 0.08, false}}}}, {{"10-order-details", {}, {{back, 0.08, false}}}}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto compared = DemoWalk::compareMirroring(c.leftToRight, c.rightToLeft);
        std::vector<std::string> found;
        for (const auto& [frame, finding] : compared.findings) {
            EXPECT_EQ(finding.kind, "icon-not-mirrored");
            std::string how;
            if (finding.detail.find("it points the same way") != std::string::npos) how += " turn";
            if (finding.detail.find("half as in the left-to-right drawing") != std::string::npos) how += " half";
            found.push_back(frame + " " + finding.path + how);
        }
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(compared.iconsPaired, c.iconsPaired);
        EXPECT_EQ(compared.controlsPaired, 0U);
    }
}

class DemoWalkControlsFileTest : public test::KartovaTest {};

// What one walk leaves is what the comparison reads: names, paths and positions as they were; a
// file cut short or of another shape is no walk's.
TEST_F(DemoWalkControlsFileTest, AWalksControlsReadBackAsWrittenAndADamagedFileAsNone) {
    const std::vector<DemoWalk::FrameControls> frames{
        {"01-first-launch", {}},
        {"04-shelf", {{"Window/View/View#bar/Button#close", 0.9125}, {"Window/View/View[2]/View#badge", 0.0625}}},
        {"09-orders", {}, {{"Window/View/Button#back/ImageView", 0.0625, false}, {"Window/View/Cell/ImageView", 0.9, true}}},
    };
    const auto file = root() / "walk-controls" / "he.json";
    ASSERT_TRUE(DemoWalk::writeFrameControls(frames, file));
    EXPECT_EQ(DemoWalk::readFrameControls(file), frames);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));

    std::string whole;
    {
        std::ifstream in(file);
        whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const auto& damaged : {whole.substr(0, whole.size() / 2), std::string(R"({"frames": [{"frame": "04-shelf"}]})"),
                                std::string(R"([{"frame": "04-shelf", "controls": []}])")}) {
        std::ofstream(file, std::ios::trunc) << damaged;
        EXPECT_EQ(DemoWalk::readFrameControls(file), std::nullopt) << damaged;
    }
    EXPECT_EQ(DemoWalk::readFrameControls(root() / "walk-controls" / "en.json"), std::nullopt);
}

// Right to left, the walk's pictures show each bar and corner control on the other side than the
// left-to-right walk's picture of the same screen. It reads what both walks left and runs after
// them under CTest (host_tests_walk_mirroring, which sets KARTOVA_COMPARE_WALK_CONTROLS).
TEST(DemoWalkMirroringTest, TheRightToLeftWalksControlsSitOppositeTheLeftToRightWalks) {
    if (std::getenv("KARTOVA_COMPARE_WALK_CONTROLS") == nullptr) {
        GTEST_SKIP() << "compares the files the two walks leave; CTest runs it after both (host_tests_walk_mirroring)";
    }
    const auto english = DemoWalk::readFrameControls(walkControlsFile("en"));
    const auto hebrew = DemoWalk::readFrameControls(walkControlsFile("he"));
    ASSERT_TRUE(english) << "the left-to-right walk left no controls in " << walkControlsFile("en");
    ASSERT_TRUE(hebrew) << "the right-to-left walk left no controls in " << walkControlsFile("he");
    const auto compared = DemoWalk::compareMirroring(*english, *hebrew);
    std::map<std::string, std::size_t> found;
    for (const auto& [frame, finding] : compared.findings) ++found[finding.kind];
    std::printf("%zu of %zu right-to-left pictures paired, %zu controls and %zu arrows judged; %zu controls and %zu "
                "arrows found unmirrored\n",
                compared.framesPaired, hebrew->size(), compared.controlsPaired, compared.iconsPaired,
                found["control-not-mirrored"], found["icon-not-mirrored"]);
    // Both walks take the same pictures of the same road, and meet the same controls on them.
    EXPECT_THAT(compared.unpairedFrames, ::testing::IsEmpty());
    EXPECT_GT(compared.controlsPaired, compared.framesPaired);
    // Its back buttons and chevrons among them, each judged by its turn and its half.
    EXPECT_GT(compared.iconsPaired, 0U);
    expectOnlyKnownFindings(compared.findings, "he", true);
}

}  // namespace
}  // namespace kartova::host
