#include "kartova/orders/SimpleWebViewController.hpp"

#include "ui/controls/Button.hpp"

namespace kartova {

void SimpleWebViewController::setup(web::URLRequest request) {
    request_ = std::move(request);
    if (webView) webView->load(*request_);
}

void SimpleWebViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view().setBackgroundColor(ui::Color::white());
    webView = ui::View::make<web::WebView>();
    webView->setAccessibilityIdentifier("SimpleWebViewController_webView");
    view().addSubview(webView);
    closeButton = ui::View::make<ui::Button>();
    closeButton->setAccessibilityIdentifier("SimpleWebViewController_closeButton");
    closeButton->setTitle(std::string("✕"));
    closeButton->setTitleColor(ui::Color::black());
    closeButton->addTarget(this, [this](ui::Control&) { dismiss(true); }, ui::touchUpInside);
    view().addSubview(closeButton);
    if (request_) webView->load(*request_);
}

void SimpleWebViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto bounds = view().bounds();
    const auto top = view().safeAreaInsets().top;
    webView->setFrame({0, top + 44, bounds.size.width, bounds.size.height - top - 44});
    closeButton->setFrame({bounds.size.width - 52, top, 44, 44});
}

}  // namespace kartova
