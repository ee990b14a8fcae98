#include "kartova/config/ManagerCore.hpp"

#include "foundation/SharedInstances.hpp"
#include "kartova/config/AppStatusEvents.hpp"
#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/config/OnboardingSeenFlag.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerStoreQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/RequestHeaders.hpp"
#include "kartova/util/ImageSizeCache.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/views/View.hpp"

#include <mutex>

namespace kartova::Manager {
namespace {

struct CoreState {
    std::mutex mutex;
    bool lastOfflineStatus = false;
};

// Written from the sign-in load, the screens and their network callbacks: one lock.
CoreState& coreState() {
    static CoreState* instance = [] {
        auto* made = new CoreState;
        foundation::registerSharedInstanceReset("kartova.Manager.core", [made] {
            std::lock_guard lock(made->mutex);
            made->lastOfflineStatus = false;
        });
        return made;
    }();
    return *instance;
}

}  // namespace

void clearAppCache(bool removeAll) {
    clearSourcesIDs();
    clearPlatformDefaults(removeAll);
    resetProductPlaceHolderCache();
    auto& contents = ContentManager::main();
    contents.loadedContent.reset();
    contents.focusedContent.reset();
    contents.loadedContent = DBGetAllRichContents();
    resetPlatformCurrencySymbol();
    ImageSizeCache::resetImageSize();
}

void removeUserData(bool removeAll) {
    // The seen flag's key names the current user: read it while that user is still stored.
    const std::string onboardingKey = removeAll ? onboardingSeenFlagKey() : std::string();
    clearLocalRealm();
    if (!removeAll) return;
    constexpr auto store = DataStorageIdentificators::staticData;
    defaultsSave(Json(false), "LaunchedBefore", store);
    defaultsSave(Json(false), onboardingKey, store);
    defaultsSave(Json(false), "isMobileVerified", store);
    serverRemoveToken();
}

bool lastOfflineStatus() {
    auto& state = coreState();
    std::lock_guard lock(state.mutex);
    return state.lastOfflineStatus;
}

void setLastOfflineStatus(bool offline) {
    {
        auto& state = coreState();
        std::lock_guard lock(state.mutex);
        if (state.lastOfflineStatus == offline) return;
        state.lastOfflineStatus = offline;
    }
    constexpr auto store = DataStorageIdentificators::platform;
    const Json status = {
        {"online", !offline},
        {"overload", defaultsGetBool(Platform::Data::Overload::enabled, store, false)},
        {"maintenance", defaultsGetBool(Platform::Data::Maintenance::enabled, store, false)},
    };
    AppStatusEvents::report(status);
}

void simulateTapAnimation(ui::View& view) {
    generateFeedback(FeedbackType::medium);
    constexpr unsigned options =
        ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState;
    auto target = view.shared_from_this();
    ui::View::animate(
        0.1, 0, options | ui::animationCurveEaseOut,
        [target] { target->setTransform(ui::AffineTransform::scale(1.15, 1.15)); },
        [target](bool) {
            ui::View::animate(0.1, 0, options | ui::animationCurveEaseIn,
                              [target] { target->setTransform(ui::AffineTransform::identity()); });
        });
}

void revealViewWithAnimation(ui::View& view, double duration) {
    view.setAlpha(0);
    const auto bounds = view.bounds();
    const auto startPath = ui::Path::rect(ui::Rect{0, 0, 0, bounds.size.height});
    const auto endPath = ui::Path::rect(bounds);

    auto mask = std::make_shared<ui::ShapeLayer>();
    // The model holds the whole view (what stays once the wipe is over, and what a picture of the
    // settled screen shows); the wipe below runs from the empty strip.
    mask->setPath(endPath);
    mask->setFillColor(ui::Color::blueColor());
    view.layer().setMask(mask);

    auto target = view.shared_from_this();
    ui::View::animate(0.8, [target] { target->setAlpha(1); });
    if (duration <= 0) return;

    ui::BasicAnimation wipe("path");
    wipe.fromValue = startPath;
    wipe.toValue = endPath;
    wipe.duration = duration;
    wipe.timingFunction = ui::MediaTimingFunction::easeOut();
    wipe.fillMode = ui::FillMode::forwards;
    wipe.removedOnCompletion = false;
    mask->addAnimation(wipe, "animatePath");
}

}  // namespace kartova::Manager
