#pragma once

#include "kartova/elements/reusable/ReusebleCell.hpp"
#include "kartova/profile/ProfileCardCells.hpp"
#include "kartova/user/UserAddress.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace kartova {

class TopAlignedLabel;

enum class AddressCardState { active, inactive, noDelivery };

/// The owner of address cards (the addresses page).
class AddressCardDelegate {
public:
    virtual ~AddressCardDelegate() = default;
    /// The card's active or no-delivery state changed.
    virtual void addressCardDidChangeState() {}
};

/// Base of the address cards of the profile's carousels: the address, the picking mode, the
/// padding per device, the rounded background and the error overlay that the addresses page
/// shows when an address could not be made active (it hides itself after 5 s). Main thread.
class KovaAddressCardCell : public ReusebleCell {
public:
    /// Runs this class's `setupUI()`; subclasses run theirs at the end of their own constructor
    /// (a base constructor cannot reach a subclass's set-up). The nib form sets nothing up.
    KovaAddressCardCell();
    explicit KovaAddressCardCell(const ui::Rect& frame);
    explicit KovaAddressCardCell(FromNib);
    ~KovaAddressCardCell() override;
    const char* typeName() const override { return "KovaAddressCardCell"; }

    static constexpr double kErrorVisibleSeconds = 5;
    static constexpr double kErrorFadeSeconds = 0.5;

    ui::Float padding = 0;
    std::optional<UserAddress> address;
    std::shared_ptr<ui::View> errorView;
    std::shared_ptr<ui::View> roundedView;
    bool isSelectedMode = false;
    bool checkMarkWithAnimation = true;
    /// Not owned.
    AddressCardDelegate* delegate = nullptr;
    /// The pending automatic removal of the overlay; called with true it is cancelled.
    std::function<void(bool)> errorAnimationDelay;

    virtual void setupUI();
    /// Reads "isSelectedMode" (picking mode unless it is a Boolean false), then `setupUI()`.
    virtual void setupCell(const CardCellParams& params, bool forceUpdate);
    /// Concrete cards work out their state from their address.
    virtual void updateStateAccordingAddressData(bool /*animated*/) {}
    virtual void setupRoundedView();
    virtual void setupErrorView();
    virtual void setupErrorLabel();
    void showErrorView();
    void removeErrorView();

    void applyAttribute(const ReusebleCellAttribute& attribute) override;
};

}  // namespace kartova
