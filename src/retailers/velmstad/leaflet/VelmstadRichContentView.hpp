#pragma once

#include "kartova/richcontent/RichContentView.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>

namespace kartova {

/// A rich content page that also shows the Velmstad leaflet (content type "magazine"): its
/// cover with an information panel at normal size, the leaflet itself in a FolderWebView at
/// full size, and a close-leaflet button that takes the shelf back from full size. Articles and
/// videos show as on the generic page. Build with RichContentView::create<VelmstadRichContentView>.
class VelmstadRichContentView : public RichContentView {
public:
    using RichContentView::RichContentView;
    const char* typeName() const override { return "VelmstadRichContentView"; }

    std::shared_ptr<ui::View> folderOverlayInfoView;
    std::shared_ptr<ui::Button> closeFolderButton;

    void initUI() override;
    /// A FolderWebView for a leaflet, a plain web view (the page its delegate) otherwise.
    void initWebView(const ui::Rect& frame) override;
    void loadYoutubeVideo() override;
    void loadArticle() override;
    void loadWebView(bool close) override;

    void initFolderOverlayInfoView(const ui::Rect& frame);
    void initCloseFolderButton(const ui::Rect& contentFrame);
    /// The close-leaflet button: the shelf leaves full size and closes the pages.
    void closeFullSize();
    void loadFolder();

    bool isLeaflet() const;

protected:
    /// A leaflet ("magazine") shows its folder; the other kinds as on the generic page.
    void loadContent(const std::string& type) override;
};

}  // namespace kartova
