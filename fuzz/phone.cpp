// Phone numbers from the address book, pushes and the server: the normalised contact key, the
// E.164 form and the comparison of two numbers. The input is two numbers separated by a NUL.
#include "FuzzTarget.hpp"

#include "kartova/basket/ContactManager.hpp"
#include "kartova/user/ManagerPhoneNumber.hpp"
#include "kartova/user/PhoneNumbers.hpp"
#include "kartova/util/Utilities.hpp"

#include <cstdlib>

namespace phone_harness {
namespace {

void initialize() {
    // Numbers that do not parse are logged; the log is not what is under test.
    kartova::Utilities::setPrintSink([](std::string_view) {});
}

int run(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = kartova::fuzz::text(data, size);
    const auto split = input.find('\0');
    const std::string_view first = input.substr(0, split);
    const std::string_view second = split == std::string_view::npos ? first : input.substr(split + 1);

    (void)kartova::formatPhoneNumber(first, kartova::PhoneNumberFormat::international);
    (void)kartova::formatPhoneNumber(first, kartova::PhoneNumberFormat::national);
    (void)kartova::maskedPhoneNumber(first);
    (void)kartova::Manager::phoneNumberE164(first, kartova::kDefaultPhoneRegion);
    (void)kartova::Manager::isSamePhoneNumber(first, second);
    // A contact is stored under its normalised number and normalised again when matched: the
    // stored key must come back unchanged.
    if (const auto key = kartova::ContactManager::normalizedNumber(first)) {
        if (kartova::ContactManager::normalizedNumber(*key) != key) std::abort();
    }
    return 0;
}

}  // namespace
}  // namespace phone_harness

KARTOVA_FUZZ_TARGET(phone, phone_harness::run, phone_harness::initialize)
