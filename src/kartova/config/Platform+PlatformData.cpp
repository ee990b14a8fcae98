#include "kartova/config/Platform.hpp"

#include "kartova/config/ConfigValueKinds.hpp"
#include "kartova/config/PlatformFields.hpp"
#include "kartova/config/PlatformHooks.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include <nlohmann/json.hpp>

namespace kartova {
namespace {

// A changed privacy policy or licence address asks the user to accept the terms again; the
// very first configuration (nothing stored yet) does not.
void checkTermsChanged(const std::string& newPrivacyPolicy, const std::string& newEula) {
    const auto storedPrivacyPolicy =
        Manager::defaultsGetString(Platform::Data::K_Privacy_Policy_Url, DataStorageIdentificators::platform, false);
    const auto storedEula =
        Manager::defaultsGetString(Platform::Data::K_Eula_Url, DataStorageIdentificators::platform, false);
    if (storedPrivacyPolicy.empty() || storedEula.empty()) return;
    if (storedPrivacyPolicy == newPrivacyPolicy && storedEula == newEula) return;
    Manager::defaultsSave(true, Platform::licenceUpdated, DataStorageIdentificators::data);
    Manager::defaultsSave(false, Platform::licenceAprove, DataStorageIdentificators::data);
}

}  // namespace

Json Platform::parsePlatformData(const Json& dict) {
    config::SectionFields fields(dict);
    fields.integer(Data::K_Platform_ID, -999);
    fields.text(Data::K_Database_Url);
    fields.integer(Data::K_Root_Category_ID, -999);
    fields.integer(Data::K_State_Two_Category, -999);
    fields.integer(Data::K_Stage_2_deep, -999);
    fields.text(Data::K_Eula_Url);
    fields.text(Data::K_Privacy_Policy_Url);
    fields.text(Data::K_Terms_And_Conditions);
    fields.integer(Data::K_SKIP_BUTTON_STATE, -1);
    fields.text(Data::K_Version);
    fields.text(Data::K_Card_Validation_Path);

    checkTermsChanged(fields.section().at("privacy_policy_url").get_ref<const std::string&>(),
                      fields.section().at("eula_url").get_ref<const std::string&>());

    fields.optionalRaw(Data::Filters::path);
    PlatformHooks::handleAnalyticConfigData(
        config::textValue(config::lookup(dict, Data::K_Analytics)).value_or(std::string()));
    fields.text(Data::K_Homepage_data_url);
    fields.text(Data::SpecialBanner::K_End_Date);
    fields.text(Data::SpecialBanner::K_Start_Date);
    fields.text(Data::SpecialBanner::K_Image_Url);
    fields.put("maintenance", parseMaintenanceMode(dict));
    fields.put("overload", parseOverload(dict));
    fields.put("special_promo_type", parseSpecialPromo(dict));
    return fields.take();
}

Json Platform::parseMaintenanceMode(const Json& dict) {
    config::SectionFields fields(dict);
    fields.boolean(Data::Maintenance::enabled);
    // The message is an object of texts by language; its "default" text is the one kept.
    fields.put("message", config::textValue(config::lookup(dict, std::string(Data::Maintenance::message) + ".default"))
                              .value_or(std::string()));
    return fields.take();
}

Json Platform::parseOverload(const Json& dict) {
    config::SectionFields fields(dict);
    fields.boolean(Data::Overload::enabled);
    fields.put("message", config::textValue(config::lookup(dict, std::string(Data::Overload::message) + ".default"))
                              .value_or(std::string()));
    return fields.take();
}

Json Platform::parseSpecialPromo(const Json& dict) {
    config::SectionFields fields(dict);
    fields.integerList(Data::SpecialPromoType::K_Types);
    fields.text(Data::SpecialPromoType::K_Name);
    fields.text(Data::SpecialPromoType::K_Color);
    return fields.take();
}

}  // namespace kartova
