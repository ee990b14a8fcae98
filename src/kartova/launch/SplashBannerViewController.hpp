#pragma once

#include "kartova/slots/LaunchScreensProtocol.hpp"
#include "kartova/elements/base/KovaViewController.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>

namespace kartova {

/// The one-time promotion picture that slides up over the whole window during launch, stays for
/// five seconds or until tapped, and slides away; the launch flow goes on in its completion.
/// The launch manager adds the view straight to the key window and calls `showBanner`. Main
/// thread only. Whoever shows the banner keeps it until its completion runs: the pending
/// automatic close does not hold it.
///
/// The banner closes once: a tap cancels the pending automatic close, and any further close
/// request (a second tap, a late automatic close) finds it closing and does nothing, so the
/// completion runs exactly once.
class SplashBannerViewController : public KovaViewController, public SplashBannerScreen {
public:
    static constexpr double kSlideSeconds = 0.3;
    static constexpr double kShowSeconds = 5.0;
    /// The "StaticData" flag the launch manager reads.
    static constexpr const char* kShowedBeforeKey = "ShowedSplashBannerBefore";

    ~SplashBannerViewController() override;
    const char* typeName() const override { return "SplashBannerViewController"; }

    void viewDidLoad() override;
    void showBanner(std::function<void()> completion) override;
    /// Any tap on the banner, and the automatic close: slides the banner down and removes it.
    void tapPromotionHandler();

    std::shared_ptr<ui::ImageView> promotionImageView;
    std::shared_ptr<ui::ImageView> closeImageView;
    std::function<void()> completionBlock;

private:
    void setupImageView();
    void setupCloseImageview();
    void autoClose();

    Utilities::CancelCallback pendingClose_;
    bool closing_ = false;
};

}  // namespace kartova
