#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/util/Utilities.hpp"
#include "kartova/util/tests/LogCapture.hpp"

#include "support/KartovaTest.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"

namespace kartova {
namespace {

class BundledImagesTest : public test::KartovaTest {};

TEST_F(BundledImagesTest, NamedImagesComeFromTheSdkBundleAtTheirScale) {
    for (const char* name : {"blank", "UserPicturePlaceholderImage", "KartovaLogoImage", "navigationBarBackBtn",
                             "kartova_logo", "place_holder"}) {
        test::LogCapture log;
        auto image = Utilities::getImage(name);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->scale(), 2) << name;
        EXPECT_GT(image->size().width, 0) << name;
        EXPECT_TRUE(log.lines().empty()) << name;
    }
    // The logo is drawn on an opaque brand square inside rounded corners.
    auto logo = Utilities::getImage("KartovaLogoImage");
    EXPECT_EQ(logo->pixel(0, 0).alpha, 0);
    EXPECT_EQ(logo->pixel(logo->pixelWidth() / 2, 5).alpha, 1);
}

// The bundle's back arrow and row arrow turn right to left; its logo and vertical arrow do not.
TEST_F(BundledImagesTest, DirectionalPicturesComeMarkedToTurn) {
    for (const auto& [name, turns] : {std::pair{"navigationBarBackBtn", true}, {"Brenmoor_Arrow_Left_Mini", true},
                                      {"MultishelfArrowVertical", false}, {"KartovaLogoImage", false}}) {
        const auto image = Utilities::getImage(name);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->flipsForRightToLeftLayoutDirection(), turns) << name;
    }
}

TEST_F(BundledImagesTest, AMissingNameIsAbsentWithItsLogLine) {
    for (const char* name : {"NoSuchImage", "", "blank@2x", "blank.png", "Blank"}) {
        test::LogCapture log;
        EXPECT_EQ(Utilities::getImage(name), nullptr) << name;
        ASSERT_EQ(log.lines().size(), 1u) << name;
        EXPECT_NE(log.lines().front().find(std::string("Get image with error: can\\'t find image with name: ") + name),
                  std::string::npos)
            << log.lines().front();
    }
}

TEST_F(BundledImagesTest, PlaceholdersAreLoadedOnceAndKept) {
    auto promo = Utilities::getPlacegolderPromoImage();
    ASSERT_NE(promo, nullptr);
    EXPECT_EQ(Utilities::getPlacegolderPromoImage(), promo);
    EXPECT_TRUE(promo->isOpaque());

    auto logo = Utilities::placeholderKartovaLogoImage();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(Utilities::placeholderKartovaLogoImage(), logo);
    EXPECT_NE(logo, promo);
}

// A retailer shelf layer with a picture for one gender only.
class MaleOnlyShelf : public ShelfCustomizationLayerProtocol {
public:
    std::shared_ptr<const ui::Image> placeholderForUserPic(const std::optional<std::string>& gender) const override {
        if (gender == "male") return male;
        return nullptr;
    }
    std::shared_ptr<const ui::Image> male = ui::Image::filled({4, 4}, ui::Color::rgba(0, 0, 1));
};

class RetailerLayer : public DefaultCustomizationLayer {
public:
    explicit RetailerLayer(std::shared_ptr<ShelfCustomizationLayerProtocol> shelf) {
        shelfCustomizationLayer_ = std::move(shelf);
    }
};

TEST_F(BundledImagesTest, UserPicturePlaceholderPrefersTheShelfLayersPicture) {
    const auto generic = Utilities::getImage("UserPicturePlaceholderImage");
    ASSERT_NE(generic, nullptr);
    const auto sameAsGeneric = [&](const Utilities::ImagePtr& image) {
        return image && image->pixels() == generic->pixels() && image->pixelWidth() == generic->pixelWidth();
    };
    // No layer (a default one is made, whose shelf layer gives the bundled picture for a gender
    // it has no picture of), and no gender: the bundled picture.
    CustomizationLayer::set(nullptr);
    EXPECT_TRUE(sameAsGeneric(Utilities::getPlaceholderForUserPic("other")));
    CustomizationLayer::set(std::make_shared<DefaultCustomizationLayer>());
    EXPECT_TRUE(sameAsGeneric(Utilities::getPlaceholderForUserPic(std::nullopt)));

    auto shelf = std::make_shared<MaleOnlyShelf>();
    CustomizationLayer::set(std::make_shared<RetailerLayer>(shelf));
    EXPECT_EQ(Utilities::getPlaceholderForUserPic("male"), shelf->male);
    EXPECT_TRUE(sameAsGeneric(Utilities::getPlaceholderForUserPic("female")));
    EXPECT_TRUE(sameAsGeneric(Utilities::getPlaceholderForUserPic(std::nullopt)));
}

}  // namespace
}  // namespace kartova
