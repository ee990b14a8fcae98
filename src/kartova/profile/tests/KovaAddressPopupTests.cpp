// The base of the address popup: the map point read from the stored location text, the form
// filled from the model, and the model handed out only after a check that accepted it.
#include "kartova/address/KovaAddressPopup.hpp"

#include "kartova/address/DefaultAddressPopup.hpp"
#include "kartova/address/KovaAddressPopupViewModel.hpp"
#include "kartova/address/MaterialDesignTextField.hpp"
#include "support/KartovaTest.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

/// A popup whose check answers what the test says.
class ScriptedAddressPopup : public KovaAddressPopup {
public:
    bool valid = true;
    bool alreadyAccepted = true;
    int checks = 0;
    bool errorsShown = false;
    void validate(bool showErrors, std::function<void(bool, bool)> completion) override {
        ++checks;
        errorsShown = showErrors;
        completion(valid, alreadyAccepted);
    }
};

std::shared_ptr<KovaAddressPopupViewModel> model() {
    auto made = std::make_shared<KovaAddressPopupViewModel>(std::nullopt, false);
    made->name = "Home";
    made->city = "Tel Aviv";
    made->street = "Dizengoff";
    made->house = "50";
    made->apartment = "12";
    made->floor = "3";
    made->zip = "6433201";
    return made;
}

class KovaAddressPopupTest : public test::KartovaTest {};

TEST_F(KovaAddressPopupTest, TheLocationTextGivesLatitudeThenLongitudeOrNothing) {
    auto popup = ui::View::make<ScriptedAddressPopup>();
    EXPECT_FALSE(popup->prepareCoordinates()) << "no model";
    popup->addressViewModel = model();
    EXPECT_FALSE(popup->prepareCoordinates()) << "no location text";
    const std::pair<const char*, std::optional<maps::LocationCoordinate2D>> cases[] = {
        {"POINT(10.5 20.25)", maps::LocationCoordinate2D{10.5, 20.25}},
        {"POINT(32.0853 34.7818)", maps::LocationCoordinate2D{32.0853, 34.7818}},
        {"POINT(-33.8688 151.2093)", maps::LocationCoordinate2D{-33.8688, 151.2093}},
        {"", std::nullopt},
        {"POINT()", std::nullopt},
        {"POINT(10.5)", std::nullopt},
        {"POINT(10.5 20.25 7)", std::nullopt},
        {"POINT(10.5  20.25)", std::nullopt},
        {"POINT(north east)", std::nullopt},
        {"10.5 20.25", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        popup->addressViewModel->location = text;
        const auto point = popup->prepareCoordinates();
        ASSERT_EQ(point.has_value(), expected.has_value());
        if (!point) continue;
        EXPECT_EQ(point->latitude, expected->latitude);
        EXPECT_EQ(point->longitude, expected->longitude);
    }
}

TEST_F(KovaAddressPopupTest, TheFormIsFilledFromTheModelAndAnAbsentValueClearsItsField) {
    auto popup = ui::View::make<ScriptedAddressPopup>();
    popup->addressViewModel = model();
    popup->addressViewModel->floor.reset();
    auto form = ui::View::make<DefaultAddressPopup>();
    form->floor->setText("7");
    form->apartment->setText("old");
    popup->prepareBasicAddressPopup(form.get());
    EXPECT_EQ(form->name->text(), "Home");
    EXPECT_EQ(form->city->text(), "Tel Aviv");
    EXPECT_EQ(form->street->text(), "Dizengoff");
    EXPECT_EQ(form->house->text(), "50");
    EXPECT_EQ(form->apartment->text(), "12");
    EXPECT_EQ(form->floor->text(), "") << "no floor in the model";
    EXPECT_EQ(form->zipCode->text(), "6433201");

    popup->prepareBasicAddressPopup(nullptr);  // no form: nothing to fill
    // A form filled from its own model.
    form->addressViewModel = popup->addressViewModel;
    form->addressViewModel->city = "Haifa";
    form->prepareBasicAddressPopup(form.get());
    EXPECT_EQ(form->city->text(), "Haifa");
}

TEST_F(KovaAddressPopupTest, TheModelIsHandedOutOnlyWhenTheCheckAcceptedIt) {
    struct Case {
        bool valid;
        bool alreadyAccepted;
        bool handedOut;
    };
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.valid << " " << c.alreadyAccepted);
        auto popup = ui::View::make<ScriptedAddressPopup>();
        popup->addressViewModel = model();
        popup->valid = c.valid;
        popup->alreadyAccepted = c.alreadyAccepted;
        int answers = 0;
        std::shared_ptr<KovaAddressPopupViewModel> received;
        popup->getAddressData([&](std::shared_ptr<KovaAddressPopupViewModel> handed) {
            ++answers;
            received = std::move(handed);
        });
        EXPECT_EQ(popup->checks, 1);
        EXPECT_TRUE(popup->errorsShown);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(received, c.handedOut ? popup->addressViewModel : nullptr);
    }
}

}  // namespace
}  // namespace kartova
