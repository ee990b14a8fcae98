// What the shopper types or pastes into the forms: e-mail addresses, passwords, names and the
// identity number (checked, then stored).
#include "FuzzTarget.hpp"

#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/signin/CredentialRules.hpp"
#include "kartova/signin/RegistrationRules.hpp"

#include <cstdlib>
#include <string>

namespace forms_harness {
namespace {

int run(const std::uint8_t* data, std::size_t size) {
    using namespace kartova;
    const std::string_view typed = fuzz::text(data, size);
    (void)CredentialRules::emailIsValid(typed);
    (void)CredentialRules::normalizedEmail(typed);
    (void)CredentialRules::newPasswordIsValid(typed);
    (void)RegistrationRules::strongPasswordIsValid(typed);
    (void)RegistrationRules::nameIsValid(typed);
    // The number stored is the number checked: ASCII digits that pass the same check.
    const std::string stored = RegistrationRules::storedIdentityNumber(typed);
    if (stored.find_first_not_of("0123456789") != std::string::npos) std::abort();
    if (RegistrationRules::identityNumberIsValid(typed) != RegistrationRules::identityNumberIsValid(stored)) std::abort();
    return 0;
}

}  // namespace
}  // namespace forms_harness

KARTOVA_FUZZ_TARGET(forms, forms_harness::run, nullptr)
