#include "kartova/util/AlertUtil.hpp"

#include "dispatch/MainQueue.hpp"
#include "ui/components/MessageView.hpp"
#include "ui/controls/Button.hpp"

namespace kartova {
namespace {

void showBanner(std::string title, std::string message, ui::MessageView::Theme theme) {
    dispatch::MainQueue::shared().async([title = std::move(title), message = std::move(message), theme] {
        auto view = std::make_shared<ui::MessageView>();
        view->configureContent(title, message);
        view->button().setHidden(true);
        view->configureTheme(theme);
        auto options = AlertUtil::config();
        options.style = theme == ui::MessageView::Theme::error ? ui::InAppBanner::Style::danger
                                                                : ui::InAppBanner::Style::success;
        ui::InAppBanner::show(title, options, std::move(view));
    });
}

}  // namespace

const ui::InAppBanner::Options& AlertUtil::config() {
    static const ui::InAppBanner::Options options = [] {
        ui::InAppBanner::Options made;
        made.windowLevel = ui::InAppBanner::kStatusBarWindowLevel;
        return made;
    }();
    return options;
}

void AlertUtil::showError(std::string title, std::string message) {
    showBanner(std::move(title), std::move(message), ui::MessageView::Theme::error);
}

void AlertUtil::showSuccess(std::string title, std::string message) {
    showBanner(std::move(title), std::move(message), ui::MessageView::Theme::success);
}

}  // namespace kartova
