#include "kartova/elements/widgets/LayoutConstants.hpp"

#include "foundation/SharedInstances.hpp"
#include "kartova/util/DeviceExtensions.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/core/DeviceProfile.hpp"

#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <string_view>

namespace kartova {

namespace {

// Values already worked out, by name; emptied by a shared-instance reset so each test sees the
// screen it set up.
std::map<std::string_view, double>& cache() {
    static std::map<std::string_view, double> values;
    static std::once_flag registered;
    std::call_once(registered, [] {
        foundation::registerSharedInstanceReset("kartova.LayoutConstants", [] { values.clear(); });
    });
    return values;
}

double once(std::string_view name, const std::function<double()>& compute) {
    auto& values = cache();
    if (auto found = values.find(name); found != values.end()) return found->second;
    const double value = compute();
    values.emplace(name, value);
    return value;
}

ui::Size screenSize() { return ui::Screen::main().bounds().size; }

bool isNotchedPhone() { return DeviceExtensions::isNotched(); }

}  // namespace

double LayoutConstants::mainScreenHeight() {
    return once("mainScreenHeight", [] { return screenSize().height; });
}

double LayoutConstants::mainScreenWidth() {
    return once("mainScreenWidth", [] { return screenSize().width; });
}

double LayoutConstants::navigationBarHeight() {
    return once("navigationBarHeight",
                [] { return ui::Application::shared().statusBarFrame().size.height + 44.0; });
}

double LayoutConstants::bottomBarHeight() {
    return once("bottomBarHeight", [] {
        double height = screenSize().width * 0.133;
        if (isNotchedPhone()) {
            if (const ui::Window* window = ui::Application::shared().keyWindow())
                height += window->safeAreaInsets().bottom;
        }
        return height;
    });
}

double LayoutConstants::bottomBarBottomViewHeight() {
    return once("bottomBarBottomViewHeight", [] { return isNotchedPhone() ? 20.0 : 0.0; });
}

double LayoutConstants::bottomBarHeightForTopState() {
    return once("bottomBarHeightForTopState", [] { return screenSize().height * 0.08; });
}

double LayoutConstants::bottomBarToCategories() {
    return once("bottomBarToCategories", [] { return 0.0; });
}

double LayoutConstants::bottomBarToBarCode() {
    return once("bottomBarToBarCode", [] { return 0.0; });
}

void LayoutConstants::setBottomBarToCategories(double value) { cache()["bottomBarToCategories"] = value; }

void LayoutConstants::setBottomBarToBarCode(double value) { cache()["bottomBarToBarCode"] = value; }

double LayoutConstants::productInfoViewHeight() {
    return once("productInfoViewHeight", [] { return (screenSize().height - navigationBarHeight()) * 0.6; });
}

double LayoutConstants::productInfoViewMinimumHeight() {
    return once("productInfoViewMinimumHeight", [] { return productInfoViewHeight() * 0.75; });
}

double LayoutConstants::categoriesViewPartiallyOpenedHeight() {
    return once("categoriesViewPartiallyOpenedHeight", [] {
        return (screenSize().height - navigationBarHeight()) * 0.4 - bottomBarHeight() + bottomBarBottomViewHeight();
    });
}

double LayoutConstants::categoriesViewFullyOpenedHeight() {
    return once("categoriesViewFullyOpenedHeight", [] {
        return (screenSize().height - navigationBarHeight()) * 0.6 - bottomBarHeight() + bottomBarBottomViewHeight();
    });
}

double LayoutConstants::purchaseViewPopUpHeight() { return 240.0; }

double LayoutConstants::richContentViewMinimalHeight() {
    return std::round(mainScreenWidth() * 0.0625 * 9) + bottomBarHeight();
}

}  // namespace kartova
