#pragma once

#include "objectdb/Object.hpp"
#include "objectdb/Value.hpp"

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kartova::db {

namespace detail {
struct PredicateNode;
}

/// One argument of a predicate format: a value (%@ %d %ld %f, or a key path for %K), a list
/// of values (for IN and BETWEEN) or a record (compared with links).
class PredicateArg {
public:
    enum class Kind { value, list, object };

    template <class T>
    requires std::constructible_from<Value, const T&> PredicateArg(const T& v) : kind_(Kind::value), value_(v) {}
    template <class T>
    requires std::constructible_from<Value, const T&> PredicateArg(const std::vector<T>& list) : kind_(Kind::list) {
        list_.reserve(list.size());
        for (const auto& v : list) list_.emplace_back(v);
    }
    PredicateArg(const std::vector<Value>& list) : kind_(Kind::list), list_(list) {}
    PredicateArg(const Object& object) : kind_(Kind::object), object_(object) {}

    Kind kind() const { return kind_; }
    const Value& value() const { return value_; }
    const std::vector<Value>& list() const { return list_; }
    const Object& object() const { return object_; }

private:
    Kind kind_;
    Value value_;
    std::vector<Value> list_;
    Object object_;
};

/// A condition over records, parsed from the Foundation predicate format language into a tree
/// (arguments are stored in the tree as values, never pasted into text). A text that does not
/// parse gives an invalid predicate carrying the error; a query with it is empty and reports
/// the error.
///
///     auto p = Predicate::format("productBrand IN %@ AND productSortPrice BETWEEN {%f, %f}",
///                                brands, 5.0, 10.0);
class Predicate {
public:
    /// TRUEPREDICATE.
    Predicate();

    static Predicate parse(std::string_view format, const std::vector<PredicateArg>& args = {});
    template <class... A>
    static Predicate format(std::string_view text, const A&... args) {
        return parse(text, std::vector<PredicateArg>{PredicateArg(args)...});
    }
    static Predicate truePredicate();
    static Predicate falsePredicate();
    /// AND / OR of the given predicates; an empty AND is true, an empty OR is false.
    static Predicate andPredicates(const std::vector<Predicate>& predicates);
    static Predicate orPredicates(const std::vector<Predicate>& predicates);
    static Predicate notPredicate(const Predicate& predicate);

    bool isValid() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::shared_ptr<const detail::PredicateNode>& root() const { return root_; }

private:
    std::shared_ptr<const detail::PredicateNode> root_;
    std::string error_;
};

/// A sort key: a key path (through to-one links) and its direction.
struct SortDescriptor {
    std::string keyPath;
    bool ascending = true;
};

}  // namespace kartova::db
