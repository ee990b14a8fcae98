#pragma once

#include "kartova/user/Contact.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/TableViewCell.hpp"

#include <memory>
#include <optional>

namespace kartova {

/// The picture of a contact when it has one (an avatar address first, else stored image data),
/// otherwise its initials on its own colour.
void fillContactAvatar(ui::ImageView& picture, ui::Label& initials, const Contact& contact);

/// One row of the share-basket picker: avatar, name, number, a badge for users of the platform
/// and a check mark; a chosen contact gets a ring drawn around its avatar.
class ContactTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ContactTableViewCell";
    static constexpr double ringAnimationDuration = 0.2;

    ContactTableViewCell();
    const char* typeName() const override { return "ContactTableViewCell"; }

    std::shared_ptr<ui::View> contactContainerView;
    std::shared_ptr<ui::Label> contactNameLabel;
    std::shared_ptr<ui::Label> phoneLabel;
    std::shared_ptr<ui::ImageView> contactImageView;
    std::shared_ptr<ui::ImageView> retailerImageView;
    std::shared_ptr<ui::Label> fullNameLabel;
    /// Holds the name and number; runs from the right in right-to-left languages.
    std::shared_ptr<ui::View> stackView;
    std::shared_ptr<ui::ImageView> checkmarkView;
    const std::shared_ptr<ui::ShapeLayer>& circleLayer() const { return circleLayer_; }

    void setupCell(const Contact& contact);
    void setToSelectedState();
    void setToDeselectedState();
    void animateToSelectedState();
    void animateToDeselectedState();
    void animateCircleLayerIn(double duration);
    void animateCircleLayerOut(double duration);
    void layoutSubviews() override;

private:
    void viewToCircle();
    void updateCirclePath();
    void animateCircleLayer(double duration, bool in);
    std::shared_ptr<ui::ShapeLayer> circleLayer_;
};

/// One round avatar in the strip of chosen contacts.
class ShareContactCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ShareContactCollectionViewCell";

    ShareContactCollectionViewCell();
    const char* typeName() const override { return "ShareContactCollectionViewCell"; }

    std::shared_ptr<ui::View> contactContainerView;
    std::shared_ptr<ui::Label> circleContactNameLabel;
    std::shared_ptr<ui::ImageView> contactImageView;

    void setupCell(const Contact& contact);
    void layoutSubviews() override;
};

}  // namespace kartova
