#pragma once

#include "ui/controllers/ViewController.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>

namespace kartova {

/// A page that shows one checkout bottom popup (or row) over the dimmed open checkout, docked
/// where the checkout page shows it, for previews and drawings.
class CheckoutCardPopupPage : public ui::ViewController {
public:
    using Factory = std::function<std::shared_ptr<ui::View>(CheckoutCardPopupPage& page)>;
    /// A row page (not `docked`) shows the row under its section title, `titleKey`.
    CheckoutCardPopupPage(const char* name, Factory factory, bool docked, const char* titleKey = nullptr);
    const char* typeName() const override { return name_; }
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    std::shared_ptr<ui::View> content;
    std::shared_ptr<ui::Label> titleLabel;

private:
    const char* name_;
    Factory factory_;
    bool docked_;
    const char* titleKey_;
};

/// The shopper's sample addresses (the first active), favourite stores and payment cards, and
/// an open checkout delivered to the active address.
void installCheckoutCardsSample(ui::ViewController& screen);
/// The open checkout's suggestions: the first catalogue products that are for sale.
void installCheckoutSliderSample(ui::ViewController& screen);

/// The card popups' nibs, the suggestion tile's nib and their drawing pages in "Purchase".
void registerCheckoutCardScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
