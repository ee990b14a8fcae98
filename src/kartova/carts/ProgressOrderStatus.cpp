#include "kartova/carts/ProgressOrderStatus.hpp"

#include <array>
#include <utility>

namespace kartova {
namespace {

constexpr std::array<std::pair<ProgressOrderStatus, std::string_view>, 12> kProgressTexts{{
    {ProgressOrderStatus::undefined, "UNDEFINED"},
    {ProgressOrderStatus::newOrder, "NEW"},
    {ProgressOrderStatus::waitingForProcessing, "WAITING_FOR_PROCESSING"},
    {ProgressOrderStatus::waitingForTreatment, "WAITING_FOR_TREATMENT"},
    {ProgressOrderStatus::inProgress, "IN_PROGRESS"},
    {ProgressOrderStatus::waitingForDelivery, "WAITING_FOR_DELIVERY"},
    {ProgressOrderStatus::inDelivery, "IN_DELIVERY"},
    {ProgressOrderStatus::paymentError, "PAYMENT_ERROR"},
    {ProgressOrderStatus::canceled, "CANCELED"},
    {ProgressOrderStatus::waitingForPickup, "WAITING_FOR_PICKUP"},
    {ProgressOrderStatus::collectionProcess, "COLLECTION_PROCESS"},
    {ProgressOrderStatus::providedToCustomer, "PROVIDED_TO_CUSTOMER"},
}};

}  // namespace

std::string_view toString(ProgressOrderStatus status) {
    for (const auto& [value, text] : kProgressTexts) {
        if (value == status) return text;
    }
    return {};
}

std::optional<ProgressOrderStatus> progressOrderStatusFromString(std::string_view text) {
    for (const auto& [value, name] : kProgressTexts) {
        if (name == text) return value;
    }
    return std::nullopt;
}

}  // namespace kartova
