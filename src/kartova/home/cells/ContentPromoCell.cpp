#include "kartova/home/cells/ContentPromoCell.hpp"

#include "kartova/richcontent/RichContentViewController.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "ui/controllers/ViewController.hpp"

namespace kartova {

// Keeps `contentId` in step with the page in front, then passes each report on.
class ContentPromoCell::PagesListener : public RichContentViewDelegate {
public:
    explicit PagesListener(ContentPromoCell& cell) : cell_(&cell) {}
    void detach() { cell_ = nullptr; }
    std::weak_ptr<RichContentViewDelegate> host;

    void scrollShelfFromRichContent(const std::vector<Product>& products, const std::string& titleText,
                                    ShelfScrollVector vector) override {
        if (cell_) cell_->contentId = cell_->richContentView->currentRichObject ? cell_->richContentView->currentRichObject->contentId() : 0;
        if (auto h = host.lock()) h->scrollShelfFromRichContent(products, titleText, vector);
    }
    void scrollToRichContentProduct(const std::string& prdID) override {
        if (auto h = host.lock()) h->scrollToRichContentProduct(prdID);
    }
    void openFullSize() override {
        if (auto h = host.lock()) h->openFullSize();
    }
    void closeFullSize() override {
        if (auto h = host.lock()) h->closeFullSize();
    }
    void closeRichContent() override {
        if (auto h = host.lock()) h->closeRichContent();
    }
    void share(const Content& content) override {
        if (auto h = host.lock()) h->share(content);
    }

private:
    ContentPromoCell* cell_;
};

ContentPromoCell::ContentPromoCell() {
    contentContainerView = ui::View::make<ui::View>();
    contentContainerView->setClipsToBounds(true);
    contentView()->addSubview(contentContainerView);
    listener_ = std::make_shared<PagesListener>(*this);
    setupUI();
}

ContentPromoCell::~ContentPromoCell() {
    listener_->detach();
    if (richContentView && richContentView->parent()) {
        richContentView->willMoveToParent(nullptr);
        richContentView->removeFromParent();
    }
}

void ContentPromoCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    contentContainerView->setFrame(contentView()->bounds());
    setupUI();
}

void ContentPromoCell::setupUI() {
    if (!richContentView) {
        richContentView = std::make_shared<RichContentViewController>();
        richContentView->analyticsContext = AnalyticsContext{AnalyticsEvent::Screen::homepage};
        richContentView->delegate = listener_;
        contentContainerView->addSubview(richContentView->viewPtr());
        if (const auto& shown = richContentView->currentRichObject) contentId = shown->contentId();
    }
    richContentView->view().setFrame(contentContainerView->bounds());
}

void ContentPromoCell::moveToHost(ui::ViewController& host) {
    if (richContentView->parent() == &host) return;
    if (richContentView->parent()) {
        richContentView->willMoveToParent(nullptr);
        richContentView->removeFromParent();
    }
    host.addChild(richContentView);
    richContentView->didMoveToParent(&host);
}

void ContentPromoCell::setDelegate(std::weak_ptr<RichContentViewDelegate> delegate) { listener_->host = std::move(delegate); }

void ContentPromoCell::play() {
    // Fresh pages from the contents now in the catalogue, then (a turn later) the one asked for.
    richContentView->reloadContentAndScroll(Manager::DBGetRichContentByID(contentId));
}

void ContentPromoCell::stop() { richContentView->pauseVideos(); }

void ContentPromoCell::setupData(const Json& data) {
    const Json* id = &data;
    if (data.is_object()) {
        if (!data.contains("content_id")) return;
        id = &data["content_id"];
    }
    if (!id->is_number_integer()) return;
    contentId = id->get<std::int64_t>();
    showContentId();
}

void ContentPromoCell::showContentId() {
    // The pages count from 1. An id not (or not yet) in the list leaves the page in front as it
    // is and stays asked for, so a later play() finds it.
    if (const auto index = Manager::richContentIndexById(contentId)) {
        richContentView->richContentScrollToIndex(static_cast<int>(*index) + 1);
    }
}

}  // namespace kartova
