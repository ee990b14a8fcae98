#pragma once

#include "kartova/profile/KovaStoreCardCell.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

namespace ui {
class Label;
class ScreenRegistry;
}  // namespace ui
class CheckMarkView;

/// A favourite store's card: a map of the store with its pin (or a given picture), the store's
/// name, and a check mark over the top right corner while it is the active store. A record whose
/// store the catalogue does not have keeps the placeholder picture. Main thread.
class AdditionalAddressCardFrameCell : public KovaStoreCardCell {
public:
    AdditionalAddressCardFrameCell();
    explicit AdditionalAddressCardFrameCell(const ui::Rect& frame);
    const char* typeName() const override { return "AdditionalAddressCardFrameCell"; }

    static constexpr double kSnapshotDistance = 5000;
    static constexpr ui::Size kSnapshotSize{256, 256};
    static constexpr double kThemeAnimationSeconds = 0.3;

    std::shared_ptr<ui::ImageView> snapShotImageView;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<CheckMarkView> checkMarkView;

    void setupUI() override;
    /// "isActive", "data" (a FavoriteStore), "image", "imageURL". The record it already shows
    /// only moves the check mark (without animation).
    void setupCell(const CardCellParams& params) override;
    void setActive() override;
    void setInactive() override;
    void applyAttribute(const ReusebleCellAttribute& attribute) override;

    virtual void initCardStyle();
    virtual void initThemes();
    virtual void initSnapShotImageView();
    virtual void initCheckMarkView();
    virtual void initNameLabel();
    virtual void fillWithData(const std::string& name, std::shared_ptr<const ui::Image> image,
                              const std::optional<std::string>& imageURL);
    virtual void setImageWithURL(const std::string& url);
    virtual void setSnapShotImage();

private:
    void showMark(bool active);
};

/// A favourite-store card laid out by the "AdditionalAddressCardCell" nib: a map picture, a name
/// and a check mark that it only styles (no page registers it).
class AdditionalAddressCardCell : public ReusebleCell {
public:
    static constexpr const char* nibName = "AdditionalAddressCardCell";
    explicit AdditionalAddressCardCell(FromNib nib) : ReusebleCell(nib) {}
    const char* typeName() const override { return "AdditionalAddressCardCell"; }
    static void registerNib(ui::ScreenRegistry& registry);

    std::shared_ptr<ui::ImageView> mapSnapshotImageVIew;
    std::shared_ptr<ui::Label> addressNameLabel;
    std::shared_ptr<CheckMarkView> checkMarkView;
    ui::Float padding = 8;

    void awakeFromNib() override;
    void layoutSubviews() override;
    void applyAttribute(const ReusebleCellAttribute& attribute) override;

private:
    void style();
};

}  // namespace kartova
