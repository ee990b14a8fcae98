#include "kartova/signin/RegistrationSteps.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/keys/TextKeysWalkThrough.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/signin/KovaLoginScreen.hpp"
#include "kartova/signin/ViewWithStickingBottomView.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/animation/Transaction.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/View.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace kartova::RegistrationSteps {
namespace {

using Alert = WalkThroughScreenLocalization::FourthPage;

std::string localized(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }

}  // namespace

void signUp(KovaLoginScreen& page, std::function<void(KovaLoginScreen&)> succeeded,
            std::function<void(KovaLoginScreen&)> failed) {
    const auto views = CustomizationLayer::current()->loginViewsCustomizationLayer();
    const std::weak_ptr<ui::ViewController> weak = page.weak_from_this();
    auto finish = [weak, succeeded, failed](std::optional<bool> answer, std::optional<KovaError> error) {
        const auto screen = std::dynamic_pointer_cast<KovaLoginScreen>(weak.lock());
        if (!screen) return;
        if (answer == true) {
            if (succeeded) succeeded(*screen);
            return;
        }
        // A false answer is no account: the shopper is told so, never sent on as registered.
        showFailure(*screen, error ? error : KovaError("Register User Error", "The sign-up was not completed", 26));
        if (failed) failed(*screen);
    };
    if (!views) {
        finish(std::nullopt, KovaError("Register User Error", "No sign-up service is available", 26));
        return;
    }
    auto answered = std::make_shared<bool>(false);
    views->registerUser()
        .observeOn(rx::QueueScheduler::main())
        .start(rx::Observer<bool, KovaError>({
            .value =
                [finish, answered](bool result) {
                    *answered = true;
                    finish(result, std::nullopt);
                },
            .failed =
                [finish, answered](const KovaError& error) {
                    *answered = true;
                    finish(std::nullopt, error);
                },
            .completed =
                [finish, answered] {
                    if (!*answered) finish(std::nullopt, std::nullopt);
                },
        }));
}

void keepPasswordForRetry(std::optional<std::string>& held) {
    const auto auth = CustomizationLayer::current()->authManager();
    if (!auth || !auth->registrationData().is_object()) return;
    auto& form = auth->registrationData();
    const auto account = form.find("account");
    if (account == form.end() || !account->is_object()) return;
    const auto password = account->find("password");
    if (password != account->end() && password->is_string()) {
        held = password->get<std::string>();
    } else if (held) {
        (*account)["password"] = *held;
    }
}

void showFailure(KovaLoginScreen& page, const std::optional<KovaError>& error) {
    if (!error) return;
    auto alert = ui::AlertController::make(localized(Alert::errorAlertTitle), localized(Alert::errorAlertMessage),
                                           ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction::make(localized(Alert::errorAlertOkText), ui::AlertAction::Style::defaultStyle));
    page.present(alert, true);
    KovaEventManager::current()->registrationFail();
    Utilities::printError(error->message, Json::object(), "Did fail registering user");
}

void launchAsRegistered(KovaLoginScreen& page, std::function<void(KovaLoginScreen&)> done) {
    const auto launch = CustomizationLayer::current()->launchManager();
    const std::weak_ptr<ui::ViewController> weak = page.weak_from_this();
    auto finished = [weak, done](bool success, std::optional<KovaError> error) {
        const auto screen = std::dynamic_pointer_cast<KovaLoginScreen>(weak.lock());
        if (!screen) return;
        if (!success) Utilities::print("Loading the registered user failed: " + (error ? error->message : std::string()));
        if (done) done(*screen);
        // Whatever the launch manager made of it (the application open, or its splash while the
        // catalogue loads): the walk-through leaves its navigation stack.
        auto logged = [] { Utilities::print("Finished registration"); };
        if (auto* navigation = screen->navigationController()) {
            ui::Transaction::begin();
            ui::Transaction::setCompletionBlock(logged);
            navigation->popViewController(true);
            ui::Transaction::commit();
        } else if (auto* owner = screen->parent(); owner && owner->presentingViewController()) {
            owner->dismiss(true, logged);
        }
    };
    if (!launch) {
        finished(false, std::nullopt);
        return;
    }
    launch->launchAsRegistered(std::move(finished));
}

void dockContinueBar(KovaLoginScreen& page) {
    if (ui::Responder::currentFirstResponder() || !page.isViewLoaded() || !page.view().window()) return;
    if (const auto root = page.viewWithContinueView(); root && root->isShowingInputAccesoryView) {
        root->becomeFirstResponder();
    }
}

void styleField(MaterialDesignTextField& field, const FieldTheme& theme, const std::string& placeholder) {
    ThemeBindings::set_textColor(field, theme.textColor);
    ThemeBindings::set_font(field, theme.textFont);
    ThemeBindings::set_placeholderColor(field, theme.placeholderColor);
    ThemeBindings::set_placeholderFont(field, theme.placeholderFont);
    ThemeBindings::set_errorFont(field, theme.errorFont);
    ThemeBindings::set_borderActiveColor(field, theme.activeBorder);
    ThemeBindings::set_borderInactiveColor(field, theme.inactiveBorder);
    field.setPlaceholder(ResourceManager::shared().LocalizedStringBy(placeholder));
    field.setBackgroundColor(ui::Color::clear());
    field.setClipsToBounds(true);
    field.setTextAlignment(ui::TextAlignment::natural);
    // The error under the field reads from the same side as the field.
    field.setErrorTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
}

double layoutColumn(ui::View& root, ui::View& column, const std::vector<std::pair<ui::View*, double>>& parts,
                    double spacing, double margin, double offset) {
    const auto bounds = root.bounds();
    const auto safe = root.safeAreaInsets();
    const double width = std::max(0.0, bounds.width() - 2 * margin);
    double y = 0;
    for (const auto& [part, height] : parts) {
        if (!part || part->isHidden()) continue;
        part->setFrame({0, y, width, height});
        y += height + spacing;
    }
    const double height = std::max(0.0, y - spacing);
    const double free = bounds.height() - safe.top - safe.bottom;
    column.setFrame({margin, safe.top + std::max(0.0, (free - height) / 2) + offset, width, height});
    return height;
}

double textHeight(const ui::Label& label, double width) {
    if (label.text().empty()) return 0;
    return std::ceil(label.sizeThatFits({width, 1e6}).height);
}

void fadeAboveSafeArea(ui::View& root, const std::vector<ui::View*>& labels) {
    const double top = root.safeAreaInsets().top;
    for (auto* label : labels) {
        if (!label || !label->superview()) continue;
        const auto frame = label->superview()->convertRectTo(label->frame(), &root);
        label->setAlpha(frame.minY() < top - 0.5 ? 0 : 1);
    }
}

void fadeUnderContinueBar(KovaLoginScreen& page, const std::vector<ui::View*>& rows) {
    auto& root = page.view();
    // The keyboard's frame holds the bar riding on it (or the bar alone, docked).
    const auto keyboard = page.keyboardShown() ? page.keyboardSize() : std::nullopt;
    const double barTop = root.bounds().height() - (keyboard ? keyboard->height : 0);
    for (auto* row : rows) {
        if (!row || !row->superview()) continue;
        const auto frame = row->superview()->convertRectTo(row->frame(), &root);
        row->setAlpha(frame.maxY() > barTop + 0.5 ? 0 : 1);
    }
}

}  // namespace kartova::RegistrationSteps
