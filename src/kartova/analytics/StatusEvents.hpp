#pragma once

#include "kartova/analytics/AnalyticsEvent.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kartova {

/// A sign-in to the retailer's customer system.
class CustomerLoginStatusEvent final : public StoredAnalyticsEvent {
public:
    enum class Status { success, fail };
    enum class LoginSource { facebook, email };
    static std::optional<LoginSource> loginSourceFromString(std::string_view text);

    struct EventParams final : AnalyticsEventParams {
        LoginSource loginSource;
        explicit EventParams(LoginSource source) : loginSource(source) {}
        Json toParameters() const override;
    };

    CustomerLoginStatusEvent(Status status, std::optional<EventParams> params, KovaEventInfo info);
    std::string name() const override;

private:
    Status status_;
};

/// A sign-in to the platform's own account service.
class KartovaLoginStatusEvent final : public StoredAnalyticsEvent {
public:
    enum class Status { success, fail };
    KartovaLoginStatusEvent(Status status, KovaEventInfo info) : StoredAnalyticsEvent(std::move(info), nullptr), status_(status) {}
    std::string name() const override;

private:
    Status status_;
};

/// The request of a phone number's verification code.
class PhoneAuthStatusEvent final : public StoredAnalyticsEvent {
public:
    enum class Status { success, fail, skip };
    PhoneAuthStatusEvent(Status status, KovaEventInfo info) : StoredAnalyticsEvent(std::move(info), nullptr), status_(status) {}
    std::string name() const override;

private:
    Status status_;
};

/// A completed registration.
class RegistrationStatusEvent final : public StoredAnalyticsEvent {
public:
    struct StatusSuccessEventParams final : AnalyticsEventParams {
        bool deliverableAddress;
        explicit StatusSuccessEventParams(bool deliverable) : deliverableAddress(deliverable) {}
        Json toParameters() const override;
    };
    /// The only status: success, with its record.
    RegistrationStatusEvent(StatusSuccessEventParams success, KovaEventInfo info);
    std::string name() const override { return "customer_registration_success"; }
};

/// A continue button becoming usable or being pressed.
class ContinueButtonEvent final : public StoredAnalyticsEvent {
public:
    enum class Status { active, clicked };
    ContinueButtonEvent(Status status, KovaEventInfo info) : StoredAnalyticsEvent(std::move(info), nullptr), status_(status) {}
    std::string name() const override;

private:
    Status status_;
};

/// The validation of a city typed into an address.
class CityValidationEvent final : public StoredAnalyticsEvent {
public:
    struct CityValidationEventParams final : AnalyticsEventParams {
        bool isValid;
        explicit CityValidationEventParams(bool valid) : isValid(valid) {}
        Json toParameters() const override;
    };
    CityValidationEvent(CityValidationEventParams params, KovaEventInfo info);
    std::string name() const override { return "city_validation"; }
};

}  // namespace kartova
