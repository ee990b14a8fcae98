#include "objectdb/Value.hpp"

#include <cmath>
#include <sstream>

namespace kartova::db {

std::optional<std::int64_t> Value::asInt() const {
    if (auto b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
    if (auto i = std::get_if<std::int64_t>(&v_)) return *i;
    if (auto d = std::get_if<double>(&v_)) {
        if (!std::isfinite(*d) || std::fabs(*d) > 9.2e18) return std::nullopt;
        return static_cast<std::int64_t>(*d);
    }
    return std::nullopt;
}

std::optional<double> Value::asDouble() const {
    if (auto b = std::get_if<bool>(&v_)) return *b ? 1.0 : 0.0;
    if (auto i = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*i);
    if (auto d = std::get_if<double>(&v_)) return *d;
    if (auto t = std::get_if<Date>(&v_)) return t->secondsSince1970;
    return std::nullopt;
}

bool Value::asBool() const {
    if (auto b = std::get_if<bool>(&v_)) return *b;
    if (auto i = std::get_if<std::int64_t>(&v_)) return *i != 0;
    if (auto d = std::get_if<double>(&v_)) return *d != 0.0;
    return false;
}

const std::string& Value::asString() const {
    static const std::string empty;
    auto s = std::get_if<std::string>(&v_);
    return s ? *s : empty;
}

std::string Value::description() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return "nil"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const {
            std::ostringstream out;
            out << d;
            return out.str();
        }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(Date d) const { return "date(" + std::to_string(d.secondsSince1970) + ")"; }
        std::string operator()(const Blob& b) const { return "<" + std::to_string(b.size()) + " bytes>"; }
    };
    return std::visit(Visitor{}, v_);
}

}  // namespace kartova::db
