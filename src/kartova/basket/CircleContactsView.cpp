#include "kartova/basket/CircleContactsView.hpp"

#include "kartova/basket/ContactManager.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/PhoneNumbers.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>

namespace kartova {

namespace {

using CircleKeys = ThemeManagerKeys::BasketView::CircleContactsView;

}  // namespace

CircleContactImageView::CircleContactImageView() { setupAsCircle(); }

void CircleContactImageView::setupAsCircle() {
    setBackgroundColor(ui::Color::lightGray());
    layer().setBorderWidth(1);
    ThemeBindings::set_borderColor(layer(), std::string(CircleKeys::circleBorderColor));
    setContentMode(ui::ContentMode::scaleAspectFill);
    setAlpha(0);
    label = ui::View::make<ui::Label>();
    label->setAdjustsFontSizeToFitWidth(true);
    label->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_font(*label, std::string(CircleKeys::circleLabelFont));
    ThemeBindings::set_textColor(*label, std::string(CircleKeys::circleLabelColor));
    addSubview(label);
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    label->topAnchor().constraintEqualTo(topAnchor(), 4)->setActive(true);
    label->bottomAnchor().constraintEqualTo(bottomAnchor(), -4)->setActive(true);
    label->leftAnchor().constraintEqualTo(leftAnchor(), 4)->setActive(true);
    label->rightAnchor().constraintEqualTo(rightAnchor(), -4)->setActive(true);
}

CircleContactsView::CircleContactsView() {
    std::shared_ptr<CircleContactImageView> previous;
    for (int i = 1; i <= numberOfCircles; ++i) {
        previous = i == 1 ? createFirstCircle() : createMoreCircle(previous, i == numberOfCircles);
        previous->setTag(i);
    }
}

std::shared_ptr<CircleContactImageView> CircleContactsView::createFirstCircle() {
    auto circle = ui::View::make<CircleContactImageView>();
    addSubview(circle);
    circle->setTranslatesAutoresizingMaskIntoConstraints(false);
    circle->leftAnchor().constraintEqualTo(leftAnchor(), 0)->setActive(true);
    circle->centerYAnchor().constraintEqualTo(centerYAnchor(), 0)->setActive(true);
    circle->heightAnchor().constraintEqualTo(heightAnchor(), 1, 0)->setActive(true);
    circle->widthAnchor().constraintEqualTo(heightAnchor(), 1, 0)->setActive(true);
    return circle;
}

std::shared_ptr<CircleContactImageView> CircleContactsView::createMoreCircle(
    const std::shared_ptr<CircleContactImageView>& after, bool last) {
    auto circle = ui::View::make<CircleContactImageView>();
    addSubview(circle);
    circle->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Placed by left and right edges: the row reads the same way in every language.
    circle->centerXAnchor().constraintEqualTo(after->rightAnchor(), 0)->setActive(true);
    const double scale = last ? 0.5 : 1.0;
    if (last) {
        circle->bottomAnchor().constraintEqualTo(after->bottomAnchor(), 0)->setActive(true);
        circle->heightAnchor().constraintEqualTo(after->heightAnchor(), scale, 0)->setActive(true);
    } else {
        circle->centerYAnchor().constraintEqualTo(after->centerYAnchor(), 0)->setActive(true);
        circle->heightAnchor().constraintEqualTo(after->widthAnchor(), scale, 0)->setActive(true);
    }
    circle->widthAnchor().constraintEqualTo(after->widthAnchor(), scale, 0)->setActive(true);
    return circle;
}

CircleContactImageView* CircleContactsView::circle(int tag) const {
    for (const auto& view : subviews()) {
        if (view->tag() == tag) return dynamic_cast<CircleContactImageView*>(view.get());
    }
    return nullptr;
}

void CircleContactsView::update(const db::List<UserInCart>& members) {
    ui::View::animate(0.2, 0, ui::animationBeginFromCurrentState, [this, members] {
        clearCircles();
        updateCircles(members);
    });
}

void CircleContactsView::clearCircles() {
    for (const auto& view : subviews()) {
        view->setAlpha(0);
        if (auto* image = dynamic_cast<ui::ImageView*>(view.get())) {
            ImageViewExtensions::cancelImageLoad(*image);
            image->setImage(nullptr);
        }
        if (!view->subviews().empty()) {
            if (auto* label = dynamic_cast<ui::Label*>(view->subviews().front().get())) label->setText("");
        }
    }
}

std::vector<Contact> CircleContactsView::prepareContactsForTheView(const std::vector<Contact>& contacts,
                                                                   bool userIsOwner) const {
    const auto own = Manager::getPhoneNumberWithoutFormatWithPrefix();
    std::vector<Contact> shown;
    for (const auto& contact : contacts) {
        if (contact.phoneNumber() == own) continue;
        if (!userIsOwner && contact.userStatus() != 0 && contact.userStatus() != 1) continue;
        shown.push_back(contact);
    }
    if (shown.size() > static_cast<std::size_t>(numberOfCircles)) shown.resize(static_cast<std::size_t>(numberOfCircles));
    return shown;
}

void CircleContactsView::updateCircles(const db::List<UserInCart>& members) {
    // An invalidated basket leaves every circle cleared.
    if (!members.core().owner() || db::Object(members.core().owner()).isInvalidated()) return;
    const auto total = members.count();
    std::int64_t ownId = -1;
    if (const auto user = Manager::DBGetCurrentUser(true)) {
        if (const auto profile = user->profile()) ownId = profile->userId().value_or(-1);
    }
    const auto others = members.filter("userId != %d", ownId);
    auto& manager = ContactManager::sharedInstance();
    const auto contacts = manager.mergeContacts(others);
    const bool userIsOwner = others.count() != total;
    auto shown = prepareContactsForTheView(contacts, userIsOwner);
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Contact& a, const Contact& b) { return a.userStatus() < b.userStatus(); });
    for (std::size_t p = 0; p < shown.size(); ++p) {
        auto* view = circle(static_cast<int>(p) + 1);
        if (!view) continue;
        view->setAlpha(1);
        const auto& contact = shown[p];
        if (total >= static_cast<std::size_t>(numberOfCircles) && static_cast<int>(p) + 1 == numberOfCircles) {
            ThemeBindings::set_image(*view, std::string(CircleKeys::moreCircleImage));
            return;
        }
        const auto url = contact.avatarURL();
        if (!url.empty() && StringExtensions::isValidURL(url)) {
            ImageViewExtensions::LoadOptions options;
            options.showPreloader = true;
            options.placeholderImage = Utilities::getPlaceholderForUserPic(std::nullopt);
            ImageViewExtensions::loadImage(std::static_pointer_cast<ui::ImageView>(view->shared_from_this()), url, options);
        } else if (const auto data = contact.image(); data && !data->empty()) {
            ImageViewExtensions::animateChangeOfImages(*view, ui::Image::decode(*data), 0.2);
        } else {
            view->setImage(nullptr);
            view->label->setText(ContactManager::letters(contact));
            view->setBackgroundColor(ui::Color::fromHex(contact.colorString()).value_or(ui::Color::clear()));
        }
    }
}

}  // namespace kartova
