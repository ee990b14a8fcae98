#pragma once

#include "foundation/NotificationCenter.hpp"
#include "kartova/checkout/CheckoutEnums.hpp"
#include "ui/core/AttributedString.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

class DotsIndicatorView;
class DefaultCheckoutDataModel;

enum class DefaultPurchaseBottomPanelStates { normal, error, popup, loading, loadingDatabase, filled };

const char* toString(DefaultPurchaseBottomPanelStates state);

/// The coloured strip at the foot of the checkout: one centred line of text or the three-dot
/// indicator, its colour telling whether the order can be placed. It renders the state it is
/// told; taps belong to the container the screen puts it in. Main queue only.
class DefaultPurchaseBottomPanel : public ui::View {
public:
    /// The texts of the states that the checkout screen's layer builds (popup instruction,
    /// error line); empty when not given.
    struct TextSource {
        std::function<std::shared_ptr<DefaultCheckoutDataModel>()> checkout;
        std::function<std::string()> popupText;
        /// Asked with the text the bar shows now (none while it shows nothing), so that the
        /// error line can alternate between its texts on each ask.
        std::function<ui::AttributedString(const std::optional<ui::AttributedString>& currentText)> errorText;
    };

    DefaultPurchaseBottomPanel();
    ~DefaultPurchaseBottomPanel() override;
    const char* typeName() const override { return "DefaultPurchaseBottomPanel"; }

    /// The bar built and set up, as the nib would give it.
    static std::shared_ptr<DefaultPurchaseBottomPanel> initFromNib();
    void awakeFromNib() override;
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> label;
    std::shared_ptr<DotsIndicatorView> loadingIndicator;
    /// Distance of the content from the bar's bottom edge (clear of the home indicator).
    ui::Float bottomConstraint = 0;
    std::optional<DefaultPurchaseBottomPanelStates> lastState;
    TextSource texts;

    /// Renders `state`; a repeat of the last state changes nothing.
    void setState(DefaultPurchaseBottomPanelStates state);
    /// Renders the last state again (normal when none was set), for the maintenance switch.
    void maintenanceModeChanged();

private:
    void render(DefaultPurchaseBottomPanelStates state);
    void showLoading(double delay, std::function<void()> completion = nullptr);
    void hideLoading(double delay, std::function<void()> completion = nullptr);
    void alternateLoadingDatabase();
    std::string normalText() const;
    foundation::NotificationObserver maintenanceObserver_;
    std::shared_ptr<ui::View> separator_ = ui::View::make<ui::View>();
    std::uint64_t fadeGeneration_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
