#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/richcontent/RichContentViewController.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "kartova/util/AlertUtil.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "dispatch/MainQueue.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/controllers/ActivityViewController.hpp"

namespace kartova {
namespace {

// What the platform's URL parser takes: a non-empty text without blanks or control characters.
bool shelfShareFormsURL(const std::string& text) {
    if (text.empty()) return false;
    for (const unsigned char c : text) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

void shelfShareShowActivityController(const std::shared_ptr<ShelfViewController>& shelf,
                                      std::vector<ui::ActivityItem> items);

}  // namespace

void ShelfViewController::setRichContentData() {
    if (!richContentVC) return;
    if (currentState() == ShelfViewControllerState::richContentViewState) {
        richContentVC->pauseVideos();
        return;
    }
    const auto focused = ContentManager::main().focusedContent;
    if (!focused) return;
    // Fresh pages, back on the content in focus.
    richContentVC->reloadContentAndScroll(focused);
}

void ShelfViewController::share(const Content& richContent) {
    std::vector<ui::ActivityItem> items{ui::ActivityItem::makeText(richContent.contentTitle())};
    const auto body = richContent.contentBodyUrl();
    if (shelfShareFormsURL(body)) items.push_back(ui::ActivityItem::makeURL(body));
    const auto imageUrl = richContent.contentImageUrl();
    if (!shelfShareFormsURL(imageUrl)) {
        shelfShareShowActivityController(std::static_pointer_cast<ShelfViewController>(shared_from_this()), std::move(items));
        return;
    }
    std::weak_ptr<ShelfViewController> weakSelf = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    KVImageDownloader::downloadImage(imageUrl, std::nullopt, true)
        .observeOn(rx::QueueScheduler::main())
        .startWithResult([weakSelf, items](const auto& result) mutable {
            const auto self = weakSelf.lock();
            // A content that names a picture is shared with it or not at all.
            if (!self || !result.isSuccess()) return;
            items.push_back(ui::ActivityItem::makeImage(std::const_pointer_cast<ui::Image>(result.value().image)));
            shelfShareShowActivityController(self, std::move(items));
        });
}

namespace {

// The share sheet opens on the next turn of the main queue, over the shelf.
void shelfShareShowActivityController(const std::shared_ptr<ShelfViewController>& shelf,
                                      std::vector<ui::ActivityItem> items) {
    std::weak_ptr<ShelfViewController> weakSelf = shelf;
    dispatch::MainQueue::shared().async([weakSelf, items = std::move(items)] {
        const auto self = weakSelf.lock();
        if (!self) return;
        auto sheet = std::make_shared<ui::ActivityViewController>(items, std::vector<std::shared_ptr<ui::Activity>>{});
        sheet->setExcludedActivityTypes(
            {ui::ActivityType::print, ui::ActivityType::assignToContact, ui::ActivityType::copyToPasteboard});
        // Only a share that went through earns the thumbs-up; a cancelled one stays quiet.
        sheet->setCompletionWithItemsHandler([](std::optional<std::string> /*activityType*/, bool completed) {
            if (completed) AlertUtil::showSuccess("", "👍👍👍");
        });
        self->present(sheet, true);
    });
}

}  // namespace

}  // namespace kartova
