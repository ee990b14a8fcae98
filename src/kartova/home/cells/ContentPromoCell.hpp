#pragma once

#include "foundation/Json.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/CollectionView.hpp"

#include <cstdint>
#include <memory>

namespace kartova {

class RichContentViewController;
class RichContentViewDelegate;

/// A cell that hosts the rich content pages (articles and shoppable videos), made once per cell.
/// The pages are a child controller: the screen showing the cell hands itself over with
/// `moveToHost`. Main thread.
class ContentPromoCell : public ui::CollectionViewCell {
public:
    ContentPromoCell();
    ~ContentPromoCell() override;
    const char* typeName() const override { return "ContentPromoCell"; }
    void layoutSubviews() override;

    std::shared_ptr<ui::View> contentContainerView;
    std::shared_ptr<RichContentViewController> richContentView;
    /// The content asked for, or the one in front since the shopper turned the pages (0: none).
    std::int64_t contentId = 0;

    /// Makes the pages on the first call, reporting to the home page's analytics; later calls
    /// only fit them to the container again.
    virtual void setupUI();
    /// Reads the contents again and shows the one `contentId` names, when it is still there.
    virtual void play();
    /// Stops whatever the pages play.
    virtual void stop();
    /// The content to show: a number, or an object with "content_id". Anything else is ignored.
    virtual void setupData(const Json& data);

    /// Makes the pages a child of `host`, leaving the previous host first.
    void moveToHost(ui::ViewController& host);
    /// Hears what the pages report (page changes, top-bar taps); held weakly.
    void setDelegate(std::weak_ptr<RichContentViewDelegate> delegate);

private:
    class PagesListener;
    std::shared_ptr<PagesListener> listener_;
    void showContentId();
};

}  // namespace kartova
