#include "kartova/customization/login/LoginViewsCustomizationFactory.hpp"

#include "kartova/customization/login/LoginViewsCustomizationVariants.hpp"

namespace kartova {

LoginViewsCustomizationFactory& LoginViewsCustomizationFactory::main() {
    static LoginViewsCustomizationFactory factory;  // stateless
    return factory;
}

std::string_view LoginViewsCustomizationFactory::toString(LoginViewsCustomization type) {
    switch (type) {
        case LoginViewsCustomization::variant1: return "variant1";
        case LoginViewsCustomization::variant2: return "variant2";
        case LoginViewsCustomization::variant3: return "variant3";
    }
    return "variant1";
}

std::optional<LoginViewsCustomizationFactory::LoginViewsCustomization> LoginViewsCustomizationFactory::fromString(
    std::string_view name) {
    for (const auto type :
         {LoginViewsCustomization::variant1, LoginViewsCustomization::variant2, LoginViewsCustomization::variant3}) {
        if (toString(type) == name) return type;
    }
    return std::nullopt;
}

std::shared_ptr<LoginViewsCustomizationProtocol> LoginViewsCustomizationFactory::makeCustomization(
    LoginViewsCustomization type, const LoginCustomization& settings) const {
    switch (type) {
        case LoginViewsCustomization::variant1: return std::make_shared<LoginViewsCustomizationVariant1>(settings);
        case LoginViewsCustomization::variant2: return std::make_shared<LoginViewsCustomizationVariant2>(settings);
        case LoginViewsCustomization::variant3: return std::make_shared<LoginViewsCustomizationVariant3>(settings);
    }
    return nullptr;
}

std::shared_ptr<LoginViewsCustomizationProtocol> LoginViewsCustomizationFactory::makeCustomization(
    const LoginCustomization& settings) const {
    if (const auto type = fromString(settings.loginVariant)) return makeCustomization(*type, settings);
    return std::make_shared<DefaultLoginViewsCustomizationVariant>("", "", true, NavigationTitleType::image);
}

}  // namespace kartova
