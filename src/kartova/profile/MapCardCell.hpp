#pragma once

#include "kartova/elements/reusable/ReusebleCell.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

class CheckMarkView;
/// What the profile's map cards share over their base (the address card or the store card): a
/// map picture inside the padding, the place's name centred under it and a check mark over the
/// top right corner, each view named after the card's type. Main thread.
template <class Base>
class MapCardCell : public Base {
public:
    using Base::Base;

    std::shared_ptr<ui::ImageView> snapShotImageView;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<CheckMarkView> checkMarkView;

    void setupUI() override;
    void applyAttribute(const ReusebleCellAttribute& attribute) override;

    virtual void initCardStyle() = 0;
    virtual void initThemes() = 0;
    virtual void initSnapShotImageView();
    virtual void initCheckMarkView();
    virtual void initNameLabel();
    virtual void setImageWithURL(const std::string& url) = 0;
    virtual void setSnapShotImage() = 0;

protected:
    /// Radius of the picture's top corners for a picture this high.
    virtual ui::Float snapShotCornerRadius(ui::Float height) const = 0;
    /// The name, the placeholder map, then the given picture, else the one at `imageURL`, else
    /// the card's own map.
    void showNameAndPicture(const std::string& name, std::shared_ptr<const ui::Image> image,
                            const std::optional<std::string>& imageURL);
};

/// What the nib forms of the map cards share: a map picture and a name that they only style.
class MapNibCardCell : public ReusebleCell {
public:
    explicit MapNibCardCell(FromNib nib) : ReusebleCell(nib) {}

    std::shared_ptr<ui::ImageView> mapSnapshotImageVIew;
    std::shared_ptr<ui::Label> addressNameLabel;
    ui::Float padding = 8;

    void awakeFromNib() override;

protected:
    /// The nib's frame, container, picture and name.
    static void build(MapNibCardCell& cell);
    /// The card's background, the picture's fill and top corners, the name's colour and place.
    void style();
    /// The rounded card with its shadow.
    void shadeCard();
};

}  // namespace kartova
