#include "kartova/api/DefaultAuthRequests.hpp"

#include "foundation/Bundle.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/user/PhoneNumbers.hpp"
#include "kartova/user/RequestHeaders.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

DefaultAuthRequests DefaultAuthRequests::signin(Json parameters) {
    DefaultAuthRequests request(Case::signin);
    request.dictionary_ = std::move(parameters);
    return request;
}
DefaultAuthRequests DefaultAuthRequests::signup(Json parameters) {
    DefaultAuthRequests request(Case::signup);
    request.dictionary_ = std::move(parameters);
    return request;
}
DefaultAuthRequests DefaultAuthRequests::signinSilently(std::string secretCode) {
    DefaultAuthRequests request(Case::signinSilently);
    request.text_ = std::move(secretCode);
    return request;
}
DefaultAuthRequests DefaultAuthRequests::restorePassword(std::string userName) {
    DefaultAuthRequests request(Case::restorePassword);
    request.text_ = std::move(userName);
    return request;
}
DefaultAuthRequests DefaultAuthRequests::userExists(std::string username) {
    DefaultAuthRequests request(Case::userExists);
    request.text_ = std::move(username);
    return request;
}
DefaultAuthRequests DefaultAuthRequests::verifySMSCode(std::string code) {
    DefaultAuthRequests request(Case::verifySMSCode);
    request.text_ = std::move(code);
    return request;
}
DefaultAuthRequests DefaultAuthRequests::signinWithFacebook(Json parameters) {
    DefaultAuthRequests request(Case::signinWithFacebook);
    request.dictionary_ = std::move(parameters);
    return request;
}
DefaultAuthRequests DefaultAuthRequests::retrieveToken(bool withPhoneNumber) {
    DefaultAuthRequests request(Case::retrieveToken);
    request.withPhoneNumber_ = withPhoneNumber;
    return request;
}
DefaultAuthRequests DefaultAuthRequests::changePassword(std::string email, std::string password,
                                                        std::string newPassword) {
    DefaultAuthRequests request(Case::changePassword);
    request.email_ = std::move(email);
    request.password_ = std::move(password);
    request.newPassword_ = std::move(newPassword);
    return request;
}
DefaultAuthRequests DefaultAuthRequests::sendSMSCode() { return DefaultAuthRequests(Case::sendSMSCode); }
DefaultAuthRequests DefaultAuthRequests::signinAsGuest() { return DefaultAuthRequests(Case::signinAsGuest); }
DefaultAuthRequests DefaultAuthRequests::signout() { return DefaultAuthRequests(Case::signout); }

std::string DefaultAuthRequests::path() const {
    switch (case_) {
        case Case::signin: return "auth/signin";
        case Case::signup: return "auth/signup";
        case Case::signinSilently: return "auth/signin/silence";
        case Case::restorePassword: return "auth/forget";
        case Case::userExists: return "auth/check";
        case Case::verifySMSCode: return "auth/verifymobile";
        case Case::signinWithFacebook: return "auth/facebook/signin";
        case Case::retrieveToken: return "auth/token";
        case Case::changePassword: return "auth/change/password";
        case Case::sendSMSCode: return "auth/sendcode";
        case Case::signinAsGuest: return "auth/signin/guest";
        case Case::signout: return "auth/signout";
    }
    return {};
}

std::optional<std::map<std::string, std::string>> DefaultAuthRequests::headers() const {
    if (case_ != Case::signout) return std::nullopt;
    auto headers = createHeaders();
    const auto authorization = headers.find("Authorization");
    if (authorization == headers.end()) return std::nullopt;
    return std::map<std::string, std::string>{*authorization};
}

Json DefaultAuthRequests::parameters() const {
    switch (case_) {
        case Case::signin:
        case Case::signup:
        case Case::signinAsGuest:
        case Case::signout: return nullptr;
        case Case::signinSilently: return Json{{"secretCode", text_}};
        case Case::restorePassword:
        case Case::userExists: return Json{{"username", text_}};
        case Case::verifySMSCode: {
            auto body = createParamsWithDeviceID(true);
            body["receivedCode"] = text_;  // wins over a device parameter of the same name
            return body;
        }
        case Case::signinWithFacebook: return dictionary_;
        case Case::retrieveToken: {
            auto body = createParamsWithDeviceID(withPhoneNumber_);
            body["applicationId"] = PlatformApplicationId();
            // No placeholder token: the backend would push to it.
            if (const auto pushToken = Manager::pushToken(); !pushToken.empty()) body["pushToken"] = pushToken;
            body["deviceType"] = "ios";
            body["isTester"] = foundation::Bundle::isTesterBuild();
            return body;
        }
        case Case::changePassword:
            return Json{{"username", email_}, {"password", password_}, {"newPassword", newPassword_}};
        case Case::sendSMSCode: return createParamsWithDeviceID(true);
    }
    return nullptr;
}

}  // namespace kartova
