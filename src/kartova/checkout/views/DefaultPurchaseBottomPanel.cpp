#include "kartova/checkout/views/DefaultPurchaseBottomPanel.hpp"

#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/ServerErrorCode.hpp"
#include "kartova/elements/base/DotsIndicatorView.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

namespace kartova {


namespace {

constexpr double bottomPanelFade = 0.2;
constexpr double bottomPanelAlternation = 3;

bool bottomPanelMaintenanceOn() {
    return Manager::defaultsGetBool(Platform::Data::Maintenance::enabled, DataStorageIdentificators::platform, false);
}

}  // namespace

const char* toString(DefaultPurchaseBottomPanelStates state) {
    using S = DefaultPurchaseBottomPanelStates;
    switch (state) {
        case S::normal: return "normal";
        case S::error: return "error";
        case S::popup: return "popup";
        case S::loading: return "loading";
        case S::loadingDatabase: return "loadingDatabase";
        case S::filled: return "filled";
    }
    return "";
}

DefaultPurchaseBottomPanel::DefaultPurchaseBottomPanel()
    : label(ui::View::make<ui::Label>()), loadingIndicator(ui::View::make<DotsIndicatorView>()) {
    addSubview(label);
    addSubview(loadingIndicator);
    addSubview(separator_);
    separator_->setBackgroundColor(ui::Color::lightGray().withAlpha(0.5));
    KARTOVA_OUTLET(label);
    KARTOVA_OUTLET(loadingIndicator);
}

DefaultPurchaseBottomPanel::~DefaultPurchaseBottomPanel() { *alive_ = false; }

std::shared_ptr<DefaultPurchaseBottomPanel> DefaultPurchaseBottomPanel::initFromNib() {
    auto panel = ui::View::make<DefaultPurchaseBottomPanel>();
    panel->awakeFromNib();
    return panel;
}

void DefaultPurchaseBottomPanel::awakeFromNib() {
    ui::View::awakeFromNib();
    ThemeBindings::set_font(*label, PurchaseTheme::BottomView::topLabelTextFont);
    ThemeBindings::set_textColor(*label, PurchaseTheme::BottomView::topLabelTextColor);
    label->setTextAlignment(ui::TextAlignment::center);
    label->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    label->setNumberOfLines(0);
    loadingIndicator->setAlpha(0);
    bottomConstraint = Utilities::checkIphoneX() ? 20 : 0;
    ui::setAccessibilityIdentifiers(*this);
    std::weak_ptr<bool> alive = alive_;
    maintenanceObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        std::string(::kartova::maintenanceModeChanged), [this, alive](const foundation::Notification&) {
            if (alive.lock()) maintenanceModeChanged();
        });
}

void DefaultPurchaseBottomPanel::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    const ui::Rect content{10, 0, size.width - 20, size.height - bottomConstraint};
    label->setFrame(content);
    separator_->setFrame({0, 0, size.width, 1});
    const ui::Float side = std::min<ui::Float>(content.size.height, 60);
    loadingIndicator->setFrame({(size.width - side * 2) / 2, (content.size.height - side) / 2, side * 2, side});
}

std::string DefaultPurchaseBottomPanel::normalText() const {
    const auto checkout = texts.checkout ? texts.checkout() : nullptr;
    return checkout ? checkout->textBottomBarNormalState() : std::string();
}

void DefaultPurchaseBottomPanel::setState(DefaultPurchaseBottomPanelStates state) {
    if (lastState && *lastState == state) return;
    lastState = state;
    render(state);
}

void DefaultPurchaseBottomPanel::maintenanceModeChanged() {
    render(lastState.value_or(DefaultPurchaseBottomPanelStates::normal));
}

void DefaultPurchaseBottomPanel::render(DefaultPurchaseBottomPanelStates state) {
    using S = DefaultPurchaseBottomPanelStates;
    using Keys = PurchaseTheme::BottomView;
    if (bottomPanelMaintenanceOn()) {
        ThemeBindings::setT_backgroundColor(*this, Keys::disabledBackgroundColor);
        hideLoading(0);
        ThemeBindings::set_text(*label, PurchaseLocalized::BottomPanel::maintenanceMode);
        return;
    }
    // A plain text replaces a bound one: the binding must not write it back on a theme change.
    ThemeBindings::set_text(*label, std::nullopt);
    switch (state) {
        case S::normal:
        case S::filled:
            ThemeBindings::setT_backgroundColor(*this, state == S::normal ? Keys::backgroundColorForNormalState
                                                           : Keys::backgroundColorForFilledState);
            hideLoading(0);
            label->setText(normalText());
            break;
        case S::popup:
            ThemeBindings::setT_backgroundColor(*this, Keys::backgroundColorForPopupOpenState);
            hideLoading(0);
            label->setText(texts.popupText ? texts.popupText() : std::string());
            break;
        case S::error:
            ThemeBindings::setT_backgroundColor(*this, Keys::disabledBackgroundColor);
            hideLoading(0);
        {
            // Two lines: the first in the label's own font, the second in the smaller one the
            // text carries.
            const auto& shown = label->attributedText();
            const auto current = shown.string().empty() ? std::nullopt : std::optional<ui::AttributedString>(shown);
            label->setAttributedText(texts.errorText ? texts.errorText(current) : ui::AttributedString());
        }
            break;
        case S::loading:
            label->setText(normalText());
            showLoading(0);
            break;
        case S::loadingDatabase:
            label->setText(ResourceManager::shared().LocalizedStringBy(PurchaseLocalized::BottomPanel::loading));
            loadingIndicator->setAlpha(0);
            alternateLoadingDatabase();
            break;
    }
}

void DefaultPurchaseBottomPanel::alternateLoadingDatabase() {
    std::weak_ptr<bool> alive = alive_;
    showLoading(bottomPanelAlternation, [this, alive] {
        if (!alive.lock()) return;
        hideLoading(bottomPanelAlternation, [this, alive] {
            if (!alive.lock()) return;
            if (lastState == DefaultPurchaseBottomPanelStates::loadingDatabase) {
                alternateLoadingDatabase();
            } else {
                hideLoading(0);
            }
        });
    });
}

void DefaultPurchaseBottomPanel::showLoading(double delay, std::function<void()> completion) {
    std::weak_ptr<bool> alive = alive_;
    if (delay > 0) {
        // Waits on the main clock, so the text stays what the shopper sees until the fade.
        Utilities::delay(delay, [this, alive, completion = std::move(completion)]() mutable {
            if (alive.lock()) showLoading(0, std::move(completion));
        });
        return;
    }
    // A hide still fading must not stop the spinner this show starts.
    ++fadeGeneration_;
    auto indicator = loadingIndicator;
    auto text = label;
    indicator->startAnimating();
    ui::View::animate(
        bottomPanelFade, 0, ui::animationBeginFromCurrentState,
        [indicator, text] {
            indicator->setAlpha(1);
            text->setAlpha(0);
        },
        [alive, completion = std::move(completion)](bool) {
            if (alive.lock() && completion) completion();
        });
}

void DefaultPurchaseBottomPanel::hideLoading(double delay, std::function<void()> completion) {
    std::weak_ptr<bool> alive = alive_;
    if (delay > 0) {
        Utilities::delay(delay, [this, alive, completion = std::move(completion)]() mutable {
            if (alive.lock()) hideLoading(0, std::move(completion));
        });
        return;
    }
    const auto generation = ++fadeGeneration_;
    auto indicator = loadingIndicator;
    auto text = label;
    ui::View::animate(
        bottomPanelFade, 0, ui::animationBeginFromCurrentState,
        [indicator, text] {
            indicator->setAlpha(0);
            text->setAlpha(1);
        },
        [this, alive, generation, indicator, completion = std::move(completion)](bool) {
            if (!alive.lock()) return;
            // A show that began since keeps its dots running.
            if (generation == fadeGeneration_) indicator->stopAnimating();
            if (completion) completion();
        });
}

}  // namespace kartova
