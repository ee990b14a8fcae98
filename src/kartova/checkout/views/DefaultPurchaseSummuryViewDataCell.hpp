#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/TableViewCell.hpp"

#include <memory>

namespace kartova {

class DefaultCheckoutDataModel;

/// The details row of the order summary: where the order goes (address or store), when (the
/// reserved slot) and, for digital products, the e-mail they are sent to. Made from its nib;
/// each fill sets what it decides and leaves the rest as the last use left it.
class DefaultPurchaseSummuryViewDataCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "DefaultPurchaseSummuryViewDataCell";

    DefaultPurchaseSummuryViewDataCell();
    const char* typeName() const override { return "DefaultPurchaseSummuryViewDataCell"; }
    void awakeFromNib() override;
    void layoutSubviews() override;

    std::shared_ptr<ui::View> timeslotStackView;
    std::shared_ptr<ui::View> mainView;
    std::shared_ptr<ui::View> deliveryBlockMainView;
    std::shared_ptr<ui::Label> deliveryBlockHeader;
    std::shared_ptr<ui::Label> deliveryBlockLabel;
    std::shared_ptr<ui::View> timeslotBlockMainView;
    std::shared_ptr<ui::Label> timeslotBlockHeader;
    std::shared_ptr<ui::Label> timeslotBlockLabel;
    std::shared_ptr<ui::View> digitalBlockMainView;
    std::shared_ptr<ui::Label> digitalBlockHeader;
    std::shared_ptr<ui::Label> digitalBlockLabel;
    std::shared_ptr<ui::Label> digitalBlockEmail;

    virtual void setupHeaders();
    virtual void setupLabels();
    /// Delivery and slot blocks unless the checkout is delivered nowhere, then the digital one.
    virtual void setData(const DefaultCheckoutDataModel& purchaseObject);
    virtual void fillDeliveryBlock(const DefaultCheckoutDataModel& purchaseObject);
    virtual void fillTimeslotBlock(const DefaultCheckoutDataModel& purchaseObject);
    virtual void fillDigitalBlock(const DefaultCheckoutDataModel& purchaseObject);

    /// Registers the row's nib with the shared screen registry (once).
    static void registerNib();
};

}  // namespace kartova
