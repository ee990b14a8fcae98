#pragma once

#include "maps/Geometry.hpp"
#include "ui/views/View.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

class KovaAddressPopupViewModel;
class MaterialDesignTextField;

/// A popup's host retitles its buttons through this (the popup container, the screen that holds
/// the popup).
class ChangeButtonNameDelegate {
public:
    virtual ~ChangeButtonNameDelegate() = default;
    virtual void changeOkButtonTitle(const std::string& /*text*/) {}
    virtual void changeCancelButtonTitle(const std::string& /*text*/) {}
};

/// The base of the address entry popup: its model and the host's button titles.
class KovaAddressPopup : public ui::View {
public:
    const char* typeName() const override { return "KovaAddressPopup"; }

    std::weak_ptr<ChangeButtonNameDelegate> changeButtonNameDelegate;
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
    /// The model's map point, latitude first.
    std::optional<maps::LocationCoordinate2D> prepareCoordinates() const;
};

}  // namespace kartova
