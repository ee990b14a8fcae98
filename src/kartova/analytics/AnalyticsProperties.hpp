#pragma once

#include "foundation/Json.hpp"
#include "kartova/analytics/AnalyticsEvent.hpp"
#include "kartova/user/GenderType.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kartova {

/// The session block of every stored event.
struct GeneralPoperties final : Parameterizable {
    std::string sessionID;
    bool isBouncedSession = false;
    int isEngagedSession = 0;
    std::string eventTimestamp;

    /// From the local session (which may open a new one) and the current time.
    static GeneralPoperties current();
    Json toParameters() const override;
};

/// The device block.
struct DevicePoperties final : Parameterizable {
    std::string deviceLanguage;
    std::string deviceCategory;
    std::string mobileBrandName = "Apple";
    std::string platform = "IOS";
    std::string operationSystemVersion;
    std::int64_t timezoneOffsetInSec = 0;
    std::string mobileModelName;

    static DevicePoperties current();
    Json toParameters() const override;
};

/// The application block.
struct AppInfoPoperties final : Parameterizable {
    std::string appID;
    std::string retailer;
    std::string appVersion;
    std::string installSource;

    static AppInfoPoperties current();
    Json toParameters() const override;
};

enum class SignupType { facebook, google, email, anonymous };
std::string_view toString(SignupType type);
/// Exact match of the four texts.
std::optional<SignupType> signupTypeFromString(std::string_view text);

/// The user block; also what the event manager delivers as user properties and user id.
struct UserProperties final : Parameterizable {
    /// What the user database knows of the current user.
    struct CurrentUser {
        bool anonymous = true;
        std::optional<std::string> externalId;
    };
    /// Where the current user comes from; the user subsystem installs its database lookup here.
    /// Without one (or when it answers none) the user counts as anonymous.
    using CurrentUserProvider = std::function<std::optional<CurrentUser>()>;
    static void setCurrentUserProvider(CurrentUserProvider provider);

    std::optional<std::int64_t> userId;
    std::optional<std::string> externalUserId;
    std::optional<SignupType> signupType;
    std::optional<std::int64_t> age;
    std::optional<GenderType> gender;
    bool isAnonymous = true;
    std::string udid;

    /// The user block of the moment with the given age and gender.
    static UserProperties current(std::optional<std::int64_t> age = std::nullopt,
                                  std::optional<GenderType> gender = std::nullopt);
    Json toParameters() const override;
};

/// The four blocks an event is stored with.
class AnalyticsProperties final : public Parameterizable {
public:
    AnalyticsProperties(Json general, Json device, Json appInfo, Json user);
    /// From toParameters() output; none (with a debug log line) unless all four blocks are objects.
    static std::optional<AnalyticsProperties> fromParameters(const Json& parameters);
    /// The blocks of this moment.
    static AnalyticsProperties current();

    const Json& general() const { return general_; }
    const Json& device() const { return device_; }
    const Json& appInfo() const { return appInfo_; }
    const Json& user() const { return user_; }
    Json toParameters() const override;

private:
    Json general_;
    Json device_;
    Json appInfo_;
    Json user_;
};

}  // namespace kartova
