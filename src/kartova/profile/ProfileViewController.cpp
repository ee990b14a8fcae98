#include "kartova/profile/ProfileViewController.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/NotificationCenter.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/backend/KovaError.hpp"
#include "kartova/carts/AvatarImageService.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/extensions/LayoutExtensions.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/multishelf/MultiShelfViewController.hpp"
#include "kartova/profile/PageViewController.hpp"
#include "kartova/profile/ProfileBottomBar.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>

namespace kartova {

namespace {

constexpr const char* kScreenName = "User profile screen";
// Gaps of the header: around the avatar and between the lines.
constexpr ui::Float kHeaderMargin = 12;
constexpr ui::Float kLineGap = 4;

std::shared_ptr<ProfileCustomizationLayerProtocol> customProfileLayer() {
    const auto layer = CustomizationLayer::current();
    return layer ? layer->profileCustomizationLayer() : nullptr;
}

std::shared_ptr<ui::Label> makeHeaderLabel(const std::string& identifier) {
    auto label = ui::View::make<ui::Label>();
    label->setTextAlignment(ui::TextAlignment::center);
    label->setNumberOfLines(1);
    label->setAccessibilityIdentifier(identifier);
    return label;
}

}  // namespace

ProfileViewController::ProfileViewController() = default;

ProfileViewController::~ProfileViewController() {
    if (userInteractionDelay) userInteractionDelay(true);
    for (const auto& binding : orderBindings_) binding->dispose();
}

std::shared_ptr<ProfileViewController> ProfileViewController::sharedSelf() {
    return std::static_pointer_cast<ProfileViewController>(shared_from_this());
}

// --- Layout ------------------------------------------------------------------------------------

void ProfileViewController::loadView() {
    auto root = ui::View::make<ui::View>(ui::Screen::main().bounds());
    setView(root);

    userImageView = ui::View::make<ui::ImageView>();
    userImageView->setAccessibilityIdentifier("ProfileViewController_userImageView");
    root->addSubview(userImageView);
    userNameLabel = makeHeaderLabel("ProfileViewController_userNameLabel");
    userPhoneLabel = makeHeaderLabel("ProfileViewController_userPhoneLabel");
    userEmailLabel = makeHeaderLabel("ProfileViewController_userEmailLabel");
    for (const auto& label : {userNameLabel, userPhoneLabel, userEmailLabel}) root->addSubview(label);
    // A phone number and an address read left to right in every language.
    for (const auto& label : {userPhoneLabel, userEmailLabel}) {
        label->setSemanticContentAttribute(ui::SemanticContentAttribute::forceLeftToRight);
    }

    orderDetailsStackView = ui::View::make<ui::StackView>();
    orderDetailsStackView->setAxis(ui::LayoutConstraintAxis::vertical);
    orderDetailsStackView->setAlignment(ui::StackViewAlignment::center);
    orderDetailsStackView->setSpacing(2);
    shipmentMethodLabel = makeHeaderLabel("ProfileViewController_shipmentMethodLabel");
    orderNumberLabel = makeHeaderLabel("ProfileViewController_orderNumberLabel");
    orderStatusLabel = makeHeaderLabel("ProfileViewController_orderStatusLabel");
    for (const auto& label : {shipmentMethodLabel, orderNumberLabel, orderStatusLabel}) {
        orderDetailsStackView->addArrangedSubview(label);
    }
    orderDetailsStackView->setHidden(true);
    root->addSubview(orderDetailsStackView);

    pageView = ui::View::make<ui::View>();
    pageView->setClipsToBounds(true);
    pageView->setAccessibilityIdentifier("ProfileViewController_pageView");
    root->addSubview(pageView);
    pageControll = ui::ViewController::make<PageViewController>();
    addChild(pageControll);
    pageView->addSubview(pageControll->viewPtr());

    bottomBar = ui::View::make<ProfileBottomBar>();
    bottomBar->setAccessibilityIdentifier("ProfileViewController_bottomBar");
    root->addSubview(bottomBar);
}

void ProfileViewController::viewDidLayoutSubviews() {
    KovaProfileViewController::viewDidLayoutSubviews();
    const ui::Rect bounds = view().bounds();
    const ui::Float safeBottom = view().safeAreaInsets().bottom;
    if (bottomBar) {
        const ui::Size barSize = bottomBar->sizeThatFits({bounds.width(), 0});
        bottomBar->setFrame({0, bounds.height() - barSize.height, bounds.width(), barSize.height});
    }
    const ui::Float pageBottom = bounds.height() - safeBottom - bottomPageViewToBottomBar;
    const ui::Float pageHeight = bottomPageHeight > 0 ? bottomPageHeight : bounds.width() * 2 / 3;
    if (pageView) {
        pageView->setFrame({0, pageBottom - pageHeight, bounds.width(), pageHeight});
        if (pageControll && pageControll->isViewLoaded()) pageControll->view().setFrame(pageView->bounds());
    }
    const ui::Float top = fakeNavigationBar ? fakeNavigationBar->frame().maxY() : statusBarHeight() + kNavigationBarHeight;
    layoutHeader({0, top, bounds.width(), std::max<ui::Float>(0, pageBottom - pageHeight - top)});
    initCustomImageView();
}

void ProfileViewController::layoutHeader(const ui::Rect& area) {
    if (!userImageView || !userNameLabel || !userPhoneLabel || !userEmailLabel) return;
    const ui::Float width = area.width() - 2 * kHeaderMargin;
    const auto lineHeight = [width](const ui::Label& label) {
        return label.text().empty() ? ui::Float{0} : label.sizeThatFits({width, 0}).height;
    };
    const ui::Float name = lineHeight(*userNameLabel), phone = lineHeight(*userPhoneLabel),
                    email = lineHeight(*userEmailLabel);
    ui::Float details = 0;
    if (orderDetailsStackView && !orderDetailsStackView->isHidden()) {
        details = orderDetailsStackView->sizeThatFits({width, 0}).height + kLineGap;
    }
    const ui::Float lines = name + phone + email + 2 * kLineGap + details;
    const ui::Float avatar =
        std::max<ui::Float>(0, std::min(userImageViewLessThanHeightConstraint, area.height() - lines - 3 * kHeaderMargin));
    const ui::Float blockHeight = avatar + kHeaderMargin + lines;
    ui::Float y = area.minY() + std::max<ui::Float>(kHeaderMargin, (area.height() - blockHeight) / 2);
    userImageView->setFrame({area.midX() - avatar / 2, y, avatar, avatar});
    y += avatar + kHeaderMargin;
    for (const auto& [label, height] : {std::pair{userNameLabel, name}, std::pair{userPhoneLabel, phone},
                                        std::pair{userEmailLabel, email}}) {
        label->setFrame({area.minX() + kHeaderMargin, y, width, height});
        y += height + (height > 0 ? kLineGap : 0);
    }
    if (orderDetailsStackView) orderDetailsStackView->setFrame({area.minX() + kHeaderMargin, y, width, details});
}

// --- Life cycle --------------------------------------------------------------------------------

void ProfileViewController::viewDidLoad() {
    KovaProfileViewController::viewDidLoad();
    initCustomImageView();
    ThemeBindings::setT_backgroundColor(view(), std::string("Profile.BackgroundColor"));
    for (const auto& child : children()) {
        if (auto page = std::dynamic_pointer_cast<PageViewController>(child)) {
            pageControll = std::move(page);
            break;
        }
    }
    configureNavigationBar();
    configureView();
    configureLabels();
    loadUserData(nullptr);
    initGestures();
    setShouldRecieveMaintenanceModeNotifications(true);
    if (const auto events = KovaEventManager::current()) {
        for (const auto& delegate : events->delegates()) delegate->sendScreenName(Json{{"screenName", kScreenName}});
    }
}

void ProfileViewController::viewWillAppear(bool animated) {
    KovaProfileViewController::viewWillAppear(animated);
    bottomPageHeight = view().frame().size.width * 2 / 3;
    if (bottomBar) {
        bottomBar->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                                  : ui::SemanticContentAttribute::forceLeftToRight);
    }
    configureHeroTransition();
    view().setNeedsLayout();
}

void ProfileViewController::viewDidAppear(bool animated) {
    KovaProfileViewController::viewDidAppear(animated);
    // Before the tab set-up has run there is nothing to select; it selects when it is done.
    if (bottomBar && !bottomBar->profileItems().empty() && !bottomBar->selectedItem()) setTab(firstStartIndex);
    if (const auto events = KovaEventManager::current()) events->profileOpen();
    bottomPageViewToBottomBar = kTabBarItemRowHeight;
    view().setNeedsLayout();
}

void ProfileViewController::configureView() {
    std::weak_ptr<ProfileViewController> weakSelf = sharedSelf();
    dispatch::DispatchQueue::main().async([weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) return;
        self->applyThemesAndStyles();
        self->createConfiguredTabBarItems();
        if (const auto layer = customProfileLayer()) layer->cofigurateTabBarOrder();
        self->reorderTabs();
        self->updateBottomBarSetups();
    });
}

// --- Header ------------------------------------------------------------------------------------

void ProfileViewController::initCustomImageView() {
    if (!userImageView) return;
    userImageViewLessThanHeightConstraint = DeviceClass::screen() == DeviceTypes::iphone5 ? 150 : 200;
    userImageView->setClipsToBounds(true);
    userImageView->layer().setCornerRadius(userImageView->frame().size.height / 2);
    userImageView->setContentMode(ui::ContentMode::scaleAspectFill);
    userImageView->setUserInteractionEnabled(true);
    ui::setSharedElementId(*userImageView, "userImage");
}

void ProfileViewController::configureLabels() {
    const std::pair<std::shared_ptr<ui::Label>, const char*> labels[] = {
        {userNameLabel, "Profile.UserNameLabelText"},
        {userPhoneLabel, "Profile.UserNumberLabelText"},
        {userEmailLabel, "Profile.UserEmailLabelText"},
    };
    for (const auto& [label, prefix] : labels) {
        if (!label) continue;
        ThemeBindings::set_font(*label, std::string(prefix) + "Font");
        ThemeBindings::set_textColor(*label, std::string(prefix) + "Color");
        label->setUserInteractionEnabled(true);
    }
    if (ExtractedLogic::platformID() == PlatformId::halvessa) {
        setupShipmentMethodLabel();
        setupOrderNumberLabel();
        setupOrderStatusLabel();
    }
}

void ProfileViewController::loadUserData(std::shared_ptr<const ui::Image> image) {
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) return;
    const auto profile = user->profile();
    if (userNameLabel) userNameLabel->setText(user->getFullName());
    if (userPhoneLabel) {
        userPhoneLabel->setText(Manager::defaultsGetString("PhoneNumberFormatted", DataStorageIdentificators::staticData, false));
    }
    if (userEmailLabel) userEmailLabel->setText(profile ? profile->email().value_or("") : std::string());
    view().setNeedsLayout();
    if (!userImageView) return;
    if (image) {
        ImageViewExtensions::cancelImageLoad(*userImageView);
        ImageViewExtensions::animateChangeOfImages(*userImageView, image, 0.2);
        return;
    }
    if (auto current = AvatarImageService().fetchUserAvatarImage()) {
        ImageViewExtensions::cancelImageLoad(*userImageView);
        userImageView->setImage(std::move(current));
        return;
    }
    const auto gender = profile ? profile->gender() : std::nullopt;
    const auto placeholder = Utilities::getPlaceholderForUserPic(gender);
    const auto avatar = profile ? profile->avatar().value_or("") : std::string();
    // Only a web address loads; anything else is no address at all.
    if (avatar.starts_with("http://") || avatar.starts_with("https://")) {
        ImageViewExtensions::loadImage(userImageView, avatar, {.showPreloader = true, .placeholderImage = placeholder});
        return;
    }
    ImageViewExtensions::cancelImageLoad(*userImageView);
    ImageViewExtensions::animateChangeOfImages(*userImageView, placeholder, 0.2);
}

void ProfileViewController::initGestures() {
    std::weak_ptr<ProfileViewController> weakSelf = sharedSelf();
    const auto attach = [&weakSelf](const std::shared_ptr<ui::View>& view, bool withPictureDialog) {
        if (!view) return;
        std::weak_ptr<ui::View> weakView = view;
        BlockTap::attach(*view, [weakSelf, weakView, withPictureDialog](BlockTap&) {
            const auto tapped = weakView.lock();
            if (!tapped) return;
            Manager::generateFeedback(FeedbackType::medium);
            ViewAnimations::animateSize(*tapped, 0.1, 0.8, ui::animationAutoreverse,
                                        [weakSelf, withPictureDialog](bool) {
                                            if (const auto self = weakSelf.lock()) {
                                                self->openUserInformation(withPictureDialog);
                                            }
                                        });
            tapped->setTransform(ui::AffineTransform::identity());
        });
    };
    attach(userImageView, true);
    attach(userNameLabel, false);
    attach(userEmailLabel, false);
}

void ProfileViewController::closeProfile() {
    if (const auto events = KovaEventManager::current()) events->profileClose();
    if (bottomBar) bottomBar->setSelectedItem(nullptr);
    foundation::NotificationCenter::defaultCenter().post(kReturnButtonToNormalState);
    auto* navigation = navigationController();
    if (!navigation) return;
    const auto avatar = userImageView ? userImageView->image() : nullptr;
    for (const auto& screen : navigation->viewControllers()) {
        if (auto* shelf = dynamic_cast<ShelfViewController*>(screen.get())) {
            shelf->isFromProfile = true;
            shelf->updateUserAvatarAtNavBar(avatar, shelf->isFromProfile);
        } else if (auto* multiShelf = dynamic_cast<MultiShelfViewController*>(screen.get())) {
            multiShelf->isFromProfile = true;
            multiShelf->updateUserAvatarAtNavBar(avatar, multiShelf->isFromProfile);
        }
    }
    navigation->popViewController(true);
}

// --- The pages' reports ------------------------------------------------------------------------

void ProfileViewController::selectAddress(long /*index*/, const UserAddress& /*address*/) {}

void ProfileViewController::willStartLoadingAddress() {
    const auto layer = customProfileLayer();
    const auto overlay = layer ? layer->getLoadingView() : nullptr;
    if (!overlay) return;
    if (!overlay->superview()) view().addSubview(overlay);
    overlay->setFrame(view().bounds());
    overlay->setAlpha(0);
    overlay->setBackgroundColor(ui::Color::black());
    view().setUserInteractionEnabled(false);
    if (auto* navigation = navigationController()) navigation->view().setUserInteractionEnabled(false);
    ui::View::animate(0.1, 0, ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState,
                      [overlay] { overlay->setAlpha(0.4); });
}

void ProfileViewController::didEndLoadingAddress(const UserAddress* /*address*/, const std::optional<KovaError>& /*failure*/) {
    const auto layer = customProfileLayer();
    const auto overlay = layer ? layer->getLoadingView() : nullptr;
    std::weak_ptr<ProfileViewController> weakSelf = sharedSelf();
    const auto finish = [weakSelf, overlay](bool) {
        if (overlay) overlay->removeFromSuperview();
        const auto self = weakSelf.lock();
        if (!self) return;
        self->view().setUserInteractionEnabled(true);
        if (auto* navigation = self->navigationController()) navigation->view().setUserInteractionEnabled(true);
        const auto root = CustomizationLayer::current();
        if (const auto data = root ? root->data() : nullptr) data->setDidChangeStore(true);
    };
    if (!overlay) {
        finish(true);
        return;
    }
    ui::View::animate(0.25, 0, ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState,
                      [overlay] { overlay->setAlpha(0); }, finish);
}

// A card picked on the payments page is the layer's to act on.
void ProfileViewController::selected(const UserCreditCard& card) {
    if (const auto layer = DefaultProfileCustomizationLayer::active()) layer->selected(card);
}
void ProfileViewController::creditCardDidSet(const UserCreditCard& /*card*/) {}

}  // namespace kartova
