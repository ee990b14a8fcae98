#include "ui/layout/VisualFormat.hpp"

#include "foundation/Log.hpp"
#include "ui/views/View.hpp"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <vector>

namespace kartova::ui {

namespace {

constexpr double kSiblingSpacing = 8;
constexpr double kSuperviewSpacing = 20;

struct Predicate {
    LayoutRelation relation = LayoutRelation::equal;
    std::optional<double> constant;
    View* view = nullptr;  // only in a view's size predicates
    float priority = LayoutPriority::required;
};

struct Connection {
    bool present = false;  // false: views touch ("[a][b]")
    bool standard = false;
    std::vector<Predicate> predicates;
};

class Parser {
public:
    Parser(std::string_view format, const VisualFormatMetrics& metrics, const VisualFormatViews& views)
        : s_(format), metrics_(metrics), views_(views) {}

    VisualFormatResult run() {
        VisualFormatResult result;
        if (!parse(result.constraints)) {
            result.constraints.clear();
            result.error = "Unable to parse constraint format: " + error_ + " at position " + std::to_string(errorAt_) +
                           " in \"" + std::string(s_) + "\"";
        }
        return result;
    }

private:
    bool fail(std::string message) {
        if (error_.empty()) {
            error_ = std::move(message);
            errorAt_ = pos_;
        }
        return false;
    }
    bool at(char c) const { return pos_ < s_.size() && s_[pos_] == c; }
    bool take(char c) {
        if (!at(c)) return false;
        ++pos_;
        return true;
    }
    bool takeWord(std::string_view w) {
        if (s_.substr(pos_, w.size()) != w) return false;
        pos_ += w.size();
        return true;
    }

    std::string name() {
        const std::size_t start = pos_;
        while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_')) ++pos_;
        return std::string(s_.substr(start, pos_ - start));
    }

    std::optional<double> number() {
        const std::size_t start = pos_;
        if (at('-') || at('+')) ++pos_;
        while (pos_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '.')) ++pos_;
        if (pos_ == start || (pos_ == start + 1 && !std::isdigit(static_cast<unsigned char>(s_[start])))) {
            pos_ = start;
            return std::nullopt;
        }
        const std::string text(s_.substr(start, pos_ - start));
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        if (!end || *end != '\0') {
            pos_ = start;
            return std::nullopt;
        }
        return v;
    }

    // A number or a metric name.
    std::optional<double> constantOrMetric(bool allowView, View** view) {
        if (auto n = number()) return n;
        const std::size_t start = pos_;
        const std::string n = name();
        if (n.empty()) {
            fail("expected a number or a metric name");
            return std::nullopt;
        }
        if (auto it = metrics_.find(n); it != metrics_.end()) return it->second;
        if (allowView) {
            if (auto it = views_.find(n); it != views_.end() && it->second) {
                *view = it->second.get();
                return 0.0;
            }
        }
        pos_ = start;
        fail("'" + n + "' is not a key in the metrics" + std::string(allowView ? " or views" : "") + " dictionary");
        return std::nullopt;
    }

    bool predicate(Predicate& p, bool allowView) {
        if (takeWord("==")) {
            p.relation = LayoutRelation::equal;
        } else if (takeWord("<=")) {
            p.relation = LayoutRelation::lessThanOrEqual;
        } else if (takeWord(">=")) {
            p.relation = LayoutRelation::greaterThanOrEqual;
        }
        View* view = nullptr;
        auto c = constantOrMetric(allowView, &view);
        if (!c) return false;
        if (view) {
            p.view = view;
        } else {
            p.constant = *c;
        }
        if (take('@')) {
            View* none = nullptr;
            auto priority = constantOrMetric(false, &none);
            if (!priority) return false;
            if (*priority < 1 || *priority > 1000) return fail("priorities run from 1 to 1000");
            p.priority = float(*priority);
        }
        return true;
    }

    bool predicateList(std::vector<Predicate>& list, bool allowView) {
        if (!take('(')) return fail("expected '('");
        do {
            Predicate p;
            if (!predicate(p, allowView)) return false;
            list.push_back(p);
        } while (take(','));
        if (!take(')')) return fail("expected ')' or ','");
        return true;
    }

    // After a '-': "-", "-N-", "-metric-" or "-(predicates)-".
    bool connection(Connection& c) {
        c.present = true;
        if (at('[') || at('|') || pos_ == s_.size()) {
            c.standard = true;
            return true;
        }
        if (at('(')) {
            if (!predicateList(c.predicates, false)) return false;
        } else {
            Predicate p;
            View* none = nullptr;
            auto v = constantOrMetric(false, &none);
            if (!v) return false;
            p.constant = *v;
            c.predicates.push_back(p);
        }
        if (!take('-')) return fail("expected '-' after a spacing");
        return true;
    }

    bool view(View*& v, std::vector<Predicate>& sizes) {
        if (!take('[')) return fail("expected a view");
        const std::string n = name();
        if (n.empty()) return fail("expected a view name");
        auto it = views_.find(n);
        if (it == views_.end() || !it->second) {
            pos_ -= n.size();
            return fail("'" + n + "' is not a key in the views dictionary");
        }
        v = it->second.get();
        if (at('(') && !predicateList(sizes, true)) return false;
        if (!take(']')) return fail("expected ']'");
        return true;
    }

    bool parse(LayoutConstraints& out) {
        bool vertical = false;
        if (takeWord("V:")) {
            vertical = true;
        } else {
            takeWord("H:");
        }
        const LayoutAttribute lead = vertical ? LayoutAttribute::top : LayoutAttribute::leading;
        const LayoutAttribute trail = vertical ? LayoutAttribute::bottom : LayoutAttribute::trailing;
        const LayoutAttribute size = vertical ? LayoutAttribute::height : LayoutAttribute::width;

        const auto relate = [&](LayoutItem a, LayoutAttribute aa, LayoutItem b, LayoutAttribute ba, const Connection& c,
                                double standard) {
            if (!c.present) {
                out.push_back(LayoutConstraint::make(a, aa, LayoutRelation::equal, b, ba, 1, 0));
                return;
            }
            if (c.standard) {
                out.push_back(LayoutConstraint::make(a, aa, LayoutRelation::equal, b, ba, 1, standard));
                return;
            }
            for (const auto& p : c.predicates) {
                auto cn = LayoutConstraint::make(a, aa, p.relation, b, ba, 1, p.constant.value_or(0));
                cn->setPriority(p.priority);
                out.push_back(cn);
            }
        };

        bool leadingSuperview = false;
        Connection leadingConnection;
        if (take('|')) {
            leadingSuperview = true;
            if (take('-')) {
                if (!connection(leadingConnection)) return false;
            }
        }
        View* previous = nullptr;
        View* first = nullptr;
        while (true) {
            View* v = nullptr;
            std::vector<Predicate> sizes;
            if (!view(v, sizes)) return false;
            if (!first) {
                first = v;
                if (leadingSuperview) {
                    if (!v->superview()) return fail("'|' needs the views to have a superview");
                    relate({v, nullptr}, lead, {v->superview(), nullptr}, lead, leadingConnection, kSuperviewSpacing);
                }
            }
            for (const auto& p : sizes) {
                auto cn = p.view ? LayoutConstraint::make(v, size, p.relation, p.view, size, 1, 0)
                                 : LayoutConstraint::make(LayoutItem{v, nullptr}, size, p.relation, {},
                                                          LayoutAttribute::notAnAttribute, 1, *p.constant);
                cn->setPriority(p.priority);
                out.push_back(cn);
            }
            previous = v;
            if (pos_ == s_.size()) return true;
            Connection next;
            if (take('-')) {
                if (!connection(next)) return false;
            }
            if (take('|')) {
                if (!previous->superview()) return fail("'|' needs the views to have a superview");
                relate({previous->superview(), nullptr}, trail, {previous, nullptr}, trail, next, kSuperviewSpacing);
                if (pos_ != s_.size()) return fail("unexpected text after the closing '|'");
                return true;
            }
            if (!at('[')) return fail("expected a view or '|'");
            // The next view's leading edge relates to this one's trailing edge.
            View* following = nullptr;
            std::vector<Predicate> followingSizes;
            const std::size_t viewStart = pos_;
            if (!view(following, followingSizes)) return false;
            pos_ = viewStart;  // parsed again at the top of the loop
            relate({following, nullptr}, lead, {previous, nullptr}, trail, next, kSiblingSpacing);
        }
    }

    std::string_view s_;
    const VisualFormatMetrics& metrics_;
    const VisualFormatViews& views_;
    std::size_t pos_ = 0;
    std::string error_;
    std::size_t errorAt_ = 0;
};

}  // namespace

VisualFormatResult parseVisualFormat(std::string_view format, const VisualFormatMetrics& metrics,
                                     const VisualFormatViews& views) {
    return Parser(format, metrics, views).run();
}

LayoutConstraints constraintsWithVisualFormat(std::string_view format, const VisualFormatMetrics& metrics,
                                              const VisualFormatViews& views) {
    auto result = parseVisualFormat(format, metrics, views);
    if (!result.error.empty()) foundation::log(foundation::LogLevel::error, result.error);
    return std::move(result.constraints);
}

}  // namespace kartova::ui
