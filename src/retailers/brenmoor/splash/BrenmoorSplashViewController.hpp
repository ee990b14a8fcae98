#pragma once

#include "kartova/elements/base/KovaViewController.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>

namespace kartova {

class ProgressBarView;

enum class BrenmoorSplashViewControllerState { initial, animation, final };

/// The Brenmoor splash: the Kartova logo alone, then the logo moves down while the retailer's
/// logo, a powered-by line and a moving progress line fade in; when that is over the launch
/// manager decides what opens (about 1.6 s after the splash appeared). Main thread.
class BrenmoorSplashViewController : public KovaViewController {
public:
    /// Storyboard and scene the customization layer loads it from.
    static constexpr const char* kStoryboardName = "BrenmoorSplashScreen";

    const char* typeName() const override { return "BrenmoorSplashViewController"; }

    BrenmoorSplashViewControllerState currentState() const { return currentState_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    /// Starts the sequence; only from the initial state.
    void startAnimation();

    std::shared_ptr<ui::ImageView> retailerLogoImage;
    std::shared_ptr<ProgressBarView> progressBar;
    std::shared_ptr<ui::ImageView> kartovaLogoImage;
    std::shared_ptr<ui::Label> poweredByLabel;

    /// Layout sizes (points).
    static constexpr double kRetailerLogoSize = 140;
    static constexpr double kKartovaLogoSize = 96;
    static constexpr double kKartovaLogoBottomHeight = 25;
    static constexpr double kProgressBarHeight = 4;

private:
    void configureRetailerLogoImage();
    void configurePoweredByLabel();
    void configureProgressBar();
    /// The Kartova logo leaves the middle for its place above the progress bar at the bottom,
    /// 25 points high; the next layout pass puts it there.
    void moveKartovaViewToBottom();

    BrenmoorSplashViewControllerState currentState_ = BrenmoorSplashViewControllerState::initial;
    bool kartovaLogoAtBottom_ = false;
};

}  // namespace kartova
