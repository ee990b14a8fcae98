#pragma once

#include "kartova/user/UserAddress.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// A small bottom card of an address: its map picture with the address's title under it, sized
/// per device class and styled as a card at every layout pass. Its two views come from the
/// "AddressCardView" nib. Main thread.
class AddressCardView : public ui::View {
public:
    static constexpr const char* nibName = "AddressCardView";
    static constexpr ui::Float kCornerRadius = 5;

    AddressCardView();
    explicit AddressCardView(const ui::Rect& frame);
    const char* typeName() const override { return "AddressCardView"; }

    /// The nib: the card with its picture and title views.
    static void registerNib(ui::ScreenRegistry& registry);
    /// A card from the nib at `frame`, filled as `updateCard` does; none when the nib is missing.
    static std::shared_ptr<AddressCardView> initAddressCardView(const ui::Rect& frame, const std::optional<UserAddress>& address,
                                                                std::shared_ptr<const ui::Image> image,
                                                                const std::optional<std::string>& imageURL);
    /// The address's name (its city when the name is empty) as the title; the picture given,
    /// else the one at `imageURL`, else the address's map.
    void updateCard(const std::optional<UserAddress>& address, std::shared_ptr<const ui::Image> image,
                    const std::optional<std::string>& imageURL);

    /// The map picture's and the whole card's height on this device, in points.
    static ui::Float mapImageHeightForDevice();
    static ui::Float cardHeightForDevice();

    std::shared_ptr<ui::ImageView> mapSnapshotImage;
    std::shared_ptr<ui::Label> addressTitleLabel;
    std::optional<UserAddress> address;

    ui::Float mapImageHeight() const { return mapImageHeight_; }
    void layoutSubviews() override;

private:
    ui::Float padding_ = 0;
    ui::Float mapImageHeight_ = 0;
};

}  // namespace kartova
