#include "kartova/checkout/views/DefaultPurchaseSectionHeader.hpp"

#include "kartova/elements/widgets/LabelWithPoints.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <any>

namespace kartova {
namespace {

// The nib: a container filling the header with the plain title inside it.
std::shared_ptr<ui::View> buildSectionHeaderNib(std::any&) {
    auto header = ui::View::make<DefaultPurchaseSectionHeader>();
    header->setFrame({0, 0, 375, DefaultPurchaseSectionHeader::headerHeight});
    header->containerView = ui::View::make<ui::View>();
    header->standardLabel = ui::View::make<ui::Label>();
    header->addSubview(header->containerView);
    header->containerView->addSubview(header->standardLabel);
    auto& outlets = ui::outletsOf(*header);
    outlets.add(DefaultPurchaseSectionHeader::nibName, "standardLabel", header->standardLabel);
    outlets.add(DefaultPurchaseSectionHeader::nibName, "containerView", header->containerView);
    return header;
}

}  // namespace

void DefaultPurchaseSectionHeader::registerNib(ui::ScreenRegistry& registry) {
    if (!registry.hasNib(nibName)) registry.registerNib(nibName, buildSectionHeaderNib);
}

std::shared_ptr<DefaultPurchaseSectionHeader> DefaultPurchaseSectionHeader::initFromNib(ui::ScreenRegistry& registry) {
    if (!registry.hasNib(nibName)) return nullptr;
    return registry.loadNib<DefaultPurchaseSectionHeader>(nibName);
}

std::shared_ptr<DefaultPurchaseSectionHeader> DefaultPurchaseSectionHeader::initFromNib() {
    auto& registry = ui::ScreenRegistry::shared();
    registerNib(registry);
    return initFromNib(registry);
}

void DefaultPurchaseSectionHeader::awakeFromNib() {
    ui::View::awakeFromNib();
    initDotsLabel();
    if (containerView) containerView->setBackgroundColor(ui::Color::clear());
}

void DefaultPurchaseSectionHeader::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    if (containerView) containerView->setFrame({0, 0, size.width, size.height});
    if (standardLabel) {
        standardLabel->setTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
        standardLabel->setFrame({16, 8, size.width - 32, size.height - 12});
    }
    initDotsLabel();
}

void DefaultPurchaseSectionHeader::initDotsLabel() {
    if (!dotsLabel) {
        dotsLabel = LabelWithPoints::initView();
        if (!dotsLabel) return;
        addSubview(dotsLabel);
        dotsLabel->setBackgroundColor(ui::Color::clear());
    }
    dotsLabel->setFrame({0, 0, static_cast<ui::Float>(LayoutConstants::mainScreenWidth()), bounds().size.height});
}

void DefaultPurchaseSectionHeader::setText(bool withDots, const std::string& text, long count) {
    if (withDots) {
        if (standardLabel && !standardLabel->text().empty()) standardLabel->setText(std::string());
        if (dotsLabel) {
            dotsLabel->setText(text);
            dotsLabel->addPoints();
        }
        return;
    }
    if (dotsLabel) dotsLabel->clear();
    if (!standardLabel) return;
    ThemeBindings::set_textColor(*standardLabel, PurchaseTheme::sectionHeaderTextColor);
    ThemeBindings::set_font(*standardLabel, PurchaseTheme::sectionHeaderTextFont);
    standardLabel->setText(text);
    if (!StoreLinks::isFromAppStore()) {
        standardLabel->setAccessibilityElement(true);
        standardLabel->setAccessibilityIdentifier("standardLabel_" + std::to_string(count));
    }
}

}  // namespace kartova
