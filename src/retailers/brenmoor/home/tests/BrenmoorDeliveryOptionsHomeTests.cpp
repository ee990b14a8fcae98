// The delivery options cell on the Brenmoor home page, as the home screen hands it out: the
// section's cell loads the active address's slots from the demo backend once, whatever the page
// does with its sections afterwards.
#include "BrenmoorHomeTest.hpp"

#include "demobackend/TestBackend.hpp"
#include "kartova/backend/KovaError.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/elements/base/DotsIndicatorView.hpp"
#include "kartova/home/HomePageController.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "retailers/brenmoor/home/BrenmoorDeliveryOptionsCell.hpp"
#include "retailers/brenmoor/home/BrenmoorDeliveryOptionsInnerCell.hpp"
#include "reactive/SignalProducer.hpp"
#include "security/Keychain.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

namespace kartova::test {
namespace {

constexpr const char* kTimeSlotsSection = R"({"id": "10", "sectionType": "time_slots", "sectionData": {"strip_id": 10}})";
constexpr const char* kActiveAddressSlots = "/api/order/delivery/address/31";

class BrenmoorDeliveryOptionsHomeTest : public BrenmoorHomeTest {
protected:
    void SetUp() override {
        BrenmoorHomeTest::SetUp();
        Constants::setURL_API(backend->apiURL());
        const auto account = *backend->state().createUser("noa@example.com", "pw-1");
        Manager::getKeychain().set(backend->state().issueToken(account), "userToken");
        storeShopper(false);
        storeActiveAddress(true);
    }

    std::size_t slotRequests() { return backend->requests(kActiveAddressSlots).size(); }

    demo::TestBackend backend;
};

TEST_F(BrenmoorDeliveryOptionsHomeTest, TheTimeSlotsSectionLoadsTheActiveAddresssSlotsOnce) {
    auto home = showHome(kTimeSlotsSection);
    auto& cell = cellOf<BrenmoorDeliveryOptionsCell>(*home, 0);
    EXPECT_EQ(cell.frame().height(), HomePageController::sectionHeight(SectionTypes::timeSlots, cell.frame().width()));
    ASSERT_TRUE(runUntil([&] {
        advance(0.05);
        return cell.dataIsFetched;
    }));
    settle();
    EXPECT_EQ(slotRequests(), 1u);
    EXPECT_EQ(cell.errorContainerView->alpha(), 0);
    auto* first = static_cast<BrenmoorDeliveryOptionsInnerCell*>(cell.deliveryCollectionView->cellForItem({0, 0}));
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->dotsIndicatorView->isAnimating());
    EXPECT_EQ(first->deliveryTimeLabel->text(), "08:00\u00A0-\u2060\u00A010:00");

    // The page configures the section's cell again each time it hands it out: nothing is asked.
    home->collectionView->reloadData();
    home->collectionView->layoutIfNeeded();
    settle();
    EXPECT_EQ(&cellOf<BrenmoorDeliveryOptionsCell>(*home, 0), &cell);
    EXPECT_EQ(slotRequests(), 1u);

    // Loaded again, the strip waits with its dots, and no slot of the first load shows under them.
    cell.observeLoad(rx::SignalProducer<rx::Unit, KovaError>::never());
    cell.deliveryCollectionView->reloadData();
    cell.deliveryCollectionView->layoutIfNeeded();
    auto* waiting = static_cast<BrenmoorDeliveryOptionsInnerCell*>(cell.deliveryCollectionView->cellForItem({0, 0}));
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(waiting->dotsIndicatorView->isAnimating());
    for (const auto* label : {waiting->dayOfWeekLabel.get(), waiting->deliveryTimeLabel.get(), waiting->dayLabel.get(),
                              waiting->monthLabel.get()}) {
        EXPECT_EQ(label->text(), "");
    }
}

}  // namespace
}  // namespace kartova::test
