// The edit-user popup: the user JSON in and out, its checks and age warning, the keys' path
// through the fields, the picture through the phone's photo library, and the social fill.
#include "ProfileEditTest.hpp"

#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/profile/AvatarPicking.hpp"
#include "kartova/profile/BasicEditUserPopupView.hpp"
#include "kartova/elements/base/PopUpContainerView.hpp"
#include "kartova/profile/ProfileEditScreens.hpp"
#include "kartova/media/assetpicker/MediaProvider.hpp"
#include "kartova/media/assetpicker/PPAssetManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "services/IdentitySignInClient.hpp"
#include "support/WallTime.hpp"
#include "ui/components/MaterialLikeTextField.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "media/SamplePhotoLibrary.hpp"
#include "ui/images/Image.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/ScrollView.hpp"
#include "ui/views/TableView.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace kartova::test {
namespace {

std::string text(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }

class NoQuestions : public PopUpDelegate {
public:
    void checkForChanges() override {}
};

class EditUserPopupTest : public ProfileEditTest {
protected:
    void SetUp() override {
        ProfileEditTest::SetUp();
        registerProfileEditScreens(ui::ScreenRegistry::shared());
        Manager::defaultsSave(true, "modules.not_mentioned_gender_support", DataStorageIdentificators::platform);
    }

    /// The popup filled from `user`, in a popup container over a page.
    BasicEditUserPopupView& open(const Json& user) {
        page = show(std::make_shared<ui::ViewController>());
        auto made = BasicEditUserPopupView::fromNib({{"data", user}});
        popup = std::dynamic_pointer_cast<BasicEditUserPopupView>(made);
        EXPECT_TRUE(popup);
        if (!popup) throw std::runtime_error("no edit-user popup");
        container = ui::View::make<PopUpContainerView>(nullptr, page.get(), popup);
        container->delegate = &questions;
        container->setFrame(page->view().bounds());
        page->view().addSubview(container);
        container->animateIn();
        settle();
        return *popup;
    }

    static Json dana() {
        return Json{{"firstName", " Dana "},   {"lastName", "Vries"},       {"middle_name", "de"},
                    {"email", "dana@example.com"}, {"iuNumber", "203948576"}, {"birth_date", "1935-03-05"},
                    {"gender", "FEMALE"},      {"id", 77},                  {"app_id", 1}};
    }

    PPAssetsActionController& sheet() { return shownSheet(popup->assetsPicker); }

    NoQuestions questions;
    std::shared_ptr<ui::ViewController> page;
    std::shared_ptr<BasicEditUserPopupView> popup;
    std::shared_ptr<PopUpContainerView> container;
};

TEST_F(EditUserPopupTest, TheUserJsonComesBackWithItsCenturyItsOwnMembersAndTheFixedOnes) {
    Manager::defaultsSave("+31 6 1234 5678", "PhoneNumberFormatted", DataStorageIdentificators::staticData);
    Manager::defaultsSave("31", "PhoneCountryCode", DataStorageIdentificators::staticData);
    auto& form = open(dana());
    EXPECT_EQ(form.firstName->text(), " Dana ") << "the field keeps what it was given";
    EXPECT_EQ(form.birthDate->text(), "05.03.1935");
    EXPECT_EQ(form.selectedGender(), GenderType::female);
    EXPECT_TRUE(form.passportID->isHidden());

    // Unchanged and confirmed: 1935 stays 1935, names lose their blanks, the id stays.
    bool valid = false;
    form.validate([&](bool ok) { valid = ok; });
    ASSERT_TRUE(valid);
    const auto& out = form.userDataJson();
    EXPECT_EQ(out["birth_date"], "1935-03-05");
    EXPECT_EQ(out["firstName"], "Dana");
    EXPECT_EQ(out["middle_name"], "de");
    EXPECT_EQ(out["iuNumber"], "203948576");
    EXPECT_EQ(out["gender"], "FEMALE");
    EXPECT_EQ(out["id"], 77);
    EXPECT_EQ(out["app_id"], 1) << "no platform id known: left as it was";
    EXPECT_EQ(out["is_active"], true);
    EXPECT_EQ(out["permission"], 1);
    EXPECT_EQ(out["mobile_phone"], "+31 6 1234 5678");
    EXPECT_EQ(out["mobile_phone_prefix"], "31");

    // The genders as they are read and written; an empty birth date is written as "".
    struct Case {
        Json in;
        std::optional<GenderType> shown;
        Json written;
    };
    for (const auto& c : {Case{"MALE", GenderType::male, "MALE"}, Case{"male", std::nullopt, nullptr},
                          Case{"UNKNOWN", std::nullopt, nullptr}, Case{nullptr, std::nullopt, nullptr}}) {
        auto user = dana();
        user["gender"] = c.in;
        user["birth_date"] = "";
        form.setDataToUI(user);
        EXPECT_EQ(form.selectedGender(), c.shown) << c.in.dump();
        EXPECT_TRUE(form.notMentionedGender->isSelected() == !c.shown.has_value()) << c.in.dump();
        const auto written = form.createJSONFromPopUPFields();
        EXPECT_EQ(written["gender"], c.written) << c.in.dump();
        EXPECT_EQ(written["birth_date"], "");
    }
    // A known platform writes its application id.
    ExtractedLogic::setPlatformID(PlatformId::brenmoor);
    EXPECT_EQ(form.createJSONFromPopUPFields()["app_id"], 10042);
}

TEST_F(EditUserPopupTest, EveryRequiredFieldSaysWhatIsMissingAndTheAddressMustLookLikeOne) {
    auto& form = open(Json::object());
    EXPECT_FALSE(form.validate(true));
    for (auto* field : {form.firstName.get(), form.lastName.get(), form.birthDate.get()}) {
        EXPECT_TRUE(field->isShowingError());
        EXPECT_EQ(field->errorLabel().text(), text("UserEditPopup.EmptyErrorText"));
    }
    EXPECT_EQ(form.emailAddress->errorLabel().text(), text("UserEditPopup.EmailValidationError"));

    auto user = dana();
    user["firstName"] = "   ";
    form.setDataToUI(user);
    EXPECT_FALSE(form.validate(false)) << "a name of blanks is no name";

    struct Case {
        const char* email;
        bool valid;
    };
    for (const auto& c : {Case{"dana@example.nl", true}, Case{"DANA@EXAMPLE.INFO", true}, Case{"dana@example.c", false},
                          Case{"dana@example.museum", false}, Case{"dana.example.nl", false},
                          Case{"dana@example.nl ", true}}) {
        auto withEmail = dana();
        withEmail["email"] = c.email;
        form.setDataToUI(withEmail);
        EXPECT_EQ(form.validate(false), c.valid) << c.email;
    }
    // 100,000 pasted characters are checked, not a stack overflow.
    const std::string pasted(100000, 'd');
    for (const auto& c : {Case{"@example.nl", true}, Case{"@example", false}}) {
        auto withEmail = dana();
        withEmail["email"] = pasted + c.email;
        form.setDataToUI(withEmail);
        EXPECT_EQ(form.validate(false), c.valid) << c.email;
    }
}

TEST_F(EditUserPopupTest, TheAgeWarningShowsUnderSixteenAndTheReturnKeySkipsWhatCannotBeEdited) {
    auto& form = open(dana());
    const foundation::Calendar calendar;
    auto today = calendar.components(foundation::Date::now());
    const auto day = [&](int yearsBack, int daysLater) {
        auto c = today;
        c.year -= yearsBack;
        c.hour = 12;
        auto date = *calendar.date(c);
        date.secondsSince1970 += daysLater * 86400.0;
        const auto d = calendar.components(date);
        return foundation::Calendar{foundation::TimeZone::utc()}.date({d.year, d.month, d.day});
    };
    form.checkBirthDate(day(16, 0));
    EXPECT_TRUE(form.ageWarningMessageLabel->isHidden()) << "sixteen today";
    form.checkBirthDate(day(16, 1));
    EXPECT_FALSE(form.ageWarningMessageLabel->isHidden()) << "sixteen tomorrow";
    form.checkBirthDate(std::nullopt);
    settle(0.5);
    EXPECT_TRUE(form.ageWarningMessageLabel->isHidden());

    // The e-mail's Return skips the hidden identity number; the birth date's closes the keyboard.
    touch().tap(*form.emailAddress);
    keyboard().pressReturn();
    EXPECT_TRUE(form.birthDate->isFirstResponder());
    keyboard().pressReturn();
    EXPECT_FALSE(form.birthDate->isFirstResponder());
}

TEST_F(EditUserPopupTest, OnTheVelmstadPlatformTheAddressCannotBeChangedAndIsSkipped) {
    ExtractedLogic::setPlatformID(PlatformId::velmstad);
    auto& form = open(dana());
    EXPECT_FALSE(form.emailAddress->isEnabled());
    touch().tap(*form.lastName);
    keyboard().pressReturn();
    EXPECT_TRUE(form.birthDate->isFirstResponder());
}

TEST_F(EditUserPopupTest, APickedPictureIsShrunkAndNoEditIsForgottenWhenThePickerCloses) {
    auto& form = open(dana());
    EXPECT_TRUE(form.isPlaceholderPic);
    EXPECT_EQ(form.getUserImage(), nullptr);
    // A field edit, then the picker opened and cancelled: the edit still counts.
    touch().tap(*form.lastName);
    keyboard().type("s");
    keyboard().dismiss();
    EXPECT_TRUE(form.wasChanged);
    touch().tap(*form.userImageView);
    settle();
    auto& picker = sheet();
    EXPECT_EQ(optionTitles(picker), std::vector{text("UserEditPopup.PickerGalleryTitle")}) << "nothing to remove";
    EXPECT_FALSE(picker.config().showVideos);
    picker.optionsController().tableView();
    touch().tap(window().bounds().center());  // the dimmed background cancels the sheet
    settle();
    EXPECT_TRUE(form.wasChanged);
    EXPECT_FALSE(form.assetsPicker);

    // The newest photo of the strip, confirmed: shown shrunk, handed over by getUserImage.
    touch().tap(*form.userImageView);
    settle();
    auto& again = sheet();
    touch().tap(*again.assetsController().collectionView().cellForItem(ui::IndexPath::forItem(1, 0)));
    settle(0.6);
    const auto chosen = again.assetsController().assets()[0]->image();
    touch().tap(*again.optionsController().tableView().cellForRow(ui::IndexPath::forRow(0, 0)));
    settle();
    // Shrunk off the main thread: shown once that work hands it back.
    ASSERT_TRUE(runUntil([&form] { return !form.isPlaceholderPic; }, 20));
    settle();
    ASSERT_TRUE(form.getUserImage());
    EXPECT_EQ(form.getUserImage()->pixelWidth(), static_cast<int>(std::lround(chosen->pixelWidth() * 0.25)));
    // A picture that cannot be encoded leaves the shown one and its state alone.
    const auto shown = form.getUserImage();
    form.setImgToImageView(std::make_shared<ui::Image>(0, 0, std::vector<std::uint8_t>{}));
    ASSERT_TRUE(dispatch::waitUntilBackgroundIdle(wallTime(20)));
    settle();
    EXPECT_EQ(form.getUserImage(), shown);

    // Now removable; removed, the placeholder follows the gender.
    form.checkCameraPermissions();
    settle();
    auto& third = sheet();
    ASSERT_EQ(optionTitles(third).size(), 2u);
    third.optionsController().options[1].handler();
    settle();
    EXPECT_TRUE(form.isPlaceholderPic);
    EXPECT_EQ(form.getUserImage(), nullptr);
    const auto showsPlaceholder = [&form] {
        const auto shown = form.userImageView->image();
        const auto placeholder = form.userImagePlaceholder();
        return shown && placeholder && shown->pixels() == placeholder->pixels();
    };
    EXPECT_TRUE(showsPlaceholder()) << "the female placeholder";
    const auto female = form.userImageView->image();
    touch().tap(*form.maleGender);
    settle();
    EXPECT_TRUE(showsPlaceholder()) << "the male placeholder";
    EXPECT_NE(form.userImageView->image()->pixels(), female->pixels());
}

// The popup shrinks a picked picture off the main thread too; the later of two picks shows, and
// the form counts as changed only once a picture shows.
TEST_F(EditUserPopupTest, APickedPictureIsShrunkOffTheMainThreadAndTheLaterPickWins) {
    auto& form = open(dana());
    ASSERT_TRUE(form.isPlaceholderPic);
    ASSERT_FALSE(form.wasChanged);
    const auto first = ui::Image::filled({400, 300}, ui::Color::redColor(), 1);
    const auto second = ui::Image::filled({200, 160}, ui::Color::blueColor(), 1);
    std::vector<int> shownWidths;
    const auto watch = mainQueue().addTurnObserver([&] {
        if (const auto shown = form.getUserImage()) shownWidths.push_back(shown->pixelWidth());
    });
    form.setImgToImageView(first);
    EXPECT_TRUE(form.isPlaceholderPic) << "not shrunk inside the pick";
    ASSERT_TRUE(dispatch::waitUntilBackgroundIdle(wallTime(20)));
    EXPECT_TRUE(form.isPlaceholderPic);
    EXPECT_FALSE(form.wasChanged);
    form.setImgToImageView(second);
    ASSERT_TRUE(dispatch::waitUntilBackgroundIdle(wallTime(20)));
    settle();
    mainQueue().removeTurnObserver(watch);
    EXPECT_FALSE(form.isPlaceholderPic);
    EXPECT_TRUE(form.wasChanged);
    ASSERT_TRUE(form.getUserImage());
    EXPECT_EQ(form.getUserImage()->pixelWidth(), 50) << "the second pick, a quarter of its size";
    EXPECT_EQ(std::count(shownWidths.begin(), shownWidths.end(), 100), 0) << "the first pick never showed";
}

// A confirmed item that gives no picture still closes the sheet; the picture and the form's
// changed mark stay as they were.
TEST_F(EditUserPopupTest, AnItemWithoutPictureClosesTheSheetAndChangesNothing) {
    auto& form = open(dana());
    touch().tap(*form.userImageView);
    settle();
    auto& picker = sheet();
    ASSERT_TRUE(picker.delegate());
    const auto shown = form.userImageView->image();
    picker.delegate()->assetsPickerDidFinishPicking(picker, MediaList{std::make_shared<AnyPPAsset<int>>(7)});
    settle();
    EXPECT_EQ(page->presentedViewController(), nullptr) << "the sheet went away";
    EXPECT_FALSE(form.assetsPicker);
    EXPECT_TRUE(form.isPlaceholderPic);
    EXPECT_FALSE(form.wasChanged);
    EXPECT_EQ(form.userImageView->image(), shown);
}

// The SDK's own pictures by gender, which the popup and the shelf's avatar fall back on when the
// theme has none: both in the bundle, of an avatar's size, and told apart.
// The gender row reads in the page's direction, its separator before the not-mentioned choice.
TEST_F(EditUserPopupTest, TheGenderRowReadsInThePagesDirection) {
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        auto& form = open(dana());
        const auto x = [](const ui::View& view) { return view.convertRectTo(view.bounds(), nullptr).midX(); };
        const double male = x(*form.maleGender), female = x(*form.femaleGender), none = x(*form.notMentionedGender);
        const double line = x(*form.delimiter);
        if (std::string(language) == "he") {
            EXPECT_GT(male, female);
            EXPECT_GT(female, line);
            EXPECT_GT(line, none);
        } else {
            EXPECT_LT(male, female);
            EXPECT_LT(female, line);
            EXPECT_LT(line, none);
        }
        container->removeFromSuperview();
    }
}

TEST_F(EditUserPopupTest, TheBundledPlaceholdersByGenderAreThereAndDiffer) {
    const auto male = Utilities::getImage("malePlaceHolder");
    const auto female = Utilities::getImage("femalePlaceHolder");
    ASSERT_TRUE(male);
    ASSERT_TRUE(female);
    EXPECT_EQ(male->size(), (ui::Size{200, 200}));
    EXPECT_EQ(female->size(), (ui::Size{200, 200}));
    EXPECT_NE(male->pixels(), female->pixels());
}

// The phone's newest photo, shrunk as a picked picture is, still has the pixels the profile's
// largest avatar (200 points, filled) needs on a three-times screen: a photo of a camera's size.
TEST_F(EditUserPopupTest, TheNewestLibraryPhotoShrunkStillFillsTheLargestAvatarSharply) {
    // A folder of this case's own: two processes running the same cases never share it.
    const auto folder = makeTempDir("avatar-sample-photos");
    std::string error;
    ASSERT_TRUE(media::writeSamplePhotoLibrary(folder, &error)) << error;
    const auto& newest = media::samplePhotoLibrary().front();
    ASSERT_FALSE(newest.video);
    const auto photo = ui::Image::fromFile(folder / newest.name);
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(photo);
    const auto shrunk = AvatarPicking::shrunkAvatar(*photo, 0.35, 0.25);
    ASSERT_TRUE(shrunk);
    constexpr int kLargestAvatarPixels = 200 * 3;
    EXPECT_GE(std::min(shrunk->pixelWidth(), shrunk->pixelHeight()), kLargestAvatarPixels)
        << shrunk->pixelWidth() << "x" << shrunk->pixelHeight();
}

TEST_F(EditUserPopupTest, TheIdentityProviderFillsItsOwnFieldsAndKeepsTheRest) {
    Manager::defaultsSave(true, "modules.social_network_login_support", DataStorageIdentificators::platform);
    auto& client = services::IdentitySignInClient::shared();
    client.setFailure({-5, "The user canceled the sign-in flow."});
    auto& form = open(dana());
    EXPECT_FALSE(form.googleSignInButton->isHidden());
    EXPECT_FALSE(form.facebookSingIn->isHidden());

    // A cancelled sign-in changes nothing.
    touch().tap(*form.googleSignInButton);
    settle();
    EXPECT_EQ(client.signInCount(), 1);
    EXPECT_FALSE(form.wasChanged);
    EXPECT_EQ(form.firstName->text(), " Dana ");

    services::IdentityProfile profile{.name = "Dana Jansen", .givenName = "Dana", .familyName = std::nullopt,
                                      .email = "dana.jansen@example.com",
                                      .imageURLTemplate = backend->baseURL() + "/id-photos/{dimension}.jpg"};
    client.setAccount({"id-1", profile});
    touch().tap(*form.googleSignInButton);
    settle();
    EXPECT_TRUE(client.shouldFetchBasicProfile);
    EXPECT_TRUE(form.wasChanged);
    EXPECT_EQ(form.firstName->text(), "Dana");
    EXPECT_EQ(form.lastName->text(), "Jansen");
    EXPECT_EQ(form.emailAddress->text(), "dana.jansen@example.com");
    const auto dimension = std::lround(ui::Screen::main().scale() * 200);
    EXPECT_EQ(form.userDataJson()["avatar"], backend->baseURL() + "/id-photos/" + std::to_string(dimension) + ".jpg");
    EXPECT_FALSE(form.isPlaceholderPic);
    // The provider's picture is asked for (here it is missing, and the placeholder stays shown).
    ASSERT_TRUE(runUntil([&] {
        for (const auto& request : backend->requests()) {
            if (request.path == "/id-photos/" + std::to_string(dimension) + ".jpg") return true;
        }
        return false;
    }));
    ASSERT_TRUE(runUntil([&] {
        settle(0.1);
        return ImageViewExtensions::currentImageURL(*form.userImageView) && !ImageViewExtensions::preloaderView(*form.userImageView);
    }, 20)) << "the failed download ends";
    settle();  // the loading view fades out
    // The rest of the shopper's data stays: identity number, birth date, gender, other members.
    EXPECT_EQ(form.birthDate->text(), "05.03.1935");
    EXPECT_EQ(form.selectedGender(), GenderType::female);
    const auto out = form.createJSONFromPopUPFields();
    EXPECT_EQ(out["iuNumber"], "203948576");
    EXPECT_EQ(out["id"], 77);
    EXPECT_EQ(out["birth_date"], "1935-03-05");
    EXPECT_EQ(out["gender"], "FEMALE");
    EXPECT_EQ(out["email"], "dana.jansen@example.com");
}

// On the compact phone the form is taller than the popup: it scrolls, and scrolled to its end the
// gender buttons stand whole inside the popup, above its buttons row, in both languages.
// On a phone with room to spare the rows stand further apart: no wide empty band is left
// between the gender row and the buttons.
TEST_F(EditUserPopupTest, OnATallPhoneTheFormSpreadsOverThePopup) {
    useDevice(ui::DeviceProfile::standard());
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        auto& form = open(dana());
        form.layoutIfNeeded();
        std::vector<ui::Rect> fields;
        for (const auto& field : form.textFields) {
            if (!field->isHidden()) fields.push_back(field->convertRectTo(field->bounds(), container.get()));
        }
        ASSERT_GE(fields.size(), 2u);
        const auto shown = form.convertRectTo(form.bounds(), container.get());
        const auto gender = form.SexStackView->convertRectTo(form.SexStackView->bounds(), container.get());
        const double betweenFields = fields[1].minY() - fields[0].maxY();
        EXPECT_GT(betweenFields, 14) << "the rows keep their spacing only";
        EXPECT_LE(shown.maxY() - gender.maxY(), betweenFields);
        EXPECT_LE(gender.maxY(), shown.maxY());
        EXPECT_LE(form.scrollView->contentSize().height, form.scrollView->bounds().height() + 0.5) << "it does not scroll";
        container->removeFromSuperview();
    }
}

TEST_F(EditUserPopupTest, OnTheCompactPhoneTheFormScrollsToItsLastField) {
    useDevice(ui::DeviceProfile::compact());
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        auto& form = open(dana());
        form.layoutIfNeeded();
        auto& scroll = *form.scrollView;
        const auto visible = scroll.bounds().height();
        ASSERT_GT(visible, 0);
        EXPECT_GT(scroll.contentSize().height, visible) << "taller than the popup: it scrolls";
        EXPECT_GE(scroll.contentSize().height, form.SexStackView->frame().maxY());
        scroll.setContentOffset({0, scroll.contentSize().height - visible});
        const auto gender = form.SexStackView->convertRectTo(form.SexStackView->bounds(), container.get());
        const auto shown = form.convertRectTo(form.bounds(), container.get());
        EXPECT_GE(gender.minY(), shown.minY());
        EXPECT_LE(gender.maxY(), shown.maxY());
        const auto row = container->buttonsStackView->convertRectTo(container->buttonsStackView->bounds(), container.get());
        EXPECT_LE(gender.maxY(), row.minY());
        container->removeFromSuperview();
    }
}

TEST_F(EditUserPopupTest, TheProfileLayerMakesThePopupFromItsNibFilledOrEmpty) {
    DefaultProfileCustomizationLayer profileLayer;
    auto filled = std::dynamic_pointer_cast<BasicEditUserPopupView>(
        profileLayer.getCustomEditUserPopupView({{"data", std::any(dana())}}));
    ASSERT_TRUE(filled);
    EXPECT_EQ(filled->lastName->text(), "Vries");
    EXPECT_EQ(filled->userDataJson()["id"], 77);
    // Without data (or with data of another kind) the popup comes unfilled, not as none.
    for (const ProfileLayerParams& params : {ProfileLayerParams{}, ProfileLayerParams{{"data", std::any(42)}}}) {
        auto empty = std::dynamic_pointer_cast<BasicEditUserPopupView>(profileLayer.getCustomEditUserPopupView(params));
        ASSERT_TRUE(empty);
        EXPECT_TRUE(empty->firstName->text().empty());
        EXPECT_EQ(empty->userDataJson(), Json::object());
        EXPECT_EQ(empty->selectedGender(), std::nullopt);
    }
}

TEST_F(EditUserPopupTest, WithoutTheSocialModuleTheSignInButtonsAreHidden) {
    Manager::defaultsSave(false, "modules.not_mentioned_gender_support", DataStorageIdentificators::platform);
    auto& form = open(dana());
    EXPECT_TRUE(form.googleSignInButton->isHidden());
    EXPECT_TRUE(form.facebookSingIn->isHidden());
    EXPECT_TRUE(form.notMentionedGender->isHidden());
    EXPECT_TRUE(form.delimiter->isHidden());
}

}  // namespace
}  // namespace kartova::test
