#pragma once

#include "kartova/elements/base/ChangeButtonNameDelegate.hpp"
#include "maps/Geometry.hpp"
#include "ui/views/View.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class DefaultAddressPopup;
class KovaAddressPopupViewModel;
class MaterialDesignTextField;

/// Where the address form's messages go (the page that hosts the form shows them).
class GDPRMessageDelegate {
public:
    virtual ~GDPRMessageDelegate() = default;
    virtual void showMessageWithText(const std::string& text) = 0;
    /// The same with links in the text; optional.
    virtual void showMessageWithTextLinks(const std::string& /*text*/, const std::vector<std::string>& /*links*/) {}
};

/// The base of the address entry popup: its model and the host's button titles.
class KovaAddressPopup : public ui::View, public RetitlesHostButtons {
public:
    const char* typeName() const override { return "KovaAddressPopup"; }

    struct Constants {
        /// The store picker keeps its my-location button this high and this far above its drawer.
        static constexpr ui::Float locationButtonSize = 50;
        static constexpr ui::Float locationButtonOffset = 10;
    };

    /// Not owned: the page that opened the popup.
    std::weak_ptr<GDPRMessageDelegate> messageDelegate;
    std::shared_ptr<KovaAddressPopupViewModel> addressViewModel;

    /// Where the suggestion table goes under a field; the zero rectangle here.
    virtual ui::Rect getFrameForAutoCompleteTableView(MaterialDesignTextField* /*field*/) { return {}; }
    /// Tells the shopper that the typed address is stored already; nothing here.
    virtual void showMessageForExistAddress() {}
    /// The whole check of the typed address: the completion runs exactly once with (acceptable,
    /// accepted earlier and unchanged since).
    virtual void validate(bool showErrors, std::function<void(bool valid, bool alreadyAccepted)> completion) = 0;
    /// Runs the check with errors shown and hands over the model only when the address had been
    /// accepted earlier and nothing changed since.
    void getAddressData(std::function<void(std::shared_ptr<KovaAddressPopupViewModel>)> completion);
    /// The model's map point from its location text "POINT(latitude longitude)"; none without a
    /// model, without a text, or for a text that is not two numbers in that form.
    std::optional<maps::LocationCoordinate2D> prepareCoordinates() const;
    /// Fills the form's name, city, street, house, floor and apartment fields and its zip line
    /// from the model; an absent value clears its field. Nothing without a form.
    void prepareBasicAddressPopup(DefaultAddressPopup* view) const;
};

}  // namespace kartova
