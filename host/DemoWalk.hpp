#pragma once

// The shopper's whole road through the Brenmoor application, driven on its real screens with
// the platform's touch and keyboard drivers on the main queue's manual clock: first launch,
// sign-in, home page, a shelf, its rich content pages, search, the basket panel, checkout, and a
// second launch. Each step prints one line, draws the screen as a numbered PNG and checks the
// screen and state it expects; `index.html` beside the PNGs is a contact sheet of the road.

#include "foundation/NotificationCenter.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kartova {
class AppDelegate;
class CustomizationLayerProtocol;
class LoginViewController;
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
    std::string phoneNumber = "0521234567";
    std::string smsCode;
    /// Stop and start the backend, for the offline price; both or neither.
    std::function<bool()> stopBackend;
    std::function<bool()> startBackend;
    /// At checkout, before it takes the saved address, the shopper adds this one through the
    /// address list (the address form with its suggestions and the server check), then picks
    /// the saved address again for the order.
    std::optional<NewAddress> newAddress;
    /// Real seconds a step may wait for the backend and the screens before it fails.
    double stepWallSeconds = 60;
};

class DemoWalk {
public:
    enum class Status { passed, failed, stopsShort };

    struct Step {
        int number = 0;
        std::string title;
        Status status = Status::failed;
        std::string detail;
        std::optional<std::filesystem::path> screen;
        double cpuSeconds = 0;
        /// Pictures taken along the way, before the step's own.
        std::vector<std::filesystem::path> moreScreens = {};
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

private:
    struct Failure {
        std::string why;
    };
    /// The step walked as far as the built screens go; `why` says what it reached and what not.
    struct StopsShort {
        std::string why;
    };

    void launch();
    void relaunch();
    std::shared_ptr<ui::Window> window() const;
    /// Pumps the main queue, moving the clock in frames while waiting on the backend, until
    /// `done` holds, at most `mainSeconds` of main-clock time or the step's real-time ceiling.
    bool waitFor(const std::function<bool()>& done, double mainSeconds);
    /// Runs the clock on so animations and short delays end.
    void settle(double seconds = 1.0);
    void letPicturesArrive();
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

    std::string firstLaunch();
    std::string signIn();
    /// The registration steps from the names page to the final page's Continue.
    void registerByEMail(LoginViewController& login, ui::KeyboardDriver& keyboard);
    std::string homePage();
    std::string shelf();
    /// Answers the web view's running navigation with the page the backend serves at its address.
    void answerWebPage(web::WebView& page);
    std::string richContent();
    std::string search();
    std::string basketPanel();
    std::string checkout();
    std::string secondLaunch();
    /// From the shelf to the shopper's profile: every tab, the placed order's details, the
    /// settings, and back to the shelf.
    std::string profile();

    WalkOptions options_;
    std::ostream& out_;
    std::shared_ptr<dispatch::ManualClock> clock_;
    std::shared_ptr<AppDelegate> delegate_;
    std::unique_ptr<ui::TouchDriver> touch_;
    std::shared_ptr<ui::Window> touchWindow_;
    std::vector<Step> steps_;
    std::vector<std::filesystem::path> stepScreens_;
    int lastPercent_ = -1;
    int currentStep_ = 0;
    int onboardingPages_ = 0;
    foundation::NotificationObserver progress_;
};

std::string toString(DemoWalk::Status status);

}  // namespace kartova::host
