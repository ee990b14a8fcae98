// The address entry's small records: the map point text, the server check's answers, the model
// and the form rules of the popup.
#include "kartova/address/AddressLocationText.hpp"
#include "kartova/address/AddressValidationStatus.hpp"
#include "kartova/address/DefaultAddressPopup.hpp"
#include "kartova/address/KovaAddressPopupViewModel.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/UserAddress.hpp"
#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace kartova {
namespace {

using Keys = Platform::Modules::MandatoryFieldsSettings;

TEST(AddressLocationTextTest, APointIsWrittenLatitudeFirstAndReadsBackToTheSameDoubles) {
    for (const maps::LocationCoordinate2D point : {maps::LocationCoordinate2D{32.0853, 34.7818},
                                                   maps::LocationCoordinate2D{-33.8688197, 151.2092955},
                                                   maps::LocationCoordinate2D{0.1 + 0.2, -0.0000001},
                                                   maps::LocationCoordinate2D{90, -180}}) {
        const auto text = locationText(point);
        SCOPED_TRACE(text);
        const auto back = coordinateFromLocationText(text);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->latitude, point.latitude);
        EXPECT_EQ(back->longitude, point.longitude);
    }
    EXPECT_EQ(locationText({32.0853, 34.7818}), "POINT(32.0853 34.7818)");
    EXPECT_EQ(locationText({31, 35}), "POINT(31 35)");
    for (const char* bad : {"", "POINT()", "POINT(32.1)", "POINT(32.1,34.7)", "POINT(32.1 34.7", "point(32.1 34.7)",
                            "POINT(32.1 34.7) ", "POINT(x 34.7)", "POINT(120 34.7)", "POINT(32.1  34.7)"}) {
        EXPECT_FALSE(coordinateFromLocationText(bad)) << bad;
    }
}

TEST(AddressValidationStatusTest, TheServersDataMapsToAResultOrToNone) {
    using S = AddressValidationStatus;
    const std::vector<std::pair<const char*, std::optional<S>>> cases = {
        {R"({"status":0,"zip":"6433201"})", S::valid("6433201")},
        {R"({"status":0})", S::valid(std::nullopt)},
        {R"({"status":1,"zip":"8810101"})", S::outOfDeliveryArea("8810101")},
        {R"({"status":1})", std::nullopt},
        {R"({"status":1,"zip":5})", std::nullopt},
        {R"({"status":2,"zip":"1"})", S::notFound()},
        {R"({"status":"0","zip":"1"})", S::notFound()},
        {R"({"zip":"1"})", S::notFound()},
        {R"([])", S::notFound()},
        {R"({"status":7})", std::nullopt},
    };
    for (const auto& [data, expected] : cases) {
        SCOPED_TRACE(data);
        const auto status = S::fromServerData(Json::parse(data));
        EXPECT_EQ(status, expected);
        if (status) {
            EXPECT_EQ(S::fromJson(Json{{"status", status->toJson()}}), status) << "handed on and back";
        }
    }
}

class AddressPopupRulesTest : public test::KartovaTest {
protected:
    std::shared_ptr<DefaultAddressPopup> popupWith(std::initializer_list<std::string_view> mandatory) {
        for (const auto key : mandatory) Manager::defaultsSave(Json(true), key, DataStorageIdentificators::platform);
        auto popup = ui::View::make<DefaultAddressPopup>();
        popup->setFrame({0, 0, 375, 600});
        popup->addressViewModel = std::make_shared<KovaAddressPopupViewModel>(std::nullopt, false);
        popup->setupFieldsAndPipelines();
        return popup;
    }
};

TEST_F(AddressPopupRulesTest, TheModelReadsWhichFieldsAreRequiredAndCopiesEmptyPartsAsAbsent) {
    KovaAddressPopupViewModel bare(std::nullopt, false);
    EXPECT_EQ(bare.addressId, -1);
    EXPECT_TRUE(bare.isNewAddress());
    EXPECT_TRUE(bare.isActive);
    EXPECT_FALSE(bare.isCityIsMandatory());
    EXPECT_EQ(bare.mandatorySymbol(), "");
    EXPECT_FALSE(bare.getUpdatedUserAddress());

    auto popup = popupWith({Keys::house, Keys::floor});
    ASSERT_EQ(popup->mandatoryFields().size(), 2u);
    EXPECT_EQ(popup->mandatoryFields()[0], popup->house);
    EXPECT_EQ(popup->mandatoryFields()[1], popup->floor);

    auto& model = *popup->addressViewModel;
    model.name = "";
    model.apartment = "";
    model.floor = "3";
    model.location = "POINT(1 2)";
    UserAddress address;
    model.updateDataFor(address);
    EXPECT_EQ(address.name(), "");
    EXPECT_EQ(address.apartment(), std::nullopt);
    EXPECT_EQ(address.floor(), "3");
    model.reset();
    EXPECT_EQ(model.floor, std::nullopt);
    EXPECT_EQ(model.location, std::nullopt);
    EXPECT_EQ(model.name, "");
}

TEST_F(AddressPopupRulesTest, CityAndStreetTakeNoDigitAndTheFormNeedsItsRequiredFields) {
    auto popup = popupWith({Keys::city, Keys::street, Keys::house});
    struct Case {
        const char* city;
        const char* street;
        const char* house;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"Haifa", "Herzl", "12", true},
        {"  Haifa ", "Herzl", "12", true},  // trimmed before the rule
        {"Haifa 2", "Herzl", "12", false},
        {"Haifa", "Herzl 3", "12", false},
        {"Haifa", "Herzl", "", false},      // the house is required here
        {"Haifa", "Herzl", "   ", false},   // blanks are no text
        {"", "Herzl", "12", false},
        {"חיפה", "הרצל", "1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.city) + "|" + c.street + "|" + c.house);
        popup->city->setText(c.city);
        popup->street->setText(c.street);
        popup->house->setText(c.house);
        EXPECT_EQ(popup->validateFields(false, false), c.valid);
    }
    // 100,000 pasted characters are checked, not a stack overflow.
    const std::string pasted(100000, 'a');
    const std::string pastedWithDigit = pasted + "1";
    for (const auto& c : {Case{pasted.c_str(), "Herzl", "12", true}, Case{"Haifa", pasted.c_str(), "12", true},
                          Case{pastedWithDigit.c_str(), "Herzl", "12", false},
                          Case{"Haifa", pastedWithDigit.c_str(), "12", false}}) {
        popup->city->setText(c.city);
        popup->street->setText(c.street);
        popup->house->setText(c.house);
        EXPECT_EQ(popup->validateFields(false, false), c.valid) << std::string_view(c.city).size();
    }
    // City and street are required even where no setting says so.
    auto loose = popupWith({});
    loose->city->setText("Haifa");
    EXPECT_FALSE(loose->validateFields(false, false));
}

TEST_F(AddressPopupRulesTest, AMissingMapPointFailsOnlyWhereTheRetailerRequiresOne) {
    auto popup = popupWith({Keys::location});
    popup->city->setText("Haifa");
    popup->street->setText("Herzl");
    EXPECT_FALSE(popup->validateFields(true, false));
    popup->addressViewModel->location = "POINT(32.8 35)";
    EXPECT_TRUE(popup->validateFields(true, false));
    EXPECT_TRUE(popupWith({})->validateFields(true, false) == false) << "no city typed";
}

TEST_F(AddressPopupRulesTest, HouseAndFloorTakeDigitsAndPointsOnly) {
    auto popup = popupWith({});
    struct Case {
        std::shared_ptr<MaterialDesignTextField> field;
        const char* typed;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {popup->house, "7", true},  {popup->house, ".", true},   {popup->house, "a", false},
        {popup->house, " ", true},  {popup->house, "", true},    {popup->floor, "3", true},
        {popup->floor, "-", false}, {popup->apartment, "b", true}, {popup->city, "7", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.field->tag()) + " '" + c.typed + "'");
        popup->activeTextField = c.field;
        EXPECT_EQ(popup->shouldChangeCharacters(*c.field, {0, 0}, c.typed), c.accepted);
    }
}

TEST_F(AddressPopupRulesTest, AFieldAgainstTheSuggestionsMatchesExactly) {
    auto popup = popupWith({});
    const std::vector<std::string> streets{"Herzl", "Hagana"};
    popup->street->setText("herzl");
    EXPECT_FALSE(popup->checkIfTextFieldValid(*popup->street, streets, std::nullopt)) << "letter case counts";
    popup->street->setText("Herzl");
    EXPECT_TRUE(popup->checkIfTextFieldValid(*popup->street, streets, std::nullopt));
    EXPECT_FALSE(popup->checkIfTextFieldValid(*popup->street, std::nullopt, std::nullopt));
    popup->street->setText("");
    EXPECT_TRUE(popup->checkIfTextFieldValid(*popup->street, {}, CityIndicators{false, false}))
        << "a city without a street list takes any street";
    EXPECT_TRUE(popup->checkIfTextFieldValid(*popup->house, {}, std::nullopt)) << "only city and street are searched";
}

}  // namespace
}  // namespace kartova
