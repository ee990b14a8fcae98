#pragma once

namespace kartova {

/// Which optional fields the profile editor offers.
struct ProfileEditOptionalFields {
    bool userIdSupport = false;
    bool birthdateSupport = false;
    bool genderSupport = false;

    bool operator==(const ProfileEditOptionalFields&) const = default;
};

}  // namespace kartova
