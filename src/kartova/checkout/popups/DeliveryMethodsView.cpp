#include "kartova/checkout/popups/DeliveryMethodsView.hpp"

#include "kartova/elements/base/CheckMarkView.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"

#include <cmath>
#include <stdexcept>

namespace kartova {

// --- DeliveryMethodCell ----------------------------------------------------------------------------

DeliveryMethodCell::DeliveryMethodCell()
    : button(ui::View::make<ui::Button>()),
      title(ui::View::make<ui::Label>()),
      deliveryTitle(ui::View::make<ui::Label>()),
      checkView(ui::View::make<CheckMarkViewWithBackground>()) {
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{button, title, deliveryTitle, checkView}) {
        contentView()->addSubview(view);
    }
    title->setNumberOfLines(2);
    deliveryTitle->setNumberOfLines(2);
}

void DeliveryMethodCell::awakeFromNib() {
    ui::CollectionViewCell::awakeFromNib();
    button->setUserInteractionEnabled(false);
    button->setClipsToBounds(false);
    // Icons of any size fit the icon's square.
    button->imageView().setContentMode(ui::ContentMode::scaleAspectFit);
    contentView()->setClipsToBounds(true);
}

void DeliveryMethodCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    layer().setCornerRadius(2);
    const auto size = contentView()->bounds().size;
    const ui::Float icon = std::min<ui::Float>(56, size.height * 0.4);
    const ui::Float mark = 28;
    const bool rtl = Utilities::isRTL();
    // The check circle in the top corner; the icon over its lines, that block in the card's
    // middle: a card taller than its content (the lone card of the popup) has it balanced, not
    // crowded at the top over an empty lower half. Everything mirrors in right-to-left.
    const ui::Float side = 16;
    const ui::Float gap = 12;
    const ui::Float textWidth = std::max<ui::Float>(0, size.width - 2 * side);
    const auto linesHeight = [&](const ui::Label& label) {
        return label.text().empty() ? ui::Float(0) : std::ceil(label.sizeThatFits({textWidth, 0}).height);
    };
    const ui::Float titleHeight = linesHeight(*title);
    const ui::Float detailsHeight = linesHeight(*deliveryTitle);
    const ui::Float block = icon + gap + titleHeight + (detailsHeight > 0 ? 4 + detailsHeight : 0);
    const ui::Float top = std::max(side, std::floor((size.height - block) / 2));
    button->setFrame({rtl ? size.width - side - icon : side, top, icon, icon});
    button->layoutIfNeeded();
    button->imageView().setFrame(button->bounds());
    checkView->setFrame({rtl ? side : size.width - side - mark, side, mark, mark});
    const auto alignment = rtl ? ui::TextAlignment::right : ui::TextAlignment::left;
    title->setTextAlignment(alignment);
    deliveryTitle->setTextAlignment(alignment);
    const ui::Float textTop = top + icon + gap;
    title->setFrame({side, textTop, textWidth, titleHeight});
    deliveryTitle->setFrame({side, textTop + titleHeight + (detailsHeight > 0 ? 4 : 0), textWidth, detailsHeight});
    // The tick is drawn when the mark is laid out: a padding given after that pass would leave
    // it drawn across the whole circle, its strokes cut by the circle's edge.
    auto& tick = *checkView->checkVarkView();
    const ui::Float padding = checkView->bounds().size.width / 3;
    if (tick.padding != padding) {
        tick.padding = padding;
        tick.setNeedsLayout();
    }
    checkView->layoutIfNeeded();
    tick.layoutIfNeeded();
}

void DeliveryMethodCell::setup(const DeliveryMethod& method) {
    setupAppearance(method.appearance);
    title->setText(method.deliveryTitle);
    deliveryTitle->setText(method.deliveryDetails);
    // The block of icon and lines is centred on what the lines now hold.
    setNeedsLayout();
}

void DeliveryMethodCell::setupAppearance(const DeliveryMethodAppearanceType& type) {
    const auto& look = type.core;
    button->setImage(look.image, ui::controlStateNormal);
    button->setTintColor(look.color.value_or(ui::Color::clear()));
    if (look.font) title->setFont(*look.font);
    title->setTextColor(look.color.value_or(ui::Color::black()));
    if (look.deliveryDetailsFont) deliveryTitle->setFont(*look.deliveryDetailsFont);
    deliveryTitle->setTextColor(look.color.value_or(ui::Color::black()));
    checkView->setBackgroundColor(look.checkMarkBackgroundColor.value_or(ui::Color::clear()));
    setBackgroundColor(look.backgroundColor.value_or(ui::Color::clear()));
    ViewExtensions::dropShadow(*this, look.shadow.value_or(ShadowType::light));
}

void DeliveryMethodCell::setSelected() {
    auto& mark = *checkView->checkVarkView();
    if (mark.state() == CheckMarkState::success) return;
    mark.set(CheckMarkState::success, true);
    mark.layoutIfNeeded();
}

void DeliveryMethodCell::setUnselected() {
    auto& mark = *checkView->checkVarkView();
    if (mark.state() == CheckMarkState::empty) return;
    mark.set(CheckMarkState::empty, true);
    mark.layoutIfNeeded();
}

void DeliveryMethodCell::registerNib(ui::ScreenRegistry& registry) {
    registry.registerNib(nibName, [](std::any&) -> std::shared_ptr<ui::View> { return ui::View::make<DeliveryMethodCell>(); });
}

// --- DeliveryMethodsViewLayout ---------------------------------------------------------------------

long DeliveryMethodsViewLayout::itemCount() const {
    auto* view = collectionView();
    return view ? view->numberOfItems(0) : 0;
}

ui::Float DeliveryMethodsViewLayout::inset() const {
    auto* view = collectionView();
    return view && dynamic_cast<DeliveryMethodsLayoutDelegate*>(view->dataSource()) ? 16 : 0;
}

long DeliveryMethodsViewLayout::maxCardsPerRow() const { return inset() > 0 ? 3 : 2; }

ui::Rect DeliveryMethodsViewLayout::contentRect() const {
    auto* view = collectionView();
    if (!view) return {};
    const auto frame = view->frame();
    const auto i = inset();
    return {frame.origin.x + i, frame.origin.y + i, frame.size.width - 2 * i, frame.size.height - 2 * i};
}

ui::Size DeliveryMethodsViewLayout::itemSize() const {
    if (!collectionView()) return {};
    const auto r = contentRect();
    const long n = itemCount();
    if (n <= 1) return r.size;
    const long k = std::min(n, maxCardsPerRow());
    return {(r.size.width - std::floor(static_cast<double>(k - 1)) * spacing) / static_cast<double>(k), r.size.height};
}

ui::Size DeliveryMethodsViewLayout::collectionViewContentSize() const {
    auto* view = collectionView();
    if (!view) return {};
    const long n = itemCount();
    const auto item = itemSize();
    return {item.width * static_cast<double>(n) + spacing * static_cast<double>(n - 1) + 2 * inset(),
            view->bounds().size.height};
}

std::optional<ui::CollectionViewLayoutAttributes> DeliveryMethodsViewLayout::layoutAttributesForItem(
    const ui::IndexPath& indexPath) const {
    if (!collectionView()) return std::nullopt;
    const auto item = itemSize();
    const auto r = contentRect();
    auto attributes = ui::CollectionViewLayoutAttributes::forCell(indexPath, {{0, 0}, item});
    attributes.setCenter({inset() + static_cast<double>(indexPath.item) * (item.width + spacing) + item.width * 0.5,
                          r.origin.y + r.size.height / 2});
    return attributes;
}

std::vector<ui::CollectionViewLayoutAttributes> DeliveryMethodsViewLayout::layoutAttributesForElements(
    const ui::Rect& /*rect*/) const {
    std::vector<ui::CollectionViewLayoutAttributes> all;
    if (!collectionView()) return all;
    for (long i = 0; i < itemCount(); ++i) all.push_back(*layoutAttributesForItem(ui::IndexPath::forItem(i, 0)));
    return all;
}

bool DeliveryMethodsViewLayout::shouldInvalidateLayout(const ui::Rect& newBounds) const {
    auto* view = collectionView();
    return view && newBounds != view->bounds();
}

ui::Point DeliveryMethodsViewLayout::targetContentOffset(const ui::Point& proposed, const ui::Point& velocity) const {
    if (!collectionView()) return proposed;
    const double step = itemSize().width + spacing;
    if (step <= 0) return proposed;
    const double p = proposed.x / step;
    const double whole = velocity.x > 0 ? std::ceil(p) : velocity.x < 0 ? std::floor(p) : std::round(p);
    return {whole * step, proposed.y};
}

// --- DeliveryMethodsView ---------------------------------------------------------------------------

DeliveryMethodsView::DeliveryMethodsView(const ui::Rect& frame)
    : ui::View(frame),
      collectionView(ui::View::make<ui::CollectionView>(ui::Rect{}, std::make_shared<DeliveryMethodsViewLayout>())) {
    collectionView->setDelegate(this);
    collectionView->setDataSource(this);
    collectionView->setBackgroundColor(ui::Color::clear());
    ThemeBindings::setT_backgroundColor(*collectionView, std::string(PurchaseTheme::MethodPicker::backgroundColor));
    collectionView->setShowsHorizontalScrollIndicator(false);
    collectionView->setDecelerationRate(ui::ScrollView::kDecelerationFast);
    collectionView->setAllowsMultipleSelection(false);
    collectionView->setAllowsSelection(true);
    addSubview(collectionView);
    collectionView->setFrame(bounds());
    auto& registry = ui::ScreenRegistry::shared();
    if (!registry.hasNib(DeliveryMethodCell::nibName)) DeliveryMethodCell::registerNib(registry);
    collectionView->registerNib(DeliveryMethodCell::reuseIdentifier, DeliveryMethodCell::nibName);
}

DeliveryMethodsView::~DeliveryMethodsView() {
    collectionView->setDelegate(nullptr);
    collectionView->setDataSource(nullptr);
}

void DeliveryMethodsView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (collectionView->frame() != bounds()) {
        collectionView->setFrame(bounds());
        collectionView->collectionViewLayout()->invalidateLayout();
    }
}

void DeliveryMethodsView::setDataSource(DeliveryMethodsViewDataSource* source) {
    dataSource_ = source;
    collectionView->reloadData();
}

long DeliveryMethodsView::numberOfItemsInSection(ui::CollectionView& /*collectionView*/, long /*section*/) {
    return dataSource_ ? dataSource_->numberOfDeliveryMethods(*this) : 0;
}

std::shared_ptr<ui::CollectionViewCell> DeliveryMethodsView::cellForItemAt(ui::CollectionView& view,
                                                                           const ui::IndexPath& indexPath) {
    auto cell = view.dequeueReusableCell(DeliveryMethodCell::reuseIdentifier, indexPath);
    auto card = std::dynamic_pointer_cast<DeliveryMethodCell>(cell);
    if (!card) throw std::logic_error("UICollectionView should dequeue a cell of type DeliveryMethodCell");
    if (!dataSource_) return card;
    const auto method = dataSource_->deliveryMethodsViewMethodAt(*this, indexPath.item);
    if (!method) return card;
    card->setup(*method);
    const auto chosen = selectedIndex ? selectedIndex() : std::nullopt;
    if (chosen && *chosen == indexPath.item) {
        card->setSelected();
    } else {
        card->setUnselected();
    }
    return card;
}

bool DeliveryMethodsView::shouldSelectItemAt(ui::CollectionView& /*cv*/, const ui::IndexPath& /*indexPath*/) { return true; }

void DeliveryMethodsView::didSelectItemAt(ui::CollectionView& cv, const ui::IndexPath& indexPath) {
    if (auto* card = dynamic_cast<DeliveryMethodCell*>(cv.cellForItem(indexPath))) card->setSelected();
    if (delegate) delegate->deliveryMethodsViewDidSelectMethodAt(*this, indexPath.item);
    cv.scrollToItem(indexPath, ui::scrollPositionCenteredHorizontally, true);
}

bool DeliveryMethodsView::shouldDeselectItemAt(ui::CollectionView& cv, const ui::IndexPath& indexPath) {
    auto* cell = cv.cellForItem(indexPath);
    return !cell || !cell->isSelected();
}

void DeliveryMethodsView::didDeselectItemAt(ui::CollectionView& cv, const ui::IndexPath& indexPath) {
    if (auto* card = dynamic_cast<DeliveryMethodCell*>(cv.cellForItem(indexPath))) card->setUnselected();
    if (delegate) delegate->deliveryMethodsViewDidSelectMethodAt(*this, indexPath.item);
}

void DeliveryMethodsView::didHighlightItemAt(ui::CollectionView& cv, const ui::IndexPath& indexPath) {
    if (auto* cell = cv.cellForItem(indexPath)) {
        ui::View::animate(0.2, [cell] { cell->setTransform(ui::AffineTransform::scale(0.95, 0.95)); });
    }
}

void DeliveryMethodsView::didUnhighlightItemAt(ui::CollectionView& cv, const ui::IndexPath& indexPath) {
    if (auto* cell = cv.cellForItem(indexPath)) {
        ui::View::animate(0.2, [cell] { cell->setTransform(ui::AffineTransform::identity()); });
    }
}

}  // namespace kartova
