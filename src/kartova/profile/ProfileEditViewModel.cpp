#include "kartova/profile/ProfileEditViewModel.hpp"

#include "foundation/Date.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/user/KartovaUser.hpp"

#include <cctype>

namespace kartova {

namespace DateOnlyText {
namespace {

/// Where the pattern's run of 'y' starts, and how long it is; none without one.
std::optional<std::pair<std::size_t, std::size_t>> yearField(std::string_view format) {
    const auto start = format.find('y');
    if (start == std::string_view::npos) return std::nullopt;
    auto end = start;
    while (end < format.size() && format[end] == 'y') ++end;
    return std::pair{start, end - start};
}

/// True when the text's year, found at the place the fixed-width pattern puts it, has exactly
/// four digits. The patterns used here ("yyyy-MM-dd", "dd.MM.yyyy") have fixed-width fields
/// before the year, so the year's place in the text is its place in the pattern.
bool hasFourDigitYear(std::string_view text, std::string_view format) {
    const auto field = yearField(format);
    if (!field || field->second != 4) return false;
    const auto [start, length] = *field;
    if (text.size() < start + length) return false;
    for (std::size_t i = start; i < start + length; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    // A fifth digit would be a longer year.
    return text.size() == start + length || !std::isdigit(static_cast<unsigned char>(text[start + length]));
}

}  // namespace

std::string reformat(std::string_view text, std::string_view fromFormat, std::string_view toFormat) {
    if (!hasFourDigitYear(text, fromFormat)) return "";
    const foundation::DateFormatter reader{std::string(fromFormat), foundation::TimeZone::utc(), "en_US_POSIX"};
    const auto day = reader.parse(text);
    if (!day) return "";
    // The reader is lenient about what follows: the whole text must be the day, as written back.
    if (reader.format(*day) != text) return "";
    const foundation::DateFormatter writer{std::string(toFormat), foundation::TimeZone::utc(), "en_US_POSIX"};
    return writer.format(*day);
}

}  // namespace DateOnlyText

ProfileEditViewModel::ProfileEditViewModel(const std::optional<KartovaUser>& user)
    : optionalFields(PlatfromProfileEditOptionalFields()) {
    const auto profile = user ? user->profile() : std::nullopt;
    if (!profile) return;
    firstName = profile->firstName();
    lastName = profile->lastName();
    userId = profile->idNumber();
    email = profile->email();
    phone = profile->phone();
    if (const auto stored = profile->birthDate()) birthdate = DateOnlyText::reformat(*stored, "yyyy-MM-dd", "dd.MM.yyyy");
    if (const auto stored = profile->gender()) gender = genderTypeFromString(*stored);
    if (const auto avatar = profile->avatar(); avatar && StringExtensions::isValidURL(*avatar)) avatarImageUrl = *avatar;
}

}  // namespace kartova
