#include "ui/core/IndexPath.hpp"

#include <ostream>

namespace kartova::ui {

std::ostream& operator<<(std::ostream& os, const IndexPath& p) {
    return os << "[" << p.section << ", " << p.item << "]";
}

}  // namespace kartova::ui
