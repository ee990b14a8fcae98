#include "retailers/brenmoor/order/BrenmoorOrderScreens.hpp"

#include "kartova/elements/reusable/ReusebleScrollView.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/orders/OrderViewController.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "retailers/brenmoor/order/BrenmoorOrderCustomizationLayer.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

#include <optional>
#include <string>

namespace kartova {

namespace {

/// The home page's recent orders band (the section is as tall as the page is wide, less its
/// title), with a carousel on the variant's order layer centred on the first order of `status`.
class BrenmoorOrderCardsSample : public ui::ViewController {
public:
    BrenmoorOrderCardsSample(const char* name, std::optional<std::string> status) : name_(name), status_(std::move(status)) {}
    const char* typeName() const override { return name_; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::rgb255(244, 246, 245));
        const auto width = view().bounds().width();
        band = ui::View::make<ui::View>(ui::Rect{0, 120, width, width - 40});
        ThemeBindings::setT_backgroundColor(*band, std::string(keys::theme::HomePage::OrderHistoryCell::backgroundColor));
        view().addSubview(band);
        carousel = std::make_shared<OrderViewController>();
        carousel->customizationLayer = std::make_shared<BrenmoorOrderCustomizationLayer>();
        addChild(carousel);
        carousel->view().setFrame(band->bounds());
        band->addSubview(carousel->viewPtr());
        carousel->didMoveToParent(this);
    }

    void viewDidAppear(bool animated) override {
        ui::ViewController::viewDidAppear(animated);
        if (!status_ || !carousel->orderList) return;
        const auto& orders = *carousel->orderList;
        for (std::size_t i = 0; i < orders.count(); ++i) {
            if (orders[i].orderStatusName() != status_) continue;
            // Laid out anew where it lands, as after the shopper's swipes: a jump alone moves
            // only the cards around the target, still placed after the first card drawn large.
            carousel->scalledCollection->collectionView->scrollToIndex(static_cast<int>(i), false, true, false);
            return;
        }
    }

    std::shared_ptr<ui::View> band;
    std::shared_ptr<OrderViewController> carousel;

private:
    const char* name_;
    std::optional<std::string> status_;
};

}  // namespace

void registerBrenmoorOrderScreens(ui::ScreenRegistry& registry) {
    struct Sample {
        const char* identifier;
        std::optional<std::string> status;
    };
    for (const auto& [identifier, status] : {Sample{"BrenmoorOrderCardFrameCell", "IN_DELIVERY"},
                                             Sample{"BrenmoorOrderCardFrameCell.Provided", "PROVIDED_TO_CUSTOMER"},
                                             Sample{"BrenmoorOrderCardFrameCell.Canceled", "CANCELED"}}) {
        // The layer registers its screens each time one is made: a drawing registered since
        // under the same name (the gallery's, on the profile) is kept.
        if (registry.hasScreen("Brenmoor", identifier)) continue;
        registry.registerScreen("Brenmoor", identifier, [identifier = identifier, status = status] {
            return std::make_shared<BrenmoorOrderCardsSample>(identifier, status);
        });
        // The generic carousel's sample stores the shopper's orders over its catalogue.
        registry.registerFixture("Brenmoor", identifier, [&registry](ui::ViewController&) {
            if (registry.hasScreen("Orders", "OrderViewController")) registry.instantiateWithFixture("Orders", "OrderViewController");
        });
    }
    if (registry.hasScreen("Brenmoor", "BrenmoorOrderViewEmptyFrameCell")) return;
    registry.registerScreen("Brenmoor", "BrenmoorOrderViewEmptyFrameCell", [] {
        return std::make_shared<BrenmoorOrderCardsSample>("BrenmoorOrderViewEmptyFrameCell", std::nullopt);
    });
}

}  // namespace kartova
