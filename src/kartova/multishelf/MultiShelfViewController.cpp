#include "kartova/multishelf/MultiShelfViewController.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/catalog/ManagerLoadStageTwo.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/keys/ThemeKeysMultiShelf.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/launch/HandWalkThrough.hpp"
#include "kartova/shelfparts/MultiShelfCollectionViewCell.hpp"
#include "kartova/shelfparts/MultiShelfHelper.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/shelfparts/ShelfConstants.hpp"
#include "kartova/shelfparts/search/ShelfVoiceButton.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kartova {

using TM = ui::TransitionModifier;

namespace {

bool multiShelfSwitch(std::string_view key) {
    return Manager::defaultsGetBool(key, DataStorageIdentificators::platform, false);
}

}  // namespace

const char* toString(MultiShelfViewControllerTransitionState state) {
    switch (state) {
        case MultiShelfViewControllerTransitionState::profileTransition: return "profileTransition";
        case MultiShelfViewControllerTransitionState::shelfTransition: return "shelfTransition";
        case MultiShelfViewControllerTransitionState::homePageTransition: return "homePageTransition";
        case MultiShelfViewControllerTransitionState::authentificationTransition: return "authentificationTransition";
        case MultiShelfViewControllerTransitionState::initialTransition: return "initialTransition";
    }
    return "initialTransition";
}

MultiShelfViewController::MultiShelfViewController() = default;

MultiShelfViewController::~MultiShelfViewController() {
    if (autoMoveDelay_) autoMoveDelay_(true);
    if (pushDelay_) pushDelay_(true);
    if (tableView) {
        tableView->setDataSource(nullptr);
        tableView->setDelegate(nullptr);
    }
}

std::shared_ptr<MultiShelfViewController> MultiShelfViewController::sharedSelf() {
    return std::static_pointer_cast<MultiShelfViewController>(shared_from_this());
}

long MultiShelfViewController::rowCount() const { return static_cast<long>(MultiShelfHelper::platformCategories().size()); }

// --- Life cycle --------------------------------------------------------------------------------

void MultiShelfViewController::viewDidLoad() {
    KovaViewController::viewDidLoad();
    MultiShelfHelper::isHeroEnabled() = true;
    initNavigationBar();
    setupUI();
    setPanGesture();
    // A build in parts places the rows in a turn of their own.
    if (!deferRows_) loadData(0, 0);
    if (const auto events = KovaEventManager::current()) {
        for (const auto& receiver : events->delegates()) receiver->sendScreenName(Json{{"screenName", kScreenName}});
    }
}

void MultiShelfViewController::viewWillAppear(bool animated) {
    finishPreparingParts();
    KovaViewController::viewWillAppear(animated);
    updateCityNameAtTitle();
    if (isFromProfile) {
        isFromProfile = false;
        updateUserAvatarAtNavBar(nullptr, false);
    }
    updateFilterButton();
    configurateViewsForTransition();
}

void MultiShelfViewController::viewDidAppear(bool animated) {
    firstLoad = false;
    placedInParts_.reset();
    KovaViewController::viewDidAppear(animated);
    if (walkThroughViewModel) walkThroughViewModel->startCounting();
    if (!finishSegueingForRegisteredUser()) {
        multiShelfButtonStartJump();
        MultiShelfHelper::isHeroEnabled() = false;
    }
}

void MultiShelfViewController::viewWillLayoutSubviews() {
    KovaViewController::viewWillLayoutSubviews();
    layoutScreenViews();
}

void MultiShelfViewController::viewDidLayoutSubviews() {
    KovaViewController::viewDidLayoutSubviews();
    // Until the screen is first shown the table only now has its final size: place the rows again.
    if (!firstLoad || !tableView) return;
    // A build in parts places the rows itself; the rows it placed stand at the size it placed them.
    if (isPreparingInParts()) return;
    if (placedInParts_ && *placedInParts_ == tableView->bounds().size) return;
    placedInParts_.reset();
    static thread_local bool placing = false;
    if (placing) return;
    placing = true;
    loadData(0, 0);
    for (auto* cell : tableView->visibleCells()) {
        if (auto* row = dynamic_cast<MultiShelfTableViewCell*>(cell)) row->scrollToTarget();
    }
    placing = false;
}

void MultiShelfViewController::viewWillDisappear(bool animated) {
    KovaViewController::viewWillDisappear(animated);
    setCurrentTransitionState(MultiShelfViewControllerTransitionState::initialTransition);
}

void MultiShelfViewController::viewDidDisappear(bool animated) {
    KovaViewController::viewDidDisappear(animated);
    if (MultiShelfHelper::multiShelfType() == MultiShelfType::promotion) {
        (void)MultiShelfHelper::setPlatformTypeCategories(MultiShelfHelper::configuredType());
    }
    if (walkThroughViewModel) walkThroughViewModel->stopCounting();
}

ui::StatusBarStyle MultiShelfViewController::preferredStatusBarStyle() const {
    return ThemeManager::getStatusBarStyle(ThemeManager::NavigationBar::statusBarColorPath);
}

void MultiShelfViewController::initNotifications() {
    setShouldRecieveMaintenanceModeNotifications(true);
    KovaViewController::initNotifications();
    std::weak_ptr<MultiShelfViewController> weakSelf = sharedSelf();
    deltaObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        DefaultDataBaseManager::DataBaseDownloadFinished, nullptr, &dispatch::DispatchQueue::main(),
        [weakSelf](const foundation::Notification&) {
            if (const auto self = weakSelf.lock()) self->didReciveDeltaUpdate();
        });
}

void MultiShelfViewController::deinitNotifications() {
    KovaViewController::deinitNotifications();
    deltaObserver_ = {};
}

void MultiShelfViewController::didReciveDeltaUpdate() {
    std::weak_ptr<MultiShelfViewController> weakSelf = sharedSelf();
    Manager::loadStageTwo([weakSelf] {
        if (const auto self = weakSelf.lock()) self->loadData(0, 0);
    });
}

void MultiShelfViewController::showMessageForMaintenanceMode(bool) {
    if (multiShelfSwitch(Platform::Data::Maintenance::enabled) || multiShelfSwitch(Platform::Data::Overload::enabled)) {
        KovaViewController::showMessageForMaintenanceMode(true);
        view().layoutIfNeeded();
    }
}

// --- Views ---------------------------------------------------------------------------------------

void MultiShelfViewController::setupUI() {
    view().setBackgroundColor(ui::Color::white());
    ui::setTransitionModifiers(view(), {TM::fade(), TM::easeOut(), TM::duration(2 * Constants::animationDuration), TM::easeOut()});
    setupTableView();
    if (!fakeBottomBar) {
        // The band the jump, filter and voice buttons rest on, over the table's last row.
        fakeBottomBar = ui::View::make<ui::View>(ui::Rect{});
        fakeBottomBar->setBackgroundColor(ui::Color::white());
        fakeBottomBar->layer().setShadowColor(ui::Color::black());
        fakeBottomBar->layer().setShadowOpacity(0.08);
        fakeBottomBar->layer().setShadowOffset({0, -1});
        fakeBottomBar->layer().setShadowRadius(3);
        view().addSubview(fakeBottomBar);
    }
    setMultiShelfButton();
    setupFilterButton();
    setupVoiceButton();
    setupDynamicTitle();
    layoutScreenViews();
}

void MultiShelfViewController::setupTableView() {
    if (!tableView) {
        tableView = ui::View::make<ui::TableView>(view().bounds());
        tableView->registerClass<MultiShelfTableViewCell>(kMultiShelfCellIden);
        tableView->registerClass<ui::TableViewCell>(kEmptyCellIden);
        tableView->setDataSource(this);
        tableView->setDelegate(this);
        tableView->setShowsVerticalScrollIndicator(false);
        view().insertSubview(tableView, 0);
    }
    tableView->setRowHeight(MultiShelfHelper::multiShelfCellHeight());
    tableView->setBackgroundColor(ui::Color::clear());
}

void MultiShelfViewController::layoutScreenViews() {
    const auto bounds = view().bounds();
    const double top = LayoutConstants::navigationBarHeight();
    if (tableView) tableView->setFrame({0, top, bounds.size.width, std::max(0.0, bounds.size.height - top)});
    if (fakeBottomBar) {
        const double band = ShelfConstants::multiShelfButtonHeight() + 2 * MultiShelfHelper::multiShelfButtonToBottomBar +
                            view().safeAreaInsets().bottom;
        fakeBottomBar->setFrame({0, bounds.size.height - band, bounds.size.width, band});
    }
    layoutJumpButton();
    const double side = ShelfConstants::multiShelfButtonHeight();
    const bool rtl = Utilities::isRTL();
    const double sideX = rtl ? ShelfConstants::multiShelfButtonPadding
                             : bounds.size.width - ShelfConstants::multiShelfButtonPadding - side;
    const double sideY = bounds.size.height - view().safeAreaInsets().bottom - MultiShelfHelper::multiShelfButtonToBottomBar - side;
    if (multiShelfRightButton) multiShelfRightButton->setFrame({sideX, sideY, side, side});
    if (voiceButtonView) voiceButtonView->setFrame({sideX, sideY, side, side});
    if (dynamicLabel) {
        const double width = std::min(240.0, bounds.size.width - 2 * side - 48);
        dynamicLabel->setFrame({(bounds.size.width - width) / 2, sideY + (side - 40) / 2, width, 40});
    }
}

void MultiShelfViewController::setupFilterButton() {
    if (!multiShelfRightButton) {
        multiShelfRightButton = ui::View::make<ui::Button>(ui::Rect{});
        multiShelfRightButton->setAccessibilityIdentifier("multiShelfFilterButton");
        view().addSubview(multiShelfRightButton);
    }
    auto& button = *multiShelfRightButton;
    if (!multiShelfSwitch(Platform::Modules::K_Stage2_Filter_Support) || MultiShelfHelper::configuredType() == MultiShelfType::promotion) {
        button.setHidden(true);
        return;
    }
    button.setHidden(false);
    ThemeBindings::setS_backgroundColor(button, std::string(keys::theme::MultiShelf::filterButtonBackground));
    ThemeBindings::_setTitleColor(button, std::string(keys::theme::MultiShelf::filterButtonTextColor), ui::controlStateNormal);
    ThemeBindings::_setTitle(button, std::string(keys::text::MultiShelf::filterButtonText), ui::controlStateNormal);
    ThemeBindings::set_font(button.titleLabel(), std::string(keys::theme::MultiShelf::filterButtonFont));
    button.titleLabel().setTextAlignment(ui::TextAlignment::center);
    button.titleLabel().setNumberOfLines(2);
    button.titleLabel().setAdjustsFontSizeToFitWidth(true);
    ui::setSharedElementId(button, "voiceButton");
    ui::setTransitionModifiers(button, {TM::easeOut(), TM::arc(), TM::durationMatchLongest()});
    std::weak_ptr<MultiShelfViewController> weakSelf = sharedSelf();
    dispatch::DispatchQueue::main().async([weakSelf] {
        if (const auto self = weakSelf.lock(); self && self->multiShelfRightButton) {
            self->multiShelfRightButton->layer().setCornerRadius(self->multiShelfRightButton->frame().size.width / 2);
        }
    });
    // One target for the screen's life: a reused screen sets its views up again.
    if (!filterTargetAdded_) {
        filterTargetAdded_ = true;
        button.addTarget(
            this,
            [weakSelf](ui::Control&) {
                if (const auto self = weakSelf.lock()) self->didPressFilterButton();
            },
            ui::touchUpInside);
    }
}

void MultiShelfViewController::updateFilterButton() {
    if (!multiShelfRightButton || !multiShelfSwitch(Platform::Modules::K_Stage2_Filter_Support)) return;
    const bool active = MultiShelfHelper::multiShelfType() == MultiShelfType::promotion;
    using Keys = keys::theme::MultiShelf;
    ThemeBindings::setS_backgroundColor(*multiShelfRightButton,
                                        std::string(active ? Keys::filterButtonActiveBackground : Keys::filterButtonBackground));
    ThemeBindings::_setTitleColor(*multiShelfRightButton,
                                  std::string(active ? Keys::filterButtonActiveTextColor : Keys::filterButtonTextColor),
                                  ui::controlStateNormal);
}

void MultiShelfViewController::didPressFilterButton() {
    const bool promotion = MultiShelfHelper::multiShelfType() == MultiShelfType::promotion;
    const bool applied =
        MultiShelfHelper::setPlatformTypeCategories(promotion ? MultiShelfHelper::configuredType() : MultiShelfType::promotion);
    // Nothing on promotion: the configured rows come back, without a row the screen inserted
    // for a focus, so the table is reloaded on them as after a switch.
    if (!applied) (void)MultiShelfHelper::setPlatformTypeCategories(MultiShelfHelper::configuredType());
    updateFilterButton();
    if (tableView) tableView->reloadData();
    showCentredTitle();
}

void MultiShelfViewController::showCentredTitle() {
    const long n = rowCount();
    const auto& centre = MultiShelfHelper::centerCellIndexPath();
    if (n == 0 || !centre || !titleLabel) return;
    titleLabel->setText(MultiShelfHelper::platformCategories()[static_cast<std::size_t>(MultiShelfHelper::rowIndex(centre->row(), n))]
                            .categoryName());
}

// --- Rows ----------------------------------------------------------------------------------------

long MultiShelfViewController::numberOfRowsInSection(ui::TableView&, long) { return MultiShelfHelper::kCopies * rowCount(); }

std::shared_ptr<ui::TableViewCell> MultiShelfViewController::cellForRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    return cellForIndex(indexPath);
}

std::shared_ptr<ui::TableViewCell> MultiShelfViewController::cellForIndex(const ui::IndexPath& indexPath) {
    auto cell = tableView->dequeueReusableCell(kMultiShelfCellIden, indexPath);
    auto row = std::dynamic_pointer_cast<MultiShelfTableViewCell>(cell);
    const long n = rowCount();
    if (!row || n == 0) return tableView->dequeueReusableCell(kEmptyCellIden, indexPath);
    const auto& category = MultiShelfHelper::platformCategories()[static_cast<std::size_t>(MultiShelfHelper::rowIndex(indexPath.row(), n))];
    if (category.isInvalidated()) return tableView->dequeueReusableCell(kEmptyCellIden, indexPath);
    // The list was cleared of rows without products before the table was reloaded; the factory
    // never changes it while the table asks for cells.
    row->categoryID = category.categoryId();
    row->currentBasket = currentBasket;
    // A row the lists did not prepare (a focus that joined them) is read off the main thread.
    std::weak_ptr<MultiShelfViewController> weakSelf = sharedSelf();
    const bool ready = MultiShelfHelper::rowProductsReady(category, [weakSelf, id = category.categoryId()] {
        if (const auto self = weakSelf.lock()) self->rowProductsArrived(id);
    });
    row->setLoading(!ready);
    auto products = ready ? MultiShelfHelper::rowProducts(category)
                          : std::vector<std::string>{std::string(emptyStringID), std::string(emptyStringID)};
    if (deferStrips_ && ready) {
        // The build in parts fills the strip with its tiles in a turn of its own.
        row->setPrds({});
        stripsLeft_.push_back(DeferredStrip{row, category.categoryId(), std::move(products)});
    } else {
        row->setPrds(std::move(products));
    }
    row->indexPathRow = indexPath.row();
    row->initCategoryNameLabel(category.categoryName());
    row->scrollToTarget();
    row->delegate = sharedSelf();
    return row;
}

void MultiShelfViewController::rowProductsArrived(const std::string& categoryId) {
    if (!tableView) return;
    std::vector<ui::IndexPath> shown;
    for (auto* cell : tableView->visibleCells()) {
        const auto* row = dynamic_cast<MultiShelfTableViewCell*>(cell);
        if (!row || row->categoryID != categoryId) continue;
        if (const auto path = tableView->indexPathForCell(*row)) shown.push_back(*path);
    }
    if (!shown.empty()) tableView->reloadRows(shown, ui::RowAnimation::none);
}

void MultiShelfViewController::loadData(int, int) {
    if (tableView) {
        tableView->reloadData();
        ui::setTransitionModifiers(*tableView, {TM::fade(), TM::duration(2 * Constants::animationDuration), TM::easeOut()});
    }
    const auto activation = ActivationService::current();
    currentBasket = activation ? activation->findActive() : std::nullopt;
    scrollToTarget(focusedPRD, focusedCategory, false);
}

// --- Building before showing --------------------------------------------------------------------

void MultiShelfViewController::prepareInParts(ui::Rect bounds, std::function<void()> ready) {
    ++partsGeneration_;
    partsStage_ = PartsStage::views;
    partsBounds_ = bounds;
    partsReady_ = std::move(ready);
    stripsLeft_.clear();
    placedInParts_.reset();
    queuePreparePart();
}

void MultiShelfViewController::queuePreparePart() {
    std::weak_ptr<MultiShelfViewController> weakSelf = sharedSelf();
    dispatch::MainQueue::shared().async([weakSelf, generation = partsGeneration_] {
        const auto self = weakSelf.lock();
        if (!self || self->partsGeneration_ != generation || !self->isPreparingInParts()) return;
        self->runPreparePart();
        if (self->partsGeneration_ != generation) return;
        if (self->isPreparingInParts()) {
            self->queuePreparePart();
        } else if (auto ready = std::exchange(self->partsReady_, nullptr)) {
            ready();
        }
    });
}

void MultiShelfViewController::runPreparePart() {
    switch (partsStage_) {
        case PartsStage::none: return;
        case PartsStage::views:
            // Rows the table lays out now are placed again next: their strips stay empty.
            deferStrips_ = true;
            if (!isViewLoaded()) {
                deferRows_ = true;
                loadViewIfNeeded();
                deferRows_ = false;
            } else {
                MultiShelfHelper::isHeroEnabled() = true;
                initNavigationBar();
                setupUI();
                setPanGesture();
            }
            // At the size it will be shown at, so that the rows placed next stand.
            view().setFrame(partsBounds_);
            view().layoutIfNeeded();
            deferStrips_ = false;
            partsStage_ = PartsStage::rows;
            return;
        case PartsStage::rows:
            stripsLeft_.clear();
            deferStrips_ = true;
            loadData(0, 0);
            deferStrips_ = false;
            partsStage_ = PartsStage::strips;
            break;
        case PartsStage::strips:
            while (!stripsLeft_.empty()) {
                auto next = std::move(stripsLeft_.front());
                stripsLeft_.erase(stripsLeft_.begin());
                // A row bound anew meanwhile (another category, or its strip filled) keeps what it shows.
                const auto row = next.row.lock();
                if (!row || row->categoryID != next.categoryId || !row->prds().empty()) continue;
                row->setPrds(std::move(next.products));
                break;
            }
            break;
    }
    if (partsStage_ == PartsStage::strips && stripsLeft_.empty()) {
        // The centred row's tiles came after the identifiers were set.
        recalculateIdentifiers();
        partsStage_ = PartsStage::none;
        if (tableView) placedInParts_ = tableView->bounds().size;
    }
}

void MultiShelfViewController::finishPreparingParts() {
    if (!isPreparingInParts()) return;
    ++partsGeneration_;
    partsReady_ = nullptr;
    while (isPreparingInParts()) runPreparePart();
}

void MultiShelfViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    if (auto* row = dynamic_cast<MultiShelfTableViewCell*>(&cell)) row->scrollToTarget();
}

// --- Focus and target scrolling ------------------------------------------------------------------

void MultiShelfViewController::scrollToTarget(const std::string& productId, const std::string& categoryId, bool animated) {
    if (!tableView) return;
    const auto category = Manager::DBGetCategoryByPrimaryKey(db::Value(categoryId));
    if (!category) return;
    const auto name = category->categoryName();
    auto& targets = MultiShelfHelper::catToProdTarget();
    if (const auto found = targets.find(categoryId); found != targets.end()) found->second.centerProduct = productId;
    auto& rows = MultiShelfHelper::platformCategories();
    const auto indexOf = [&rows, &categoryId]() -> std::optional<long> {
        const auto at = std::find_if(rows.begin(), rows.end(), [&](const Categories& c) { return c.categoryId() == categoryId; });
        if (at == rows.end()) return std::nullopt;
        return static_cast<long>(at - rows.begin());
    };
    auto index = indexOf();
    if (!index) {
        // A category that is not a row (filtered out, or at another depth) joins the middle of
        // the list so that it can be shown.
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(rows.size() / 2), *category);
        tableView->reloadData();
        index = indexOf();
    }
    if (index) {
        // Every row, the first included, goes to its own place in the anchor copy.
        const long row = MultiShelfHelper::anchoredRow(*index, rowCount());
        MultiShelfHelper::centerCellIndexPath() = ui::IndexPath::forRow(row, 0);
        recalculateIdentifiers();
        tableView->layoutIfNeeded();
        tableView->scrollToRow(ui::IndexPath::forRow(row, 0), ui::scrollPositionCenteredVertically, animated);
        recalculateIdentifiers();
    }
    if (const auto shelf = delegate.lock()) shelf->setTitleText(name);
    if (titleLabel) titleLabel->setText(name);
}

void MultiShelfViewController::scrollToCenter() {
    const auto bounds = tableView->bounds();
    const auto path = tableView->indexPathForRow({bounds.midX(), bounds.midY()});
    const long n = rowCount();
    if (!path || n == 0) {
        resetScrollState();
        return;
    }
    const auto name = MultiShelfHelper::platformCategories()[static_cast<std::size_t>(MultiShelfHelper::rowIndex(path->row(), n))]
                          .categoryName();
    MultiShelfHelper::centerCellIndexPath() = *path;
    recalculateIdentifiers();
    if (const auto shelf = delegate.lock()) shelf->setTitleText(name);
    if (titleLabel) titleLabel->setText(name);
    if (scrollState != MultiShelfScrollState::verticalAutoMove) {
        MultiShelfScrollStates::current() = MultiShelfScrollState::verticalAutoMove;
        tableView->setScrollEnabled(false);
        switchStrips(false);
        scrollState = MultiShelfScrollState::verticalAutoMove;
        tableView->scrollToRow(*path, ui::scrollPositionCenteredVertically, true);
    }
    if (autoMoveDelay_) autoMoveDelay_(true);
    std::weak_ptr<MultiShelfViewController> weakSelf = sharedSelf();
    const long centred = path->row();
    autoMoveDelay_ = Utilities::delay(0.3, [weakSelf, centred] {
        const auto self = weakSelf.lock();
        if (!self || !self->tableView) return;
        const long rows = self->rowCount();
        if (self->scrollState != MultiShelfScrollState::vertical && rows > 0) {
            const long anchored = MultiShelfHelper::anchoredRow(MultiShelfHelper::rowIndex(centred, rows), rows);
            self->tableView->scrollToRow(ui::IndexPath::forRow(anchored, 0), ui::scrollPositionCenteredVertically, true);
        }
        self->resetScrollState();
    });
}

void MultiShelfViewController::recalculateIdentifiers() {
    if (!tableView) return;
    for (auto* cell : tableView->visibleCells()) {
        if (auto* row = dynamic_cast<MultiShelfTableViewCell*>(cell)) row->removeIdentifiers();
    }
    if (const auto& centre = MultiShelfHelper::centerCellIndexPath()) {
        if (auto* row = dynamic_cast<MultiShelfTableViewCell*>(tableView->cellForRow(*centre))) row->setIdentifiers();
    }
}

void MultiShelfViewController::switchStrips(bool on) {
    if (!tableView) return;
    for (auto* cell : tableView->visibleCells()) {
        if (auto* row = dynamic_cast<MultiShelfTableViewCell*>(cell)) row->collectionView->setUserInteractionEnabled(on);
    }
}

void MultiShelfViewController::resetScrollState() {
    MultiShelfScrollStates::current() = MultiShelfScrollState::normalState;
    if (tableView) tableView->setScrollEnabled(true);
    switchStrips(true);
    scrollState = MultiShelfScrollState::normalState;
}

void MultiShelfViewController::setCurrentTransitionState(MultiShelfViewControllerTransitionState state) {
    Utilities::print(std::string("Current transitionState will change to: ") + toString(state));
    transitionState_ = state;
    setupUIForHeroTransitions();
    configurateViewsForTransition();
}

}  // namespace kartova
