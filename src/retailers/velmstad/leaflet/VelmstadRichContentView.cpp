#include "retailers/velmstad/leaflet/VelmstadRichContentView.hpp"

#include "retailers/velmstad/leaflet/FolderWebView.hpp"

#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/keys/TextKeysHome.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/ApplicationObservers.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/Timer.hpp"
#include "ui/app/Application.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/ScrollView.hpp"

namespace kartova {

namespace {

using LeafletCellTheme = keys::theme::HomePage::FolderPromoCell;
using LeafletCellTexts = keys::text::HomePage::Folder;

}  // namespace

bool VelmstadRichContentView::isLeaflet() const {
    return object && !object->isInvalidated() && object->contentType() == "magazine";
}

void VelmstadRichContentView::initUI() {
    RichContentView::initUI();
    const auto f = frame();
    initFolderOverlayInfoView(f);
    initCloseFolderButton(f);
}

void VelmstadRichContentView::initWebView(const ui::Rect& f) {
    if (!isLeaflet()) {
        if (std::dynamic_pointer_cast<FolderWebView>(bottomWebView)) {
            bottomWebView->removeFromSuperview();
            bottomWebView.reset();
        }
        // The generic page's plain web view, the page as its delegate, emptied.
        RichContentView::initWebView(f);
        return;
    }
    const ui::Rect webFrame{0, 0, f.size.width, f.size.height - closeButtonHeight};
    if (bottomWebView && !std::dynamic_pointer_cast<FolderWebView>(bottomWebView)) {
        bottomWebView->removeFromSuperview();
        bottomWebView.reset();
    }
    if (!bottomWebView) {
        bottomWebView = ui::View::make<FolderWebView>(webFrame);
        bottomWebView->setBackgroundColor(ui::Color::white());
        scrollView->addSubview(bottomWebView);
    }
    bottomWebView->setFrame(webFrame);
    // A leaflet served from elsewhere than its publisher's site (the backend's) starts at the
    // content's address.
    std::static_pointer_cast<FolderWebView>(bottomWebView)->leafletRoot = object->contentBodyUrl();
}

void VelmstadRichContentView::loadContent(const std::string& type) {
    if (type == "magazine") {
        loadFolder();
    } else {
        RichContentView::loadContent(type);
    }
}

void VelmstadRichContentView::loadFolder() {
    youtubePlayer->setHidden(true);
    closeFolderButton->setHidden(false);
    imageView->setHidden(false);
    folderOverlayInfoView->setHidden(false);
    loadPicture(false);
    if (youtubePlayer->delegate == this) youtubePlayer->delegate = nullptr;
}

void VelmstadRichContentView::loadArticle() {
    closeFolderButton->setHidden(true);
    folderOverlayInfoView->setHidden(true);
    RichContentView::loadArticle();
    loadBody(true);
}

void VelmstadRichContentView::loadYoutubeVideo() {
    if (object && !object->isInvalidated() && object->contentType() == "video") {
        closeFolderButton->setHidden(true);
        folderOverlayInfoView->setHidden(true);
    }
    RichContentView::loadYoutubeVideo();
}

void VelmstadRichContentView::loadWebView(bool close) {
    initWebView(frame());
    if (isLeaflet()) {
        youtubePlayer->setHidden(true);
        imageView->setHidden(!close);
        folderOverlayInfoView->setHidden(!close);
    }
    loadBody(true);
}

void VelmstadRichContentView::closeFullSize() {
    if (const auto pager = delegate.lock()) pager->closeFullSize();
}

void VelmstadRichContentView::initFolderOverlayInfoView(const ui::Rect& f) {
    const ui::Rect panelFrame{0, 0, f.size.width, LayoutConstants::richContentViewMinimalHeight() - 40};
    const double width = 0.6 * panelFrame.size.width - 32;
    // The texts stand on the reading side, 16 points in from its edge.
    const double x = Utilities::isRTL() ? panelFrame.size.width - 16 - width : 16;
    if (folderOverlayInfoView) {
        folderOverlayInfoView->setFrame(panelFrame);
        for (const auto& label : folderOverlayInfoView->subviews()) {
            const auto at = label->frame();
            label->setFrame({x, at.origin.y, width, at.size.height});
        }
        return;
    }
    folderOverlayInfoView = ui::View::make<ui::View>(panelFrame);
    folderOverlayInfoView->setHidden(true);
    folderOverlayInfoView->setClipsToBounds(true);
    folderOverlayInfoView->setBackgroundColor(ui::Color::clear());
    struct LabelSpec {
        double y, height;
        const char* font;
        const char* color;
        const char* text;
        bool shrinks;
    };
    for (const auto& spec : {LabelSpec{16, 75, LeafletCellTheme::topLabelTextFont, LeafletCellTheme::topLabelTextColor, LeafletCellTexts::topLabelText, true},
                             LabelSpec{86, 50, LeafletCellTheme::middleLabelTextFont, LeafletCellTheme::middleLabelTextColor,
                                       LeafletCellTexts::middleLabelText, false},
                             LabelSpec{140, 40, LeafletCellTheme::bottomLabelTextFont, LeafletCellTheme::bottomLabelTextColor,
                                       LeafletCellTexts::bottomLabelText, false}}) {
        auto label = ui::View::make<ui::Label>(ui::Rect{x, spec.y, width, spec.height});
        label->setNumberOfLines(0);
        label->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
        ThemeBindings::set_font(*label, std::string(spec.font));
        ThemeBindings::set_textColor(*label, std::string(spec.color));
        ThemeBindings::set_text(*label, std::string(spec.text));
        if (spec.shrinks) label->setAdjustsFontSizeToFitWidth(true);
        folderOverlayInfoView->addSubview(label);
    }
    addSubview(folderOverlayInfoView);
}

void VelmstadRichContentView::initCloseFolderButton(const ui::Rect& contentFrame) {
    const double margin = isStatusBarInCall() ? 60 : ui::Application::shared().statusBarFrame().size.height + 40;
    const ui::Rect buttonFrame{0, contentFrame.size.height - margin - closeButtonHeight, contentFrame.size.width, closeButtonHeight};
    if (closeFolderButton) {
        closeFolderButton->setFrame(buttonFrame);
        return;
    }
    closeFolderButton = ui::View::make<ui::Button>(buttonFrame);
    ThemeBindings::setT_backgroundColor(*closeFolderButton, std::string(LeafletCellTheme::closeButtonBackgroundColor));
    ThemeBindings::set_tintColor(*closeFolderButton, std::string(LeafletCellTheme::closeButtonTextColor));
    ThemeBindings::_setTitleColor(*closeFolderButton, std::string(LeafletCellTheme::closeButtonTextColor), ui::controlStateNormal);
    ThemeBindings::set_font(closeFolderButton->titleLabel(), std::string(keys::theme::HomePage::goShoppingViewTitleTextFont));
    ThemeBindings::_setTitle(*closeFolderButton, std::string(LeafletCellTexts::closeButtonText), ui::controlStateNormal);
    closeFolderButton->setHidden(false);
    closeFolderButton->addTarget(this, [this](ui::Control&) { closeFullSize(); }, ui::touchUpInside);
    addSubview(closeFolderButton);
}

}  // namespace kartova
