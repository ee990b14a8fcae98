#pragma once

#include "kartova/slots/LaunchScreensProtocol.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/elements/base/KovaViewController.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>

namespace kartova {

class MandatoryUpdateViewController;

/// The replaceable parts of the mandatory update screen; the customization layer keeps one for
/// the life of the process. A retailer overrides what it wants.
class DefaultMandatoryUpdateCustomizationLayer : public MandatoryUpdateCustomizationLayerProtocol {
public:
    /// A new screen, full screen when presented.
    virtual std::shared_ptr<MandatoryUpdateViewController> mandatoryUpdateController();
    /// The screen's button when its layout has none: themed, title centred.
    virtual std::shared_ptr<ui::Button> initContinueButton();
    /// Rounds the button into a capsule on the next main-queue turn, once it has its size.
    virtual void setUIFor(ui::Button& button);
    /// The application's store page.
    virtual void openAppstore();
};

/// A blocking full-screen page: this version must be updated. One button opens the store page;
/// nothing closes the page. Texts come from the platform configuration ("mandatory.messages."),
/// falling back to the language files; the look from the theme. The version service presents it
/// (registered as "MandatoryUpdateViewController"); other launch screens never cover it.
class MandatoryUpdateViewController : public KovaViewController, public MandatoryUpdateScreen {
public:
    static constexpr const char* kName = "MandatoryUpdateViewController";
    static constexpr ui::Size kContinueButtonSize{160, 40};

    const char* typeName() const override { return "MandatoryUpdateViewController"; }
    bool prefersStatusBarHidden() const override { return true; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    virtual void initUI();
    virtual void initContinueButton();
    virtual void initContinueButtonContraints();
    virtual void initDescriptionLabel();
    virtual void initTitleLabel();
    virtual void initImageView();
    virtual void initFakeNavigation();
    virtual void initSafeAreaView();
    virtual void initPlatformLogo();
    virtual void continueAction();

    // The page's layout; a subclass may leave parts out (each step skips a missing one).
    std::shared_ptr<ui::ImageView> platformLogo;
    std::shared_ptr<ui::View> fakeNavigationView;
    std::shared_ptr<ui::Button> continueButton;
    std::shared_ptr<ui::Label> descriptionLabel;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::View> safeAreaView;
    std::shared_ptr<ui::StackView> stackView;

protected:
    /// Builds the layout's views; called from loadView. A subclass may build fewer.
    virtual void buildLayout();
};

}  // namespace kartova
