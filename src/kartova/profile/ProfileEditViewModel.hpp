#pragma once

#include "kartova/analytics/AnalyticsProperties.hpp"
#include "kartova/config/ProfileEditOptionalFields.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace kartova {

class KartovaUser;

/// Birth dates are calendar days, not moments: they are read and written with a Gregorian
/// calendar in the POSIX locale at UTC, whatever the device's calendar, locale or zone, and
/// always with four-digit years (so 1935 never comes back as 2035).
namespace DateOnlyText {

/// The day `text` holds in `fromFormat` written with `toFormat`; "" when it does not read as a
/// whole (trailing characters included) or when the year has other than four digits.
std::string reformat(std::string_view text, std::string_view fromFormat, std::string_view toFormat);

}  // namespace DateOnlyText

/// What the edit-profile form shows of the current user, and which of its optional parts the
/// platform configuration allows. Made anew each time the form opens.
struct ProfileEditViewModel {
    /// The profile's values (empty without a user or a profile); the flags always.
    explicit ProfileEditViewModel(const std::optional<KartovaUser>& user);

    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::optional<std::string> userId;
    /// "dd.MM.yyyy"; "" for a stored value that is not a "yyyy-MM-dd" day.
    std::optional<std::string> birthdate;
    /// Exactly "MALE", "FEMALE" or "UNKNOWN"; none for anything else.
    std::optional<GenderType> gender;
    std::optional<std::string> email;
    std::optional<std::string> phone;
    /// The avatar's address, when it is one.
    std::optional<std::string> avatarImageUrl;
    ProfileEditOptionalFields optionalFields;
};

}  // namespace kartova
