#include "kartova/profile/KovaStoreCardCell.hpp"

#include "kartova/common/Constants.hpp"

#include <charconv>
#include <cmath>

namespace kartova {

KovaStoreCardCell::KovaStoreCardCell() { KovaStoreCardCell::setupUI(); }

KovaStoreCardCell::KovaStoreCardCell(const ui::Rect& frame) : ReusebleCell(frame) { KovaStoreCardCell::setupUI(); }

void KovaStoreCardCell::setupUI() { padding = ProfileCards::devicePadding(); }

void KovaStoreCardCell::setupCell(const CardCellParams& params) {
    isActive = ProfileCards::param<bool>(params, Constants::K_IS_ACTIVE).value_or(false);
    setupUI();
}

std::string KovaStoreCardCell::coordinateText(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, error == std::errc() ? end : buffer);
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

std::optional<std::string> KovaStoreCardCell::getAddressCoordinates() const {
    const double latitude = store ? store->storeLatitude() : 0;
    const double longitude = store ? store->storeLongitude() : 0;
    return coordinateText(latitude) + " " + coordinateText(longitude);
}

}  // namespace kartova
