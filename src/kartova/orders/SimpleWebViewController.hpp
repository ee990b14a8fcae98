#pragma once

#include "ui/controllers/ViewController.hpp"
#include "web/WebView.hpp"

#include <memory>
#include <optional>

namespace kartova {

/// A page in a web view filling the screen, with a close button; shows a request made by the
/// SDK (the order receipt with the session's headers).
class SimpleWebViewController : public ui::ViewController {
public:
    const char* typeName() const override { return "SimpleWebViewController"; }

    std::shared_ptr<web::WebView> webView;
    std::shared_ptr<ui::Button> closeButton;

    /// Loads the request once the view exists.
    void setup(web::URLRequest request);
    const std::optional<web::URLRequest>& request() const { return request_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    std::optional<web::URLRequest> request_;
};

}  // namespace kartova
