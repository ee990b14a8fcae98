#pragma once

#include "foundation/Json.hpp"
#include "kartova/address/KovaAddressPopup.hpp"
#include "ui/views/View.hpp"

#include <memory>

namespace kartova {

/// The base the profile code holds of an edit-user popup (the content of a popup container):
/// the user JSON it exchanges with its owner, and whether its picture is a placeholder.
class KovaEditUserPopup : public ui::View {
public:
    const char* typeName() const override { return "KovaEditUserPopup"; }

    /// Marks a popup for a new user; nothing in the SDK reads it.
    bool isNew = true;
    /// The picture shows a gender placeholder, not the shopper's picture.
    bool isPlaceholderPic = true;
    std::shared_ptr<GDPRMessageDelegate> messageDelegate;

    /// The user JSON: what the owner handed in, overlaid with the form after a confirmation.
    /// An empty object until something is stored.
    const Json& userDataJson() const { return userDataJson_; }
    void setUserDataJson(Json json) { userDataJson_ = std::move(json); }

private:
    Json userDataJson_ = Json::object();
};

}  // namespace kartova
