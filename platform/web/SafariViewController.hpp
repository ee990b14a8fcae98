#pragma once

#include "ui/controllers/ViewController.hpp"

#include <memory>
#include <string>
#include <vector>

namespace kartova::web {

class SafariViewController;

class SafariViewControllerDelegate {
public:
    virtual ~SafariViewControllerDelegate() = default;
    /// The user closed the browser (its Done button).
    virtual void safariViewControllerDidFinish(SafariViewController& controller) = 0;
};

/// Stand-in for the in-app browser: shows one address and records where it went. Nothing is
/// fetched; a test plays the page: it reads the address, navigates, or taps Done. A redirect to
/// the application's own URL scheme is handed to the application by the test, as the system
/// would do.
class SafariViewController : public ui::ViewController {
public:
    struct Configuration {
        bool entersReaderIfAvailable = false;
    };

    explicit SafariViewController(std::string url) : SafariViewController(std::move(url), Configuration()) {}
    SafariViewController(std::string url, Configuration configuration);

    const std::string& url() const { return url_; }
    const Configuration& configuration() const { return configuration_; }
    /// Every address shown, the first one first.
    const std::vector<std::string>& visitedURLs() const { return visited_; }

    std::shared_ptr<SafariViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SafariViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    /// Scripted navigation: the page moves to `url`.
    void navigate(std::string url);
    /// Scripted Done button: dismisses the browser, then tells the delegate.
    void tapDone();

private:
    std::string url_;
    Configuration configuration_;
    std::vector<std::string> visited_;
    std::weak_ptr<SafariViewControllerDelegate> delegate_;
};

}  // namespace kartova::web
