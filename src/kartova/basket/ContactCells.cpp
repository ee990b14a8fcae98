#include "kartova/basket/ContactCells.hpp"

#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/animation/MediaTimingFunction.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/Path.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/text/Label.hpp"

#include <cmath>
#include <numbers>
#include <string>

namespace kartova {

namespace {

using ContactCellKeys = ThemeManagerKeys::ShareContact;

std::string contactCellName(const Contact& contact) {
    const std::string name = contact.firstName() + " " + contact.lastName();
    if (StringExtensions::hasText(name)) return name;
    const auto chars = StringExtensions::characters(contact.phoneNumber());
    std::string tail;
    for (std::size_t i = chars.size() > 4 ? chars.size() - 4 : 0; i < chars.size(); ++i) tail += chars[i];
    return tail;
}

std::shared_ptr<ui::Label> contactCellInitialsLabel(const char* fontKey) {
    auto label = ui::View::make<ui::Label>();
    ThemeBindings::set_textColor(*label, std::string(ContactCellKeys::cellLabelWithLettersTextColor));
    ThemeBindings::set_font(*label, std::string(fontKey));
    label->setTextAlignment(ui::TextAlignment::center);
    label->setAdjustsFontSizeToFitWidth(true);
    return label;
}

}  // namespace

void fillContactAvatar(ui::ImageView& picture, ui::Label& initials, const Contact& contact) {
    ImageViewExtensions::cancelImageLoad(picture);
    picture.setImage(nullptr);
    initials.setText(contact.letters());
    // Without a picture the initials show: an empty picture view over them would be a hole.
    picture.setHidden(true);
    const auto url = contact.avatarURL();
    if (StringExtensions::isValidURL(url)) {
        picture.setHidden(false);
        ImageViewExtensions::LoadOptions options;
        options.showPreloader = true;
        options.placeholderImage = Utilities::getPlaceholderForUserPic(std::nullopt);
        ImageViewExtensions::loadImage(std::static_pointer_cast<ui::ImageView>(picture.shared_from_this()), url, options);
    } else if (const auto data = contact.image(); data && !data->empty()) {
        if (auto image = ui::Image::decode(*data)) {
            picture.setHidden(false);
            ImageViewExtensions::animateChangeOfImages(picture, image, 0.2);
        }
    }
    initials.setBackgroundColor(ui::Color::fromHex(contact.colorString()).value_or(ui::Color::clear()));
}

// ---- Row ----------------------------------------------------------------------------------------

ContactTableViewCell::ContactTableViewCell() {
    setSelectionStyle(SelectionStyle::none);
    contactContainerView = ui::View::make<ui::View>();
    contactNameLabel = contactCellInitialsLabel(ContactCellKeys::cirleLabelTextFont);
    contactImageView = ui::View::make<ui::ImageView>();
    contactImageView->setContentMode(ui::ContentMode::scaleAspectFill);
    contactContainerView->addSubview(contactNameLabel);
    contactContainerView->addSubview(contactImageView);

    stackView = ui::View::make<ui::View>();
    stackView->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                              : ui::SemanticContentAttribute::forceLeftToRight);
    fullNameLabel = ui::View::make<ui::Label>();
    ThemeBindings::set_font(*fullNameLabel, std::string(ContactCellKeys::cellLabelWithLettersTextFont));
    ThemeBindings::set_textColor(*fullNameLabel, std::string(ContactCellKeys::cellLabelTextColor));
    phoneLabel = ui::View::make<ui::Label>();
    ThemeBindings::set_textColor(*phoneLabel, std::string(ContactCellKeys::phoneLabelColor));
    ThemeBindings::set_font(*phoneLabel, std::string(ContactCellKeys::phoneLabelFont));
    const auto alignment = Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left;
    fullNameLabel->setTextAlignment(alignment);
    phoneLabel->setTextAlignment(alignment);
    stackView->addSubview(fullNameLabel);
    stackView->addSubview(phoneLabel);

    checkmarkView = ui::View::make<ui::ImageView>();
    checkmarkView->setContentMode(ui::ContentMode::scaleAspectFill);
    ThemeBindings::set_image(*checkmarkView, std::string(ContactCellKeys::checkmarkImage));
    checkmarkView->setTransform(ui::AffineTransform::scale(0, 0));

    retailerImageView = ui::View::make<ui::ImageView>();
    retailerImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    retailerImageView->setImage(ResourceManager::shared().UIImageBy(ThemeManager::retailerLogoImage, true));

    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{contactContainerView, stackView,
                                                                            retailerImageView, checkmarkView}) {
        contentView()->addSubview(view);
    }

    // The ring, drawn in the container's layer; read once from the theme.
    circleLayer_ = ui::ShapeLayer::create();
    circleLayer_->setFillColor(ui::Color::clear());
    circleLayer_->setStrokeColor(ThemeManager::UIColorBy(ContactCellKeys::selectedBorderColor, ThemeManager::listDict().get()));
    circleLayer_->setLineWidth(5);
    circleLayer_->setLineCap(ui::LineCap::round);
    circleLayer_->setStrokeEnd(0);
    contactContainerView->layer().addSublayer(circleLayer_);
}

void ContactTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    const double side = std::max(0.0, size.height - 16);
    const bool rtl = Utilities::isRTL();
    const double badge = 28;
    const double check = 22;
    const double margin = 16;
    const double avatarX = rtl ? size.width - margin - side : margin;
    contactContainerView->setFrame({avatarX, (size.height - side) / 2, side, side});
    contactNameLabel->setFrame({0, 0, side, side});
    contactImageView->setFrame({0, 0, side, side});
    const double checkX = rtl ? margin : size.width - margin - check;
    checkmarkView->setBounds({0, 0, check, check});
    checkmarkView->setCenter({checkX + check / 2, size.height / 2});
    const double badgeX = rtl ? checkX + check + 8 : checkX - 8 - badge;
    retailerImageView->setFrame({badgeX, (size.height - badge) / 2, badge, badge});
    const double textX = rtl ? badgeX + badge + 8 : avatarX + side + 12;
    const double textRight = rtl ? avatarX - 12 : badgeX - 8;
    stackView->setFrame({textX, 8, std::max(0.0, textRight - textX), size.height - 16});
    const double half = stackView->bounds().size.height / 2;
    fullNameLabel->setFrame({0, 0, stackView->bounds().size.width, half});
    phoneLabel->setFrame({0, half, stackView->bounds().size.width, half});
    viewToCircle();
}

void ContactTableViewCell::viewToCircle() {
    contactContainerView->setClipsToBounds(true);
    contactContainerView->layer().setCornerRadius(contactNameLabel->frame().size.height / 2);
    updateCirclePath();
}

void ContactTableViewCell::updateCirclePath() {
    const auto frame = contactNameLabel->frame();
    const double w = frame.size.width;
    // Clockwise from the rightmost point.
    circleLayer_->setPath(ui::Path::arc({w / 2, frame.size.height / 2}, w / 2, 0, 2 * std::numbers::pi, true));
}

void ContactTableViewCell::setupCell(const Contact& contact) {
    fillContactAvatar(*contactImageView, *contactNameLabel, contact);
    fullNameLabel->setText(contactCellName(contact));
    // A number reads left to right in every language: a left-to-right mark keeps its "+" in front.
    phoneLabel->setText(Utilities::isRTL() ? "\xE2\x80\x8E" + contact.phoneNumber() : contact.phoneNumber());
    viewToCircle();
    if (contact.selected()) {
        setToSelectedState();
    } else {
        setToDeselectedState();
    }
    retailerImageView->setAlpha(contact.isKartovaUser() ? 1 : 0);
}

void ContactTableViewCell::setToSelectedState() {
    circleLayer_->removeAnimation("animateCircle");
    checkmarkView->setHidden(false);
    circleLayer_->setHidden(false);
    checkmarkView->setTransform(ui::AffineTransform::identity());
    circleLayer_->setStrokeEnd(1);
}

void ContactTableViewCell::setToDeselectedState() {
    circleLayer_->removeAnimation("animateCircle");
    checkmarkView->setHidden(true);
    circleLayer_->setHidden(true);
    checkmarkView->setTransform(ui::AffineTransform::scale(0.01, 0.01));
    circleLayer_->setStrokeEnd(0);
}

void ContactTableViewCell::animateCircleLayer(double duration, bool in) {
    circleLayer_->setHidden(false);
    auto animation = ui::BasicAnimation::make("strokeEnd");
    animation->duration = duration;
    animation->fromValue = in ? 0.0 : 1.0;
    animation->toValue = in ? 1.0 : 0.0;
    animation->timingFunction = ui::MediaTimingFunction::linear();
    circleLayer_->setStrokeEnd(in ? 1 : 0);
    circleLayer_->addAnimation(*animation, "animateCircle");
}

void ContactTableViewCell::animateCircleLayerIn(double duration) { animateCircleLayer(duration, true); }
void ContactTableViewCell::animateCircleLayerOut(double duration) { animateCircleLayer(duration, false); }

void ContactTableViewCell::animateToSelectedState() {
    animateCircleLayerIn(ringAnimationDuration);
    checkmarkView->setHidden(false);
    const std::weak_ptr<ui::ImageView> check = checkmarkView;
    ui::View::animate(0.15, 0.05,
                      ui::animationCurveEaseOut | ui::animationBeginFromCurrentState | ui::animationAllowUserInteraction,
                      [check] {
                          if (const auto view = check.lock()) view->setTransform(ui::AffineTransform::identity());
                      });
}

void ContactTableViewCell::animateToDeselectedState() {
    animateCircleLayerOut(ringAnimationDuration);
    const std::weak_ptr<ui::ImageView> check = checkmarkView;
    ui::View::animate(
        0.15, 0.05, ui::animationCurveEaseOut | ui::animationBeginFromCurrentState | ui::animationAllowUserInteraction,
        [check] {
            if (const auto view = check.lock()) view->setTransform(ui::AffineTransform::scale(0.01, 0.01));
        },
        [check](bool) {
            if (const auto view = check.lock()) view->setHidden(true);
        });
}

// ---- Strip cell ------------------------------------------------------------------------------------

ShareContactCollectionViewCell::ShareContactCollectionViewCell() {
    contentView()->setBackgroundColor(ui::Color::clear());
    contactContainerView = ui::View::make<ui::View>();
    circleContactNameLabel = contactCellInitialsLabel(ContactCellKeys::cellLabelWithLettersTextFont);
    contactImageView = ui::View::make<ui::ImageView>();
    contactImageView->setContentMode(ui::ContentMode::scaleAspectFill);
    contactContainerView->addSubview(circleContactNameLabel);
    contactContainerView->addSubview(contactImageView);
    contentView()->addSubview(contactContainerView);
}

void ShareContactCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    contactContainerView->setFrame(bounds);
    circleContactNameLabel->setFrame({0, 0, bounds.size.width, bounds.size.height});
    contactImageView->setFrame({0, 0, bounds.size.width, bounds.size.height});
    contactContainerView->setClipsToBounds(true);
    contactContainerView->layer().setCornerRadius(contentView()->frame().size.width / 2);
}

void ShareContactCollectionViewCell::setupCell(const Contact& contact) {
    fillContactAvatar(*contactImageView, *circleContactNameLabel, contact);
    setNeedsLayout();
}

}  // namespace kartova
