#pragma once

#include "ui/controllers/ViewController.hpp"

#include <functional>
#include <memory>

namespace kartova {

namespace ui {
class ScreenRegistry;
}

/// A page that shows one checkout bottom popup (or row) over the dimmed open checkout, docked
/// where the checkout page shows it, for previews and drawings.
class CheckoutCardPopupPage : public ui::ViewController {
public:
    using Factory = std::function<std::shared_ptr<ui::View>(CheckoutCardPopupPage& page)>;
    CheckoutCardPopupPage(const char* name, Factory factory, bool docked);
    const char* typeName() const override { return name_; }
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    std::shared_ptr<ui::View> content;

private:
    const char* name_;
    Factory factory_;
    bool docked_;
};

/// The shopper's sample addresses (the first active), favourite stores and payment cards, and
/// an open checkout delivered to the active address.
void installCheckoutCardsSample(ui::ViewController& screen);
/// The open checkout's suggestions: the first catalogue products that are for sale.
void installCheckoutSliderSample(ui::ViewController& screen);

/// The card popups' nibs, the suggestion tile's nib and their drawing pages in "Purchase".
void registerCheckoutCardScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
