#include "kartova/categories/cells/ShelfCategoryCell.hpp"

#include "kartova/categories/FavoritesCategory.hpp"
#include "kartova/categories/PromotionCategory.hpp"
#include "kartova/categories/SpecialCategory.hpp"
#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/util/ColorExtensions.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"

#include "reactive/Scheduler.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/animation/FadeTransition.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/layout/StackView.hpp"

#include <algorithm>
#include <charconv>

namespace kartova {
namespace {

constexpr ui::Float kTileTitleHeight = 25;
constexpr const char* kTileBorderColor = "Shelf.Categories.Cells.Category.BorderColor";
constexpr const char* kTileNameColor = "Shelf.Categories.Cells.Category.CatNameTextColor";
constexpr const char* kTileNameFont = "Shelf.Categories.Cells.Category.CatNameTextFont";
constexpr const char* kTileSelectedNameColor = "Shelf.Categories.Cells.Category.SelectedCatNameTextColor";
constexpr const char* kTileLabelBackground = "Shelf.Categories.Cells.Category.CatLabelBackgroundColor";
constexpr const char* kTileSelectedLabelBackground = "Shelf.Categories.Cells.Category.SelectedCatLabelBackgroundColor";
constexpr const char* kTilePromotionNameColor = "Shelf.Categories.Cells.Category.PromotionCatNameTextColor";
constexpr const char* kTileSelectedPromotionNameColor =
    "Shelf.Categories.Cells.Category.SelectedPromotionCatNameTextColor";

// White names would vanish on the white tile.
ui::Color shelfTileVisible(const ui::Color& colour) {
    return colour == ui::Color::white() ? ui::Color::redColor() : colour;
}

std::int64_t shelfTileNumericId(const std::string& id) {
    std::int64_t value = 0;
    const auto* end = id.data() + id.size();
    const auto [ptr, ec] = std::from_chars(id.data(), end, value);
    return ec == std::errc() && ptr == end && !id.empty() ? value : -999;
}

}  // namespace

ShelfCategoryCell::ShelfCategoryCell() : ShelfCategoryCell(ui::Rect{0, 0, 120, 110}) {}

ShelfCategoryCell::ShelfCategoryCell(const ui::Rect& frame) : CategorySubMainCell(frame) {
    layer().setBorderWidth(0.4);
    ThemeBindings::set_borderColor(layer(), std::string(kTileBorderColor));
    setBackgroundColor(ui::Color::white());
    setClipsToBounds(true);
    initCategoryTitle(frame);
    initCategoryImageView(frame);
    imageSize = {frame.size.width / 3, frame.size.width / 3};
    for (int i = 0; i < 3; ++i) {
        auto view = createImage({0, 0, imageSize.width, viewWithImages->frame().size.height});
        const auto scale = i == 1 ? 0.95 : 0.65;
        view->setTransform(ui::AffineTransform::scale(scale, scale));
        viewWithImages->addArrangedSubview(view);
        // A big picture keeps its place in the row rather than its own height.
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        ui::LayoutConstraint::activate({view->heightAnchor().constraintLessThanOrEqualTo(viewWithImages->heightAnchor())});
    }
}

void ShelfCategoryCell::initCategoryTitle(const ui::Rect& frame) {
    title = std::make_shared<MarqueeLabel>(ui::Rect{0, 0, frame.size.width, kTileTitleHeight}, 2.0, 10.0);
    title->setType(MarqueeType::rightLeft);
    title->setAnimationCurve(ui::AnimationCurve::easeInOut);
    title->setLeadingBuffer(8);
    title->setTrailingBuffer(8);
    title->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_textColor(*title, std::string(kTileNameColor));
    ThemeBindings::set_font(*title, std::string(kTileNameFont));
    contentView()->addSubview(title);
}

void ShelfCategoryCell::initCategoryImageView(const ui::Rect& frame) {
    const auto titleFrame = title->frame();
    viewWithImages = ui::View::make<ui::StackView>();
    viewWithImages->setFrame({0, titleFrame.maxY(), frame.size.width, frame.size.height - titleFrame.size.height});
    viewWithImages->setAxis(ui::LayoutConstraintAxis::horizontal);
    viewWithImages->setAlignment(ui::StackViewAlignment::center);
    viewWithImages->setDistribution(ui::StackViewDistribution::fillEqually);
    viewWithImages->setSpacing(4);
    contentView()->addSubview(viewWithImages);
    // The grid gives the tile its size after making it: the name line and the picture row follow
    // the tile, so the pictures stay inside it and the name scrolls over the whole width.
    auto& content = *contentView();
    for (const auto& view : {std::static_pointer_cast<ui::View>(title), std::static_pointer_cast<ui::View>(viewWithImages)}) {
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    ui::LayoutConstraint::activate({
        title->leadingAnchor().constraintEqualTo(content.leadingAnchor()),
        title->trailingAnchor().constraintEqualTo(content.trailingAnchor()),
        title->topAnchor().constraintEqualTo(content.topAnchor()),
        title->heightAnchor().constraintEqualToConstant(kTileTitleHeight),
        viewWithImages->leadingAnchor().constraintEqualTo(content.leadingAnchor()),
        viewWithImages->trailingAnchor().constraintEqualTo(content.trailingAnchor()),
        viewWithImages->topAnchor().constraintEqualTo(title->bottomAnchor()),
        viewWithImages->bottomAnchor().constraintEqualTo(content.bottomAnchor()),
    });
}

std::shared_ptr<ui::ImageView> ShelfCategoryCell::createImage(const ui::Rect& frame) {
    auto view = ui::View::make<ui::ImageView>();
    view->setFrame(frame);
    view->setImage(Manager::getProductPlaceHolder(false));
    view->setContentMode(ui::ContentMode::scaleAspectFit);
    return view;
}

void ShelfCategoryCell::clearCell() {
    for (const auto& view : viewWithImages->arrangedSubviews()) {
        if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(view)) {
            image->setImage(Manager::getProductPlaceHolder(false));
        }
    }
    ThemeBindings::set_textColor(*title, std::string(kTileNameColor));
    ThemeBindings::set_font(*title, std::string(kTileNameFont));
}

void ShelfCategoryCell::setSelected(bool selected) {
    CategorySubMainCell::setSelected(selected);
    ThemeBindings::setS_backgroundColor(*title,
                                        std::string(selected ? kTileSelectedLabelBackground : kTileLabelBackground));
    // The name's colour goes with its background: a dark selected label must not keep the
    // dark name it had when it was filled unselected.
    if (category) applyNameColour();
}

void ShelfCategoryCell::setCategoryName() {
    if (!category) return;
    title->setText(category->categoryName());
    applyNameColour();
}

void ShelfCategoryCell::applyNameColour() {
    // A colour set here is final: the plain name binding must not repaint it on a theme change.
    const auto setDirect = [this](const ui::Color& colour) {
        ThemeBindings::set_textColor(*title, std::nullopt);
        title->setTextColor(colour);
    };
    if (std::dynamic_pointer_cast<PromotionCategory>(category) || std::dynamic_pointer_cast<SpecialCategory>(category) ||
        std::dynamic_pointer_cast<FavoritesCategory>(category)) {
        setDirect(shelfTileVisible(category->titleColor()));
        title->setFont(category->titleFont());
        return;
    }
    const auto numeric = shelfTileNumericId(category->categoryId());
    const auto row = Manager::DBGetCategoryByPrimaryKey(db::Value(std::to_string(numeric)));
    // The promotion-coloured view types; any other type, known or not, takes the plain colours.
    const auto raw = row ? row->categoryViewType() : std::int64_t{0};
    auto& resources = ResourceManager::shared();
    if (raw == -1000) {
        setDirect(shelfTileVisible(
            resources.UIColorBy(isSelected() ? kTileSelectedPromotionNameColor : kTilePromotionNameColor)));
    } else if (raw == -3500 || raw == -4000) {
        setDirect(ColorExtensions::fromHexString(Manager::defaultsGetString(
            Platform::Data::SpecialPromoType::K_Color, DataStorageIdentificators::platform, true)));
    } else {
        ThemeBindings::set_textColor(*title, std::string(isSelected() ? kTileSelectedNameColor : kTileNameColor));
    }
}

void ShelfCategoryCell::setImagesForCategories() {
    const auto asked = category;
    const auto titleFrame = title->frame();
    auto frame = viewWithImages->frame();
    frame.origin.y = titleFrame.maxY();
    frame.size.height = std::max<ui::Float>(0, this->frame().size.height - titleFrame.size.height);
    viewWithImages->setFrame(frame);
    if (!asked) return;
    std::weak_ptr<ui::View> weakSelf = weak_from_this();
    asked->imagesShelf([weakSelf, asked](std::vector<ImagePair> result) {
        // Held strongly while the answer is applied, as the tile may be scrolled away meanwhile.
        if (const auto self = weakSelf.lock()) static_cast<ShelfCategoryCell&>(*self).loadToUI(asked, result);
    });
}

void ShelfCategoryCell::loadToUI(const CategoryViewProtocol::Node& askedFor, const std::vector<ImagePair>& result) {
    // A tile reused for another category drops the answer for the one it showed before.
    if (!category || !askedFor || askedFor->categoryId() != category->categoryId()) return;
    switch (result.size()) {
        case 0: return;
        case 1:
            setImage(std::nullopt, 0);
            setImage(result[0], 1);
            setImage(std::nullopt, 2);
            return;
        case 2:
            setImage(result[0], 0);
            setImage(result[1], 1);
            setImage(std::nullopt, 2);
            return;
        default: {
            auto ordered = result;
            if (Utilities::isRTL()) std::reverse(ordered.begin(), ordered.end());
            for (std::size_t i = 0; i < ordered.size(); ++i) setImage(ordered[i], i);
        }
    }
}

void ShelfCategoryCell::setImage(const std::optional<ImagePair>& imageURLs, std::size_t atIndex) {
    const auto& arranged = viewWithImages->arrangedSubviews();
    if (atIndex >= arranged.size()) return;
    const auto view = std::dynamic_pointer_cast<ui::ImageView>(arranged[atIndex]);
    if (!view) return;
    if (!imageURLs || !imageURLs->first || !imageURLs->second) {
        view->setImage(nullptr);
        return;
    }
    loadShadow(*imageURLs->second, *imageURLs->first, view);
}

void ShelfCategoryCell::loadShadow(const std::string& /*shadowURL*/, const std::string& normalImageURL,
                                   const std::shared_ptr<ui::ImageView>& intoImageView) {
    std::weak_ptr<ui::View> weakSelf = weak_from_this();
    KVImageDownloader::downloadImage(normalImageURL, std::nullopt, true)
        .observeOn(rx::QueueScheduler::main())
        .startWithResult([weakSelf, intoImageView](const auto& result) {
            const auto self = weakSelf.lock();
            if (!self) return;
            if (!result.isSuccess()) {
                intoImageView->setImage(Manager::getProductPlaceHolder(false));
                return;
            }
            const auto& details = result.value();
            if (!details.isLoadedFromCache) intoImageView->layer().addAnimation(ui::FadeTransition(0.1), "imageTransition");
            const bool available = static_cast<ShelfCategoryCell&>(*self).avalibleCategory;
            intoImageView->setImage(available ? details.image : ImageExtensions::grayscaleImage(*details.image));
        });
}

void ShelfCategoryCell::setAccessibilityIdentifier(std::int64_t widthIndex) {
    if (!title || !viewWithImages || StoreLinks::isFromAppStore()) return;
    const auto prefix = "shelfCategory_" + std::to_string(widthIndex);
    const std::pair<ui::View*, std::string> entries[] = {{title.get(), prefix + "_title"},
                                                         {viewWithImages.get(), prefix + "_viewWithImages"}};
    for (const auto& [view, id] : entries) {
        view->setAccessibilityElement(!id.empty());
        view->setAccessibilityIdentifier(id);
    }
}

}  // namespace kartova
