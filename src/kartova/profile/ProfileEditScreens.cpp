#include "kartova/profile/ProfileEditScreens.hpp"

#include "foundation/FileLocations.hpp"
#include "foundation/Log.hpp"
#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/keys/TextKeysPopupViewController.hpp"
#include "kartova/profile/AvatarPicking.hpp"
#include "kartova/profile/BasicEditUserPopupView.hpp"
#include "kartova/profile/ChangePasswordViewController.hpp"
#include "kartova/elements/base/PopUpContainerView.hpp"
#include "kartova/profile/PopupViewController.hpp"
#include "kartova/profile/ProfileEditViewController.hpp"
#include "kartova/profile/ProfileEditViewModel.hpp"
#include "kartova/profile/ProfileViewScreens.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "media/SamplePhotoLibrary.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/Label.hpp"

#include <filesystem>

namespace kartova {
namespace {

bool hebrew() { return Utilities::isRTL(); }

/// A portrait from the phone's sample library: the shopper's own picture.
std::shared_ptr<const ui::Image> samplePortrait() {
    static std::shared_ptr<const ui::Image> portrait;
    if (portrait) return portrait;
    const auto folder = foundation::FileLocations::documents() / "profile-sample-photos";
    std::string error;
    if (!std::filesystem::exists(folder) && !media::writeSamplePhotoLibrary(folder, &error)) {
        foundation::log(foundation::LogLevel::error, error);
        return nullptr;
    }
    for (const auto& medium : media::samplePhotoLibrary()) {
        if (medium.video || medium.height <= medium.width) continue;
        portrait = ui::Image::fromFile(folder / medium.name);
        if (portrait) break;
    }
    return portrait;
}

/// The account page's heading under the popups.
std::shared_ptr<ui::Label> pageTitle(ui::Float width) {
    auto label = ui::View::make<ui::Label>(ui::Rect{20, 56, width - 40, 30});
    label->setText(hebrew() ? "החשבון שלי" : "My account");
    label->setFont(ui::Font::boldSystem(22));
    label->setTextAlignment(hebrew() ? ui::TextAlignment::right : ui::TextAlignment::left);
    return label;
}

/// Dana's profile as the form shows it.
ProfileEditViewModel sampleModel() {
    ProfileEditViewModel model{std::nullopt};
    const bool he = hebrew();
    // The shopper the profile shows.
    model.firstName = he ? "נועה" : "Noa";
    model.lastName = he ? "לוי" : "Levi";
    model.userId = "203948576";
    model.birthdate = "05.03.1990";
    model.gender = GenderType::female;
    model.email = "noa.levi@brenmoor.co.il";
    model.phone = "+972 52-846-3172";
    // What the Brenmoor platform offers: the ID number and the birth date, no gender.
    model.optionalFields = {true, true, false};
    return model;
}

/// The profile page under the edit form, which opens the form as the profile screen does.
class ProfileEditHostScreen : public ui::ViewController {
public:
    const char* typeName() const override { return "ProfileEditHostScreen"; }
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::white());
        view().addSubview(pageTitle(view().bounds().width()));
    }
    void viewDidAppear(bool animated) override {
        ui::ViewController::viewDidAppear(animated);
        if (popup) return;
        auto form = std::make_shared<ProfileEditViewController>();
        popup = std::make_shared<PopupViewController>(form, &delegate);
        present(popup, false);
        form->setupData(sampleModel());
        // Shrunk here, so the drawn screen already shows it.
        if (const auto portrait = samplePortrait()) {
            form->showShrunkAvatar(AvatarPicking::shrunkAvatar(*portrait, form->avatarCompressionQuality,
                                                               form->avatarResizingPercentage));
        }
    }
    SamplePopupDelegate delegate;
    std::shared_ptr<PopupViewController> popup;
};

class NoChoice : public PopUpDelegate {
public:
    void checkForChanges() override {}
};

/// The page under the edit-user popup, which lays the popup over itself once it shows.
class EditUserPopupHostScreen : public ui::ViewController {
public:
    const char* typeName() const override { return "EditUserPopupHostScreen"; }
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::white());
        // The account page the popup rises over: its header band and the page title.
        const auto width = view().bounds().width();
        auto header = ui::View::make<ui::View>(ui::Rect{0, 0, width, 320});
        header->setBackgroundColor(ResourceManager::shared().UIColorBy("Root.Colors.Surface"));
        view().addSubview(header);
        view().addSubview(pageTitle(width));
    }
    void viewDidAppear(bool animated) override {
        ui::ViewController::viewDidAppear(animated);
        if (container) return;
        const bool he = hebrew();
        const Json user = {{"firstName", he ? "דנה" : "Dana"},
                           {"middle_name", he ? "" : "de"},
                           {"lastName", he ? "לוי" : "Vries"},
                           {"email", "dana.devries@brenmoor.co.il"},
                           {"iuNumber", "203948576"},
                           {"birth_date", "2012-03-05"},
                           {"gender", "FEMALE"}};
        auto popup = BasicEditUserPopupView::fromNib({{"data", user}});
        auto* basic = dynamic_cast<BasicEditUserPopupView*>(popup.get());
        if (basic) {
            if (const auto portrait = samplePortrait()) {
                basic->showShrunkPicture(
                    AvatarPicking::shrunkAvatar(*portrait, 0.35, basic->profileImageCompressionPercentage));
            }
        }
        container = ui::View::make<PopUpContainerView>(nullptr, this, popup);
        container->delegate = &noChoice;
        container->setFrame(view().bounds());
        view().addSubview(container);
        container->animateIn();
    }
    NoChoice noChoice;
    std::shared_ptr<PopUpContainerView> container;
};

/// The change-password form half filled: the current and the new password typed, the repeat
/// not matching yet.
void fillChangePassword(ui::ViewController& screen) {
    auto* form = dynamic_cast<ChangePasswordViewController*>(&screen);
    if (!form) return;
    form->view();
    const auto type = [form](MaterialDesignTextField& field, const std::string& text) {
        form->shouldChangeCharacters(field, {0, 0}, text);
        form->textFieldDidEndEditing(field, ui::TextFieldDidEndEditingReason::committed);
    };
    type(*form->oldPasswordTextField, "tulip-2019");
    type(*form->newPasswordTextField, "Harbour#Light7");
    type(*form->confirmNewPasswordTextField, "Harbour#Light");
}

}  // namespace

void registerProfileEditScreens(ui::ScreenRegistry& registry) {
    ChangePasswordViewController::registerScreens(registry);
    BasicEditUserPopupView::registerNib(registry);
}

void registerProfileEditGalleryScreens(ui::ScreenRegistry& registry) {
    registerProfileEditScreens(registry);
    registry.registerScreen("Profile", "ProfileEditViewController", [] { return std::make_shared<ProfileEditHostScreen>(); });
    registry.registerScreen("Profile", "BasicEditUserPopupView", [] { return std::make_shared<EditUserPopupHostScreen>(); });
    registry.registerFixture(ChangePasswordViewController::storyboardName, ChangePasswordViewController::identifier,
                             fillChangePassword);
}

}  // namespace kartova
