#include "retailers/brenmoor/home/BrenmoorDeliveryOptionsCellViewModel.hpp"

#include "foundation/Date.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/carts/OrderAPILayerProtocol.hpp"
#include "kartova/carts/ActivationUtility.hpp"
#include "kartova/carts/DeliveryMethods.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/resources/CalendarService.hpp"
#include "kartova/util/TimeRangeText.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

namespace kartova {
namespace {

struct BrenmoorSlotSpan {
    foundation::Date startDate;
    foundation::Date endDate;
};

std::optional<foundation::Date> brenmoorSlotDate(const Json& slot, const char* key,
                                                  const foundation::DateFormatter& formatter) {
    const auto it = slot.find(key);
    if (it == slot.end() || !it->is_string()) return std::nullopt;
    return formatter.parse(it->get_ref<const std::string&>());
}

/// The locale of the interface language for month and weekday names: Hebrew (the variant's own
/// language) when none is chosen.
std::string brenmoorSlotNamesLocale() {
    const auto code = PlatformActiveUILanguageCode();
    if (code.empty() || code == "he") return "he_IL";
    return code;
}

}  // namespace

rx::SignalProducer<rx::Unit, KovaError> BrenmoorDeliveryOptionsCellViewModel::loadTimeSlots() {
    const auto address = ActivationUtility::findActive<UserAddress>();
    const std::string id = address ? std::to_string(address->addressId()) : "-1";
    const auto layer = CustomizationLayer::current();
    const auto api = layer ? layer->apiCustomizationLayer() : nullptr;
    const auto orders = api ? api->orderAPILayer() : nullptr;
    if (!orders) {
        return rx::SignalProducer<rx::Unit, KovaError>::error(KovaError{std::nullopt, "No order API layer", -1});
    }
    std::weak_ptr<BrenmoorDeliveryOptionsCellViewModel> weak = weak_from_this();
    return orders->getTimeSlots(DeliveryMethods::homeDelivery, id)
        .flatMap(rx::FlattenStrategy::latest, [weak](const std::vector<Json>& slots) {
            if (const auto self = weak.lock()) return self->parseTimeSlots(slots);
            return rx::SignalProducer<rx::Unit, rx::NoError>::empty();
        });
}

rx::SignalProducer<rx::Unit, rx::NoError> BrenmoorDeliveryOptionsCellViewModel::parseTimeSlots(std::vector<Json> params) {
    std::weak_ptr<BrenmoorDeliveryOptionsCellViewModel> weak = weak_from_this();
    return rx::SignalProducer<rx::Unit, rx::NoError>(
        [weak, params = std::move(params)](const rx::Observer<rx::Unit, rx::NoError>& out, const rx::Lifetime&) {
            const auto self = weak.lock();
            if (!self) return;
            self->timeSlotsData = self->createTimeSlots(params);
            out.sendValue(rx::Unit{});
            out.sendCompleted();
        });
}

std::vector<BrenmoorDeliveryOptionsInnerCellViewModel> BrenmoorDeliveryOptionsCellViewModel::createTimeSlots(
    const std::vector<Json>& params) const {
    // A fixed wire format is read in the POSIX locale: a device locale with a 12-hour clock or
    // another calendar would fail every slot.
    const foundation::DateFormatter formatter(foundation::DateFormats::dateTime, foundation::TimeZone::current(),
                                              "en_US_POSIX");
    std::vector<BrenmoorSlotSpan> spans;
    for (const auto& slot : params) {
        if (!slot.is_object()) continue;
        const auto start = brenmoorSlotDate(slot, startKey, formatter);
        auto end = brenmoorSlotDate(slot, endKey, formatter);
        if (!end) end = brenmoorSlotDate(slot, endKeyAlternative, formatter);
        if (!start || !end) continue;
        spans.push_back({*start, *end});
    }
    std::stable_sort(spans.begin(), spans.end(),
                     [](const BrenmoorSlotSpan& a, const BrenmoorSlotSpan& b) { return a.startDate < b.startDate; });

    // Names in the shopper's interface language, so an English page reads "Friday" and a Hebrew
    // one "יום שישי"; all in the zone the texts were read in.
    const auto zone = foundation::TimeZone::current();
    const auto locale = brenmoorSlotNamesLocale();
    const foundation::Calendar calendar(zone);
    const foundation::DateFormatter monthName("MMMM", zone, locale);
    const foundation::DateFormatter weekdayName("EEEE", zone, locale);
    std::vector<BrenmoorDeliveryOptionsInnerCellViewModel> result;
    result.reserve(spans.size());
    for (const auto& span : spans) {
        result.push_back({std::to_string(calendar.components(span.startDate).day), monthName.format(span.startDate),
                          weekdayName.format(span.startDate),
                          timeRangeText(getCurrentTimeString(span.startDate, ":"), getCurrentTimeString(span.endDate, ":"))});
    }
    return result;
}

}  // namespace kartova
