#include "web/SafariViewController.hpp"

namespace kartova::web {

SafariViewController::SafariViewController(std::string url, Configuration configuration)
    : url_(std::move(url)), configuration_(configuration) {
    visited_.push_back(url_);
}

void SafariViewController::navigate(std::string url) {
    url_ = std::move(url);
    visited_.push_back(url_);
}

void SafariViewController::tapDone() {
    auto self = std::static_pointer_cast<SafariViewController>(shared_from_this());
    dismiss(true, [self] {
        if (const auto delegate = self->delegate()) delegate->safariViewControllerDidFinish(*self);
    });
}

}  // namespace kartova::web
