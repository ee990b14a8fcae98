#pragma once

#include "kartova/common/LoginCustomization.hpp"

#include <memory>
#include <optional>
#include <string_view>

namespace kartova {

class LoginViewsCustomizationProtocol;

/// Builds the walk-through variant a build names.
class LoginViewsCustomizationFactory {
public:
    enum class LoginViewsCustomization { variant1, variant2, variant3 };

    static LoginViewsCustomizationFactory& main();
    static std::string_view toString(LoginViewsCustomization type);
    /// Exact match of "variant1", "variant2" or "variant3".
    static std::optional<LoginViewsCustomization> fromString(std::string_view name);

    /// A new variant of `type` with the country fields of `settings`.
    std::shared_ptr<LoginViewsCustomizationProtocol> makeCustomization(LoginViewsCustomization type,
                                                                       const LoginCustomization& settings) const;
    /// The variant the settings name; for any other text the default variant (empty country
    /// code and ISO3 code, the country code shown, the logo as title).
    std::shared_ptr<LoginViewsCustomizationProtocol> makeCustomization(const LoginCustomization& settings) const;
};

}  // namespace kartova
