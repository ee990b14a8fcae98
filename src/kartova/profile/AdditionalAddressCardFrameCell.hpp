#pragma once

#include "kartova/profile/KovaStoreCardCell.hpp"
#include "kartova/profile/MapCardCell.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

class CheckMarkView;

extern template class MapCardCell<KovaStoreCardCell>;

/// A favourite store's card: a map of the store with its pin (or a given picture), the store's
/// name, and a check mark over the top right corner while it is the active store. A record whose
/// store the catalogue does not have keeps the placeholder picture. Main thread.
class AdditionalAddressCardFrameCell : public MapCardCell<KovaStoreCardCell> {
public:
    AdditionalAddressCardFrameCell();
    explicit AdditionalAddressCardFrameCell(const ui::Rect& frame);
    const char* typeName() const override { return "AdditionalAddressCardFrameCell"; }

    static constexpr double kSnapshotDistance = 5000;
    static constexpr ui::Size kSnapshotSize{256, 256};
    static constexpr double kThemeAnimationSeconds = 0.3;

    /// "isActive", "data" (a FavoriteStore), "image", "imageURL". The record it already shows
    /// only moves the check mark (without animation).
    void setupCell(const CardCellParams& params) override;
    void setActive() override;
    void setInactive() override;

    void initCardStyle() override;
    void initThemes() override;
    virtual void fillWithData(const std::string& name, std::shared_ptr<const ui::Image> image,
                              const std::optional<std::string>& imageURL);
    void setImageWithURL(const std::string& url) override;
    void setSnapShotImage() override;

protected:
    ui::Float snapShotCornerRadius(ui::Float height) const override;

private:
    void showMark(bool active);
};

/// A favourite-store card laid out by the "AdditionalAddressCardCell" nib: a map picture, a name
/// and a check mark that it only styles (no page registers it).
class AdditionalAddressCardCell : public MapNibCardCell {
public:
    static constexpr const char* nibName = "AdditionalAddressCardCell";
    explicit AdditionalAddressCardCell(FromNib nib) : MapNibCardCell(nib) {}
    const char* typeName() const override { return "AdditionalAddressCardCell"; }
    static void registerNib(ui::ScreenRegistry& registry);

    std::shared_ptr<CheckMarkView> checkMarkView;

    void layoutSubviews() override;
    void applyAttribute(const ReusebleCellAttribute& attribute) override;
};

}  // namespace kartova
