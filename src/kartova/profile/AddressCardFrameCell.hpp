#pragma once

#include "kartova/profile/KovaAddressCardCell.hpp"
#include "kartova/profile/MapCardCell.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace kartova {

extern template class MapCardCell<KovaAddressCardCell>;

/// The default address card: a map of the address with a pin (or a given picture), the
/// address's name under it and a check mark over the top right corner. Maps come from the shared
/// snapshot helper, drawn once per place. Main thread.
class AddressCardFrameCell : public MapCardCell<KovaAddressCardCell> {
public:
    AddressCardFrameCell();
    explicit AddressCardFrameCell(const ui::Rect& frame);
    const char* typeName() const override { return "AddressCardFrameCell"; }

    /// The map spans this many metres each way.
    static constexpr double kSnapshotDistance = 5000;

    /// The latitude and longitude texts of a "POINT(lat lon)" location: every "POINT(" and ")"
    /// taken out, the rest split at single blanks, the first two parts; none with fewer parts.
    /// The texts are not checked as numbers here (the snapshot helper reads them).
    static std::optional<std::pair<std::string, std::string>> locationTexts(const std::optional<std::string>& location);

    /// "data" (a UserAddress, required), "isSelectedMode", "image", "imageURL". The same address
    /// again without `forceUpdate` only refreshes the check mark.
    void setupCell(const CardCellParams& params, bool forceUpdate) override;

    void initCardStyle() override;
    void initThemes() override;
    /// Picking mode empties the mark; otherwise it shows the check.
    virtual void handleActivationState(bool forseValue);
    virtual void fillWithData(const std::optional<std::string>& name, std::shared_ptr<const ui::Image> image,
                              const std::optional<std::string>& imageURL);
    void setImageWithURL(const std::string& url) override;
    void setSnapShotImage() override;

protected:
    ui::Float snapShotCornerRadius(ui::Float height) const override;
};

/// An address card laid out by the "AddressCardCell" nib: a map picture and a name that it only
/// styles (no page fills it).
class AddressCardCell : public MapNibCardCell {
public:
    static constexpr const char* nibName = "AddressCardCell";
    explicit AddressCardCell(FromNib nib) : MapNibCardCell(nib) {}
    const char* typeName() const override { return "AddressCardCell"; }
    static void registerNib(ui::ScreenRegistry& registry);

    void applyAttribute(const ReusebleCellAttribute& attribute) override;
};

}  // namespace kartova
