#pragma once

// The shopper's whole road through the Brenmoor application, driven on its real screens with
// the platform's touch and keyboard drivers on the main queue's manual clock: first launch,
// sign-in, home page, a shelf, its rich content pages, search, the basket panel and checkout;
// then, after a second launch, the shopper's orders, a re-order, the profile, addresses, stores,
// a second shopper's registration on her own phone, the stacked shelves with rich content as
// she sees them, and, back on the first phone, sign-out. Each
// step prints one line, draws the screen as a numbered PNG and checks the screen and state it
// expects on the screens and on the backend; `index.html` beside the PNGs is a contact sheet.
// Every picture is judged by the screen check's rules as it is taken, and what they find is
// printed under the step's line.

#include "foundation/NotificationCenter.hpp"
#include "foundation/Json.hpp"
#include "ScreenCheck.hpp"

#include <filesystem>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {
class AddressViewController;
class AppDelegate;
class BrenmoorCreditCardInfoViewController;
class CustomizationLayerProtocol;
class HomePageController;
class KartovaUser;
class LoginViewController;
class MultiShelfViewController;
class OrderHistoryViewController;
class ProfileSettingsViewController;
class ProfileViewController;
class PurchaseCheckoutViewController;
class ShelfViewController;
enum class DefaultPurchaseDataViews : int;
}  // namespace kartova

namespace kartova::dispatch {
class ManualClock;
}

namespace kartova::web {
class WebView;
}

namespace kartova::ui {
class KeyboardDriver;
class TouchDriver;
class ViewController;
class Window;
}  // namespace kartova::ui

namespace kartova::host {

/// A delivery address the shopper types in at checkout: what is typed into the city and the
/// street before picking the named suggestion, then the house number.
struct NewAddress {
    std::string cityTyped;
    std::string city;
    std::string streetTyped;
    std::string street;
    std::string house;
};

struct WalkOptions {
    /// Where the numbered PNGs and index.html go (created when missing).
    std::filesystem::path screensFolder;
    /// "en", or "he" for the right-to-left walk.
    std::string language = "en";
    /// The retailer's layer the SDK starts with (set again for the second launch).
    std::function<std::shared_ptr<CustomizationLayerProtocol>()> layerFactory;
    /// The shopper's mobile number as typed (national form) and the code the backend accepts.
    std::string phoneNumber = "0528463172";
    std::string smsCode;
    /// Stop and start the backend, for the offline price; both or neither.
    std::function<bool()> stopBackend;
    std::function<bool()> startBackend;
    /// At checkout, before it takes the saved address, the shopper adds this one through the
    /// address list (the address form with its suggestions and the server check), then picks
    /// the saved address again for the order.
    std::optional<NewAddress> newAddress;
    /// Hold and release the backend's answer to the first launch's catalogue download, so the
    /// first launch is drawn as a shopper meets it: the splash and the one-time banner while the
    /// catalogue comes down. Either may be empty (a backend started holding it needs only the
    /// release; without both the pictures are taken whenever the download lets them).
    std::function<void()> holdCatalogue;
    std::function<void()> releaseCatalogue;
    /// Real seconds a step may wait for the backend and the screens before it fails.
    double stepWallSeconds = 60;
};

class DemoWalk {
public:
    enum class Status { passed, failed, stopsShort };

    /// What the screen check found on one of the walk's pictures, named after its file ("04-shelf").
    struct FrameFinding {
        std::string frame;
        tools::ScreenFinding finding;
    };

    /// The bar and corner controls and the directional pictures (arrows, chevrons, back
    /// buttons, with the way each is drawn turned) one of the walk's pictures shows, named after
    /// its file.
    struct FrameControls {
        std::string frame;
        std::vector<tools::SideControl> controls;
        std::vector<tools::DirectionalIcon> icons = {};

        friend bool operator==(const FrameControls&, const FrameControls&) = default;
    };

    /// A right-to-left walk's pictures judged against a left-to-right walk's of the same road.
    struct MirroringComparison {
        /// "control-not-mirrored" and "icon-not-mirrored" on the right-to-left pictures.
        std::vector<FrameFinding> findings;
        /// Pictures of the right-to-left walk with a twin of the same name, and their controls
        /// and directional pictures found at the same view path in it.
        std::size_t framesPaired = 0;
        std::size_t controlsPaired = 0;
        std::size_t iconsPaired = 0;
        /// The right-to-left walk's pictures the other walk did not take.
        std::vector<std::string> unpairedFrames;
    };

    struct Step {
        int number = 0;
        std::string title;
        Status status = Status::failed;
        std::string detail;
        std::optional<std::filesystem::path> screen;
        /// The process's CPU time in the step, the walk's own work and the catalogue's loads left
        /// out; the store switches' passes, which the shopper starts and waits on, counted.
        double cpuSeconds = 0;
        /// Of it, the store switches' passes.
        double switchCpuSeconds = 0;
        /// The catalogue loads' CPU time that fell in the step, on their own threads.
        double catalogueCpuSeconds = 0;
        /// Real time the step took, its closing picture included.
        double wallSeconds = 0;
        /// Pictures taken along the way, before the step's own.
        std::vector<std::filesystem::path> moreScreens = {};
        /// The screen check's findings on the step's pictures, in the order they were taken.
        std::vector<FrameFinding> findings = {};
    };

    DemoWalk(WalkOptions options, std::ostream& out);
    ~DemoWalk();
    DemoWalk(const DemoWalk&) = delete;
    DemoWalk& operator=(const DemoWalk&) = delete;

    /// Walks every step (a failed step is reported and the walk goes on where it can) and writes
    /// the contact sheet. True when no step failed; a step that stops short is not a failure.
    bool run();
    const std::vector<Step>& steps() const { return steps_; }

    /// The controller the shopper sees: presented screens first, then a navigation stack's top.
    static ui::ViewController* topScreen(const ui::Window& window);
    /// Pumps the main queue (which runs on a manual clock), moving the clock in frames while
    /// waiting on the backend, until `done` holds or the clock moved `mainSeconds` or
    /// `wallSeconds` real seconds passed. Returns whether `done` held.
    static bool pumpUntil(const std::function<bool()>& done, double mainSeconds, double wallSeconds);
    /// The contact sheet's HTML for the steps.
    static std::string contactSheet(const std::vector<Step>& steps);

    /// Each picture's bar and corner controls, in the order the pictures were first taken (a
    /// picture taken again under its name replaces what it showed before, as its file does).
    const std::vector<FrameControls>& frameControls() const { return frameControls_; }
    /// Writes pictures' controls to a file (through a file beside it renamed over it, so a reader
    /// never meets half of one); false when it cannot.
    static bool writeFrameControls(const std::vector<FrameControls>& frames, const std::filesystem::path& file);
    /// What writeFrameControls wrote; none when the file is missing or not such a file.
    static std::optional<std::vector<FrameControls>> readFrameControls(const std::filesystem::path& file);
    /// The right-to-left walk's controls that sit on the side the left-to-right walk's picture of
    /// the same name shows them on (the screen check's rule, tools::checkControlMirroring), and
    /// its directional pictures drawn turned as there or left on the same half
    /// (tools::checkIconMirroring); pictures one of the walks lacks are not judged.
    static MirroringComparison compareMirroring(const std::vector<FrameControls>& leftToRight,
                                                const std::vector<FrameControls>& rightToLeft);

private:
    struct Failure {
        std::string why;
    };
    /// The step walked as far as the built screens go; `why` says what it reached and what not.
    struct StopsShort {
        std::string why;
    };

    void launch();
    /// The application ends and starts again, on the same device or on the one whose folder is
    /// given (its own documents, keychain and settings).
    void relaunch(const std::optional<std::filesystem::path>& device = std::nullopt);
    std::shared_ptr<ui::Window> window() const;
    /// Pumps the main queue, moving the clock in frames while waiting on the backend, until
    /// `done` holds, at most `mainSeconds` of main-clock time or the step's real-time ceiling.
    bool waitFor(const std::function<bool()>& done, double mainSeconds);
    /// Runs the clock on so animations and short delays end.
    void settle(double seconds = 1.0);
    void letPicturesArrive();
    /// Waits until the worker pool and the main queue have no work left for each other: pictures
    /// drawn on the pool, such as a map, pass between the two before they show.
    void letDrawnPicturesArrive();
    /// Walks an onboarding pager through its next button when one is on screen; false when none is.
    bool passOnboarding();
    ui::TouchDriver& touch();
    /// The screen as a numbered PNG; `midAnimation` draws what is on screen at this moment of
    /// running animations instead of where they will end.
    std::filesystem::path snap(int number, const std::string& slug, bool midAnimation = false);
    void runStep(int number, const std::string& title, const std::string& slug,
                 const std::function<std::string()>& body);

    ShelfViewController& shownShelf();
    /// A finger dragging the shelf's strip a few tiles on (towards its end, or back).
    void swipeStrip(ShelfViewController& shelf, bool towardsEnd);
    /// A tap on the tile after the middle one, which brings it to the middle.
    void nextTile(ShelfViewController& shelf);
    /// A tap on the plus button beside the middle tile.
    void tapPlus(ShelfViewController& shelf);
    /// A finger dragging the middle tile down into the basket.
    void dragIntoBasket(ShelfViewController& shelf);
    /// A tap on a data row of the checkout page (scrolled to first).
    void tapCheckoutRow(PurchaseCheckoutViewController& page, DefaultPurchaseDataViews row);
    /// The new address through the checkout's address list; says what was saved.
    std::string addNewAddress(PurchaseCheckoutViewController& page, const NewAddress& address);
    /// Through an address list's add button: the form typed with its suggestions, checked by
    /// the backend and saved; says the address saved. Its pictures are named after `slug`.
    std::string typeNewAddress(AddressViewController& addresses, const NewAddress& address, const std::string& slug);
    /// The signed-in shopper as the backend holds her (stored as the current user), or why not.
    KartovaUser backendUser();

    std::string firstLaunch();
    /// Start-up of a fresh device up to the catalogue prepared and the first screen; with
    /// `pictures`, the splash and the one-time banner are drawn on the way (the banner as the
    /// step's picture) while the catalogue download is held.
    std::string startUp(bool pictures = false);
    std::string signIn();
    /// Who signs up by e-mail on the registration pages.
    struct Shopper {
        std::string firstName = "Noa";
        std::string familyName = "Levi";
        std::string email = "noa.levi@brenmoor.co.il";
        std::string password = "Shalom2024";
    };
    /// The sign-in road with that phone number, then registration by e-mail as the shopper; the
    /// sign-in page as it opens is drawn as "sign-in", the step's own picture when
    /// `pageIsStepPicture`.
    std::string signIn(const std::string& phoneNumber, const Shopper& shopper, bool pageIsStepPicture);
    /// The registration steps from the names page to the final page's Continue.
    void registerByEMail(LoginViewController& login, ui::KeyboardDriver& keyboard, const Shopper& shopper);
    /// The home page once its sections and their pictures are in; throws when it does not come.
    HomePageController& shownHomePage();
    std::string homePage();
    std::string shelf();
    /// Answers the web view's running navigation with the page the backend serves at its address.
    void answerWebPage(web::WebView& page);
    /// The card processor's page shown for a picked card: answered, confirmed, closed.
    void confirmCardOnProcessorsPage(BrenmoorCreditCardInfoViewController& entry, const std::string& detail);
    /// The shelf's star opens the rich content panel on the first content, an article, read full
    /// size with its body from the backend, and back to the panel's height; says what was read.
    std::string readArticle(ShelfViewController& shelf);
    std::string richContent();
    std::string search();
    std::string basketPanel();
    std::string checkout();
    /// The application started again on the device's data, up to the home page with the cached
    /// catalogue; says what it cost.
    std::string secondLaunch(const std::optional<std::filesystem::path>& device = std::nullopt);
    /// From the home page or the shelf to the shelf.
    ShelfViewController& openShelf();
    /// From the home page or the shelf to the shopper's profile through the shelf's user area.
    ProfileViewController& openProfile();
    /// A tap on the profile's tab of that key; throws when it is not there.
    void openProfileTab(ProfileViewController& profile, const std::string& key);
    /// A tap on the profile bar's button of that accessibility id; false when the bar has none.
    bool tapProfileButton(ProfileViewController& profile, std::string_view identifier);
    /// The profile bar's menu opens the settings.
    ProfileSettingsViewController& openSettings(ProfileViewController& profile);
    /// The profile's close item, back to the shelf.
    void closeProfile(ProfileViewController& profile);

    // The second half of the road, from a second launch on.
    /// A second launch; the placed order on top of the orders tab, its details, and its
    /// cancellation, which the backend records.
    std::string orders();
    /// The backend's order list for the signed-in shopper; none when it cannot be read.
    std::optional<Json> backendOrders();
    /// The id of the signed-in shopper's active address on the backend; none when there is none.
    std::optional<std::int64_t> backendActiveAddress();
    /// The backend's baskets of the signed-in shopper; none when they cannot be read.
    std::optional<Json> backendCarts();
    /// The cancelled order's "add to a new basket" fills a new active basket with its lines.
    std::string reorder();
    /// Every tab of the profile, the settings, and the edited first name and picture.
    std::string profile();
    std::string addresses();
    std::string stores();
    std::string registration();
    std::string multiShelf();
    std::string stackedRowsShown(MultiShelfViewController& stacked, const std::string& opener, const std::string& product);
    std::string signOut();

    WalkOptions options_;
    std::ostream& out_;
    std::shared_ptr<dispatch::ManualClock> clock_;
    std::shared_ptr<AppDelegate> delegate_;
    std::unique_ptr<ui::TouchDriver> touch_;
    std::shared_ptr<ui::Window> touchWindow_;
    std::vector<Step> steps_;
    std::vector<std::filesystem::path> stepScreens_;
    /// The step's own picture when the step took it at its moment (the screen it ends on is
    /// then not drawn again).
    std::optional<std::filesystem::path> stepPicture_;
    std::vector<FrameFinding> stepFindings_;
    std::vector<FrameControls> frameControls_;
    /// What the shoppers typed that names people, places and products: written as typed in any
    /// language.
    std::vector<std::string> typedNames_;
    // Whether the last address typed was drawn with its street's suggestions up.
    bool suggestionsDrawn_ = false;
    int lastPercent_ = -1;
    int currentStep_ = 0;
    int onboardingPages_ = 0;
    /// The first shopper's phone (its device folder), once the registration went on to a second one.
    std::filesystem::path firstPhone_;
    /// The address the checkout's order goes to.
    std::int64_t orderAddressId_ = 0;
    /// The order the checkout placed (its id on the backend), for the orders step.
    std::string placedOrderId_;
    /// The basket the re-order filled: its local id and its lines (in sale steps).
    struct ReorderedBasket {
        std::string localId;
        std::map<std::string, std::int64_t> units;
    };
    std::optional<ReorderedBasket> reordered_;
    /// Whether the backend holds the re-ordered basket's lines; says so, throws when not.
    std::string reorderedOnBackend();
    /// The phone's photo library the pickers read (written by the walk, removed after).
    std::filesystem::path photoLibrary_;
    /// The walk set the phone's preferred languages, which its end gives back.
    bool launched_ = false;
    foundation::NotificationObserver progress_;
};

std::string toString(DemoWalk::Status status);

}  // namespace kartova::host
