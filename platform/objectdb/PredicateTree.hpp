#pragma once

// The parsed form of a predicate; internal to objectdb.

#include "objectdb/Predicate.hpp"

#include <memory>
#include <string>
#include <vector>

namespace kartova::db::detail {

enum class CompareOp {
    equal,
    notEqual,
    less,
    lessOrEqual,
    greater,
    greaterOrEqual,
    in,
    between,
    contains,
    beginsWith,
    endsWith,
    like
};
enum class Quantifier { none, any, all, noneOf };

struct Expression {
    enum class Kind { keyPath, constant, list, object, subquery };
    Kind kind = Kind::constant;
    std::vector<std::string> path;  // keyPath (first may be "$var"); subquery: the collection
    bool count = false;             // keyPath or subquery followed by @count
    Value constant;
    std::vector<Value> list;
    Object object;
    std::string variable;                           // subquery
    std::shared_ptr<const PredicateNode> subquery;  // subquery
};

struct PredicateNode {
    enum class Kind { truePredicate, falsePredicate, andNode, orNode, notNode, comparison };
    Kind kind = Kind::truePredicate;
    std::vector<std::shared_ptr<const PredicateNode>> children;
    Quantifier quantifier = Quantifier::none;
    CompareOp op = CompareOp::equal;
    int options = 0;  // 1 = [c], 2 = [d]
    Expression lhs;
    Expression rhs;
};

}  // namespace kartova::db::detail
