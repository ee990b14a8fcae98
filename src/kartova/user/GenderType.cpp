#include "kartova/user/GenderType.hpp"

namespace kartova {

std::string_view toString(GenderType gender) {
    switch (gender) {
        case GenderType::male: return "MALE";
        case GenderType::female: return "FEMALE";
        case GenderType::unknown: return "UNKNOWN";
    }
    return "UNKNOWN";
}

}  // namespace kartova
