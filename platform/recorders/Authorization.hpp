#pragma once

namespace kartova::recorders {

/// What the shopper allowed for the address book or the calendar.
enum class AuthorizationStatus { notDetermined, restricted, denied, authorized };

}  // namespace kartova::recorders
