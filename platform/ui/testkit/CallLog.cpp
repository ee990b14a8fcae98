#include "ui/testkit/CallLog.hpp"

#include <algorithm>

namespace kartova::ui {

std::size_t CallLog::count(std::string_view entry) const {
    return static_cast<std::size_t>(std::count(entries_.begin(), entries_.end(), entry));
}

std::vector<std::string> CallLog::collapsed() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) {
        if (out.empty() || out.back() != e) out.push_back(e);
    }
    return out;
}

std::vector<std::string> CallLog::take() {
    auto out = std::move(entries_);
    entries_.clear();
    return out;
}

std::string CallLog::joined(std::string_view separator) const {
    std::string out;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (i) out += separator;
        out += entries_[i];
    }
    return out;
}

}  // namespace kartova::ui
