#pragma once

#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <any>
#include <functional>
#include <memory>

namespace kartova {

class DefaultCheckoutDataModel;
class PurchaseCheckoutViewController;
enum class DefaultPurchaseBottomPanelStates;

/// The checkout page a bottom popup's nib is loaded for (the screen registry passes the page as
/// the nib's owner); none when the nib is loaded without one, as the renderer does.
std::shared_ptr<PurchaseCheckoutViewController> checkoutPageOwning(std::any& owner);

/// The popups' reach into their page, held weakly: the page's checkout (none once it is gone) and
/// the state of its bottom panel.
std::function<std::shared_ptr<DefaultCheckoutDataModel>()> checkoutOf(
    const std::shared_ptr<PurchaseCheckoutViewController>& screen);
std::function<void(DefaultPurchaseBottomPanelStates)> bottomPanelOf(
    const std::shared_ptr<PurchaseCheckoutViewController>& screen);

/// Registers the nib of a popup that hosts a profile page: as wide as its checkout page and 240
/// high, made by `make` for that frame and page.
using PagePopupMaker = std::function<std::shared_ptr<ui::View>(
    const ui::Rect& frame, const std::shared_ptr<PurchaseCheckoutViewController>& screen)>;
void registerPagePopup(ui::ScreenRegistry& registry, const char* nibName, PagePopupMaker make);
/// Shows `page` in `popup`, a child of `parent` when there is one.
void hostPage(ui::View& popup, const std::shared_ptr<ui::ViewController>& page, ui::ViewController* parent);

}  // namespace kartova
