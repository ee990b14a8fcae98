#pragma once

#include "demobackend/BackendState.hpp"
#include "demobackend/Routes.hpp"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
}

namespace kartova::demo {

struct BackendOptions {
    /// The folder holding the fixtures: "files/" (served at their relative paths), the platform
    /// list and the platform configurations.
    std::filesystem::path dataFolder;
    std::string host = "127.0.0.1";
    /// 0 lets the system pick a free port.
    int port = 0;
    /// Whether the standard services (auth, platforms and application configuration, files) are
    /// registered; a test may start with none and add its own.
    bool standardServices = true;
    /// A folder written by the catalogue generator; when set, the catalogue is downloaded from
    /// here and the configuration's catalogue links point at this backend.
    std::optional<std::filesystem::path> catalogueFolder;
};

/// A request as the backend received it (kept for tests that check what the SDK sent).
struct ReceivedRequest {
    std::string method;
    std::string path;
    std::string query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    std::string header(std::string_view name) const;
};

/// The name of every thread the backend serves on (at most 15 characters, as threads' names are).
inline constexpr const char* kBackendThreadName = "demo.backend";

/// The loopback backend: one HTTP server on which each service registers its routes. API
/// routes live under "/api/"; the files of the data folder are served at their own paths.
class DemoBackend {
public:
    explicit DemoBackend(BackendOptions options);
    ~DemoBackend();
    DemoBackend(const DemoBackend&) = delete;
    DemoBackend& operator=(const DemoBackend&) = delete;

    /// Adds a service; only before start().
    void addService(std::unique_ptr<Service> service);
    /// Adds every service the backend serves by default (what `standardServices` adds), after
    /// those already added.
    void addStandardServices();

    /// Binds and serves on a thread of its own; false when the address cannot be bound. Started
    /// again after stop(), it binds the port it had.
    bool start();
    /// Stops serving and joins the thread; also done by the destructor.
    void stop();
    /// Serves on the calling thread until stop() (the program's main loop).
    bool run();

    int port() const { return port_; }
    /// "http://<host>:<port>"
    std::string baseURL() const;
    /// baseURL() followed by "/api/": the REST base address the SDK is given.
    std::string apiURL() const;

    BackendState& state() { return *state_; }

    std::vector<ReceivedRequest> requests() const;
    /// The requests whose path is `path` (any method).
    std::vector<ReceivedRequest> requests(std::string_view path) const;

    /// For tests that look at what a client shows while it waits: requests of `path` are
    /// recorded as they arrive, but their answers wait until releaseAnswers() (or stop()).
    void holdAnswers(std::string path);
    void releaseAnswers();
    /// For tests of how a client reads a broken backend: requests of `path` are recorded and
    /// answered with `status` ("Internal error") until answersRestored().
    void failAnswers(std::string path, int status);
    void answersRestored();

private:
    class ServerRouter;
    bool bind();
    void record(const httplib::Request& raw);
    void installServices();
    void waitWhileHeld(const std::string& path);
    /// The status `path` is set to fail with, when it is.
    std::optional<int> failureFor(const std::string& path);

    BackendOptions options_;
    std::unique_ptr<BackendState> state_;
    std::unique_ptr<httplib::Server> server_;
    std::vector<std::unique_ptr<Service>> services_;
    std::thread thread_;
    int port_ = 0;
    bool installed_ = false;
    mutable std::mutex logMutex_;
    std::vector<ReceivedRequest> log_;
    std::mutex holdMutex_;
    std::condition_variable holdChanged_;
    std::optional<std::string> heldPath_;
    std::optional<std::pair<std::string, int>> failing_;
};

/// The standard services, each in its own file.
std::unique_ptr<Service> makeAuthService();
std::unique_ptr<Service> makePlatformService();
std::unique_ptr<Service> makeFileService();
std::unique_ptr<Service> makeOrdersService();
/// The baskets ("carts"), kept once per basket with their members so that accounts can share them.
std::unique_ptr<Service> makeCartsService();
std::unique_ptr<Service> makeProfileService();
std::unique_ptr<Service> makeAddressService();
/// A shopper who has ordered before: the account of the mobile number (made when missing) holds
/// a saved home address served by the store, as its active one, and a saved payment card (not
/// active, as the card page leaves it). The address is written in Hebrew when `language` is "he" or
/// the backend's configuration names Hebrew first, else in English, as a shopper reading it typed it. The account's id; none for an empty number or store.
std::optional<std::int64_t> addReturningShopper(BackendState& state, const std::string& mobilePhone,
                                                const std::string& storeId, const std::string& language = "en");
/// The delivery address given at registration, added to the account's addresses (the active one
/// unless the account has one already; nothing when an equal one is there); false when it lacks a
/// city, street or house.
bool addRegisteredAddress(BackendState& state, std::int64_t userId, const nlohmann::json& address);
/// The starts (UTC midnight, in seconds) of the first `count` days after `now`'s day the stores
/// deliver on: every day but Saturday, when they are closed.
std::vector<std::int64_t> deliveryDays(std::int64_t now, int count);
/// Ends the user's reservation of a delivery slot now, as when its time ran out while the
/// shopper shopped; a slot the user does not hold is left alone.
void lapseReservation(BackendState& state, std::int64_t userId, const std::string& slotId);
/// Books a delivery slot full for the user: it is no longer offered and reserving it is refused.
void fillTimeSlot(BackendState& state, std::int64_t userId, const std::string& slotId);
std::unique_ptr<Service> makeMembershipService();
std::unique_ptr<Service> makeRatingService();
std::unique_ptr<Service> makeCreditCardService();
/// The card processor's entry page the card service serves, in `language` ("he" right to left,
/// anything else English): a heading, the amount to pay when there is one ("193.80", shown with
/// the shekel sign), the card fields and the pay button (a save button without an amount); it
/// moves on to `next` by itself.
std::string cardEntryPageHtml(const std::string& language, const std::optional<std::string>& amount, std::string_view next);
std::unique_ptr<Service> makeContactsService();
/// The generated catalogue's archives under "/catalog/" (nothing without a catalogue folder).
std::unique_ptr<Service> makeCatalogueFilesService();
/// The generated catalogue's product pictures under "/img/" (its "packshots.json").
std::unique_ptr<Service> makePackshotService();
/// The home page's pictures under "/img/home/".
std::unique_ptr<Service> makeHomePageImagesService();
/// The products' 360-degree videos under "/panorama/", made on first request.
std::unique_ptr<Service> makePanoramaService();
/// The rich content articles under "/content/articles/" and the Velmstad leaflet under "/leaflet/".
std::unique_ptr<Service> makeContentService();
/// An article's HTML page by its slug ("winter-soups"); empty for another slug.
std::string richContentArticleHTML(const std::string& slug);
/// Page `page` (1 to 8) of the Velmstad leaflet; empty for another page.
std::string velmstadLeafletPageHTML(int page);

/// A file's bytes with its content type and "Last-Modified"; 404 when it cannot be read.
DemoResponse fileResponse(const std::filesystem::path& file);

/// With a catalogue folder: the configuration's catalogue section names this backend (as the
/// request reached it) and the generated catalogue's version and default store.
void pointCatalogueLinksHere(Json& configuration, const BackendState& state, const DemoRequest& request);
/// The package a product's 360-degree video turns, as its packshots draw it.
struct PanoramaPack {
    std::string name;
    std::string brand;
    std::int64_t measure = 0;
};
/// The 360-degree video the backend serves for a product: its package turning once, written to
/// `file`.
bool writePanoramaVideo(const std::filesystem::path& file, const PanoramaPack& pack);
/// With a catalogue: the configuration's panorama videos point at this backend.
void pointPanoramasHere(Json& configuration, const BackendState& state, const DemoRequest& request);
/// With a catalogue: the configuration's product image base points at this backend's packshots.
void pointImagesHere(Json& configuration, const BackendState& state, const DemoRequest& request);
/// The home page's "/img/home/..." pictures become addresses of this backend.
void pointHomePageHere(Json& configuration, const DemoRequest& request);
/// Each of the four above: the catalogue, the images, the panoramas and the home page's pictures
/// of the configuration all at this backend.
void pointEverythingHere(Json& configuration, const BackendState& state, const DemoRequest& request);
/// The PNG bytes of a home page picture by its path ("/img/home/banner-1.png"), its words in
/// `language` ("he" or "en") unless the path names its own ("?lang=he"); empty for another path.
std::string homePagePicturePng(const std::string& path, const std::string& language = "en");

/// The file a request path ("/Themes/Brenmoor.json") names inside `root`; none unless it is a
/// regular file inside the folder reached without "." or ".." segments.
std::optional<std::filesystem::path> servedFile(const std::filesystem::path& root, std::string_view requestPath);

}  // namespace kartova::demo
