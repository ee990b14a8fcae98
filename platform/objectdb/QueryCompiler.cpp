#include "objectdb/Internal.hpp"
#include "objectdb/PredicateTree.hpp"

#include <algorithm>
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

namespace kartova::db::detail {

namespace {

struct CompileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Scope {
    const ObjectSchema* schema;
    std::string alias;
};

// The element of a to-many step, as a row source the rest of the path continues from.
struct ToManySource {
    std::string from;         // "FROM ... WHERE <owner condition>"
    std::string valueColumn;  // primitive lists: the element value
    const ObjectSchema* element = nullptr;
    std::string alias;
};

using Leaf = std::function<std::string(const std::string& expression, const Property& property)>;

class Compiler {
public:
    Compiler(const DatabaseImpl& db, std::vector<Value>& binds, int& aliases)
        : db_(db), binds_(binds), aliases_(aliases) {}

    std::string node(const PredicateNode& n, const Scope& scope) {
        switch (n.kind) {
            case PredicateNode::Kind::truePredicate: return "1";
            case PredicateNode::Kind::falsePredicate: return "0";
            case PredicateNode::Kind::andNode:
            case PredicateNode::Kind::orNode: {
                if (n.children.empty()) return n.kind == PredicateNode::Kind::andNode ? "1" : "0";
                const bool isOr = n.kind == PredicateNode::Kind::orNode;
                std::vector<std::string> operands;
                operands.reserve(n.children.size());
                // One word looked up in several texts of a record is one search of its table.
                std::vector<std::vector<SearchTerm>> searches;
                std::vector<std::size_t> searchAt;
                for (const auto& child : n.children) {
                    auto term = isOr ? searchTerm(*child, scope) : std::nullopt;
                    if (!term) {
                        operands.push_back(node(*child, scope));
                        continue;
                    }
                    auto same = std::find_if(searches.begin(), searches.end(), [&](const auto& group) {
                        return group.front().sameSearch(*term);
                    });
                    if (same != searches.end()) {
                        same->push_back(std::move(*term));
                        continue;
                    }
                    searches.push_back({std::move(*term)});
                    searchAt.push_back(operands.size());
                    operands.emplace_back();
                }
                for (std::size_t i = 0; i < searches.size(); ++i) operands[searchAt[i]] = searchMatch(searches[i]);
                return joined(std::move(operands), isOr ? " OR " : " AND ");
            }
            case PredicateNode::Kind::notNode: return "(NOT COALESCE(" + node(*n.children[0], scope) + ", 0))";
            case PredicateNode::Kind::comparison: {
                if (auto term = searchTerm(n, scope)) return searchMatch({std::move(*term)});
                return comparison(n, scope);
            }
        }
        return "0";
    }

    std::string valueOfKeyPath(const std::string& keyPath, const Scope& scope) {
        Expression e;
        std::size_t start = 0;
        while (true) {
            std::size_t dot = keyPath.find('.', start);
            e.path.push_back(keyPath.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        const Property* leaf = nullptr;
        return valueChain(*scope.schema, scope.alias, e.path, 0, false, leaf);
    }

    std::vector<std::pair<std::string, Scope>> variables;
    // The alias of the records whose links compared by key are answered from the links' index
    // (see linkFoundByKey); none for records in a list, of an owner or of a subquery, where
    // SQLite could walk that index past the few rows the list gives.
    std::string indexedLinksOf;
    bool searched = false;  // some condition reads a search table
    // Each search's condition and its lookup of the search table alone.
    std::vector<std::pair<std::string, std::string>> searchMatches;

private:
    // A CONTAINS[c] or CONTAINS[cd] of a constant in a searchable text of a record.
    struct SearchTerm {
        std::string table;  // the search table of the folding mode
        std::string alias;
        std::string column;
        std::string needle;  // folded
        const ObjectSchema* schema = nullptr;  // the type the search table holds the texts of
        bool sameSearch(const SearchTerm& other) const {
            return table == other.table && alias == other.alias && needle == other.needle;
        }
    };

    std::optional<SearchTerm> searchTerm(const PredicateNode& n, const Scope& scope) {
        if (n.kind != PredicateNode::Kind::comparison || n.op != CompareOp::contains ||
            n.quantifier != Quantifier::none || (n.options != 1 && n.options != 3)) {
            return std::nullopt;
        }
        if (n.lhs.kind != Expression::Kind::keyPath || n.lhs.count || n.rhs.kind != Expression::Kind::constant ||
            !n.rhs.constant.is<std::string>()) {
            return std::nullopt;
        }
        std::size_t start = 0;
        const Scope base = scopeFor(n.lhs, start, scope);
        if (n.lhs.path.size() != start + 1) return std::nullopt;
        const Property* p = base.schema->property(n.lhs.path[start]);
        if (!p || !p->searchable) return std::nullopt;
        std::string needle = foldText(n.rhs.constant.asString(), n.options);
        // Trigrams find words of three characters or more; shorter ones (and a NUL, which no
        // text holds) are left to the scan.
        const auto characters = std::count_if(needle.begin(), needle.end(),
                                              [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
        if (characters < 3 || needle.find('\0') != std::string::npos) return std::nullopt;
        const ObjectSchema& stored = *db_.table(*base.schema).schema;
        return SearchTerm{searchTableName(stored, n.options), base.alias, p->name, std::move(needle), &stored};
    }

    // The records whose texts (one or several) hold the word: a phrase of its trigrams, so only
    // the exact substring matches.
    std::string searchMatch(const std::vector<SearchTerm>& terms) {
        // A word looked for in every text of the table needs no column filter, which costs the
        // lookup a check of each match's columns.
        std::size_t texts = 0;
        bool everyText = true;
        for (const auto& p : terms.front().schema->properties()) {
            if (!p.searchable) continue;
            ++texts;
            everyText = everyText && std::any_of(terms.begin(), terms.end(), [&](const SearchTerm& t) { return t.column == p.name; });
        }
        std::string query;
        if (!everyText || texts == 0) {
            query = "{";
            for (std::size_t i = 0; i < terms.size(); ++i) query += (i ? " " : "") + terms[i].column;
            query += "} : ";
        }
        query += "\"";
        for (char c : terms.front().needle) {
            if (c == '"') query += '"';
            query += c;
        }
        query += '"';
        const std::string& table = terms.front().table;
        searched = true;
        std::string match = "SELECT rowid FROM " + table + " WHERE " + table + " MATCH " + param(Value(std::move(query)));
        std::string sql = terms.front().alias + "._id IN (" + match + ")";
        searchMatches.emplace_back(sql, std::move(match));
        return sql;
    }

    // SQLite keeps a chain "a OR b OR c ..." as a tree as deep as the chain is long, and refuses
    // trees deeper than 1,000; bracketing groups of operands keeps a chain of any length shallow.
    static std::string joined(std::vector<std::string> operands, const char* joiner) {
        constexpr std::size_t kGroup = 64;
        do {
            std::vector<std::string> groups;
            for (std::size_t begin = 0; begin < operands.size(); begin += kGroup) {
                std::string group = "(";
                const std::size_t end = std::min(operands.size(), begin + kGroup);
                for (std::size_t i = begin; i < end; ++i) {
                    if (i > begin) group += joiner;
                    group += operands[i];
                }
                groups.push_back(group + ")");
            }
            operands = std::move(groups);
        } while (operands.size() > 1);
        return operands.front();
    }

    // A long list as one JSON array parameter: SQLite looks each numbered parameter up in a list
    // while preparing (so a list of thousands takes seconds) and caps their number. Only texts
    // and integers go this way, the values json_each gives back unchanged; other lists (or a
    // text JSON cannot carry as it is) stay one parameter each.
    static std::optional<std::string> boundList(const std::vector<Value>& list, int options) {
        constexpr std::size_t kLongList = 64;
        if (list.size() <= kLongList) return std::nullopt;
        Json array = Json::array();
        for (const auto& value : list) {
            if (options || value.is<std::string>()) {
                std::string text = options ? foldText(value.asString(), options) : value.asString();
                if (text.find('\0') != std::string::npos) return std::nullopt;
                array.push_back(std::move(text));
            } else if (value.is<std::int64_t>()) {
                array.push_back(*value.getIf<std::int64_t>());
            } else {
                return std::nullopt;
            }
        }
        try {
            return array.dump();
        } catch (const Json::exception&) {
            return std::nullopt;  // not UTF-8
        }
    }

    std::string param(const Value& v) {
        binds_.push_back(v);
        return "?" + std::to_string(binds_.size());
    }
    std::string newAlias() { return "a" + std::to_string(++aliases_); }

    const ObjectSchema& target(const Property& p) {
        const ObjectSchema* s = db_.schemaFor(p.targetClass);
        if (!s) throw CompileError("Type '" + p.targetClass + "' is not in this database");
        return *s;
    }

    const Property& property(const ObjectSchema& schema, const std::string& name) {
        const Property* p = schema.property(name);
        if (!p) throw CompileError("Property '" + name + "' not found in type '" + schema.className() + "'");
        return *p;
    }

    static std::string column(const std::string& alias, const Property& p) {
        return alias + "." + quoteIdentifier(p.name);
    }

    // Rows of a to-many property of the row `ownerExpression` (a row id expression).
    ToManySource toMany(const ObjectSchema& schema, const Property& p, const std::string& ownerExpression) {
        ToManySource s;
        if (p.type == PropertyType::backlinks) {
            const ObjectSchema& origin = target(p);
            const Property& link = property(origin, p.originProperty);
            s.element = &origin;
            s.alias = newAlias();
            if (link.type == PropertyType::link) {
                s.from = "FROM " + db_.table(origin).table + " " + s.alias + " WHERE " + column(s.alias, link) + " = " +
                         ownerExpression;
            } else {
                std::string l = newAlias();
                s.from = "FROM " + listTableName(origin, link) + " " + l + " JOIN " + db_.table(origin).table + " " +
                         s.alias + " ON " + s.alias + "._id = " + l + ".owner WHERE " + l +
                         ".value = " + ownerExpression;
            }
            return s;
        }
        std::string l = newAlias();
        if (p.type == PropertyType::linkList) {
            const ObjectSchema& t = target(p);
            s.element = &t;
            s.alias = newAlias();
            s.from = "FROM " + listTableName(schema, p) + " " + l + " JOIN " + db_.table(t).table + " " + s.alias +
                     " ON " + s.alias + "._id = " + l + ".value WHERE " + l + ".owner = " + ownerExpression;
        } else {
            s.valueColumn = l + ".value";
            s.from = "FROM " + listTableName(schema, p) + " " + l + " WHERE " + l + ".owner = " + ownerExpression;
        }
        return s;
    }

    bool pathHasToMany(const ObjectSchema& schema, const std::vector<std::string>& path, std::size_t i) {
        const ObjectSchema* s = &schema;
        for (; i < path.size(); ++i) {
            const Property& p = property(*s, path[i]);
            if (p.isToMany()) return true;
            if (p.type != PropertyType::link) return false;
            s = &target(p);
        }
        return false;
    }

    // A single value through to-one links (nil when a link on the way is nil).
    std::string valueChain(const ObjectSchema& schema, const std::string& alias, const std::vector<std::string>& path,
                           std::size_t i, bool count, const Property*& leaf) {
        const Property& p = property(schema, path[i]);
        const bool last = i + 1 == path.size();
        if (p.isToMany()) {
            if (!last || !count) throw CompileError("Key path '" + p.name + "' is a collection here");
            ToManySource s = toMany(schema, p, alias + "._id");
            static const Property countProperty{"@count", PropertyType::integer};
            leaf = &countProperty;
            return "(SELECT count(*) " + s.from + ")";
        }
        if (last) {
            if (count) throw CompileError("@count needs a collection, not '" + p.name + "'");
            leaf = &p;
            return column(alias, p);
        }
        if (p.type != PropertyType::link) throw CompileError("Key path continues past '" + p.name + "'");
        const ObjectSchema& t = target(p);
        std::string a = newAlias();
        return "(SELECT " + valueChain(t, a, path, i + 1, count, leaf) + " FROM " + db_.table(t).table + " " + a +
               " WHERE " + a + "._id = " + column(alias, p) + ")";
    }

    // Walks a key path; to-many steps become EXISTS over their elements.
    std::string walk(const ObjectSchema& schema, const std::string& alias, const std::vector<std::string>& path,
                     std::size_t i, bool count, const Leaf& leaf, bool& sawToMany) {
        if (!pathHasToMany(schema, path, i) || (count && i + 1 == path.size())) {
            const Property* leafProperty = nullptr;
            std::string expression = valueChain(schema, alias, path, i, count, leafProperty);
            return leaf(expression, *leafProperty);
        }
        const Property& p = property(schema, path[i]);
        const bool last = i + 1 == path.size();
        if (p.type == PropertyType::link) {
            const ObjectSchema& t = target(p);
            std::string a = newAlias();
            return "EXISTS (SELECT 1 FROM " + db_.table(t).table + " " + a + " WHERE " + a +
                   "._id = " + column(alias, p) + " AND " + walk(t, a, path, i + 1, count, leaf, sawToMany) + ")";
        }
        sawToMany = true;
        ToManySource s = toMany(schema, p, alias + "._id");
        if (last) {
            if (!s.valueColumn.empty()) {
                static const Property stringElement{"value", PropertyType::string};
                static const Property intElement{"value", PropertyType::integer};
                return "EXISTS (SELECT 1 " + s.from + " AND " +
                       leaf(s.valueColumn, p.type == PropertyType::stringList ? stringElement : intElement) + ")";
            }
            // The elements themselves (compared with records).
            return "EXISTS (SELECT 1 " + s.from + " AND " + leaf(s.alias + "._id", p) + ")";
        }
        if (!s.element) throw CompileError("Key path continues past the list '" + p.name + "'");
        return "EXISTS (SELECT 1 " + s.from + " AND " + walk(*s.element, s.alias, path, i + 1, count, leaf, sawToMany) +
               ")";
    }

    Scope scopeFor(const Expression& e, std::size_t& start, const Scope& scope) {
        start = 0;
        if (!e.path.empty() && e.path[0][0] == '$') {
            for (auto it = variables.rbegin(); it != variables.rend(); ++it) {
                if (it->first == e.path[0]) {
                    start = 1;
                    return it->second;
                }
            }
            throw CompileError("Unknown variable " + e.path[0]);
        }
        return scope;
    }

    std::string subqueryCount(const Expression& e, const Scope& scope) {
        std::size_t start = 0;
        Scope base = scopeFor(e, start, scope);
        if (start >= e.path.size()) throw CompileError("SUBQUERY needs a collection");
        // Links up to the collection, then the collection itself.
        std::string owner = base.alias + "._id";
        const ObjectSchema* s = base.schema;
        for (std::size_t i = start; i + 1 < e.path.size(); ++i) {
            const Property& link = property(*s, e.path[i]);
            if (link.type != PropertyType::link) throw CompileError("SUBQUERY collection path must go through links");
            std::vector<std::string> prefix(e.path.begin() + static_cast<std::ptrdiff_t>(start),
                                            e.path.begin() + static_cast<std::ptrdiff_t>(i + 1));
            const Property* leaf = nullptr;
            owner = valueChain(*base.schema, base.alias, prefix, 0, false, leaf);
            s = &target(link);
        }
        const Property& collection = property(*s, e.path.back());
        if (!collection.isToMany() || collection.type == PropertyType::stringList ||
            collection.type == PropertyType::integerList) {
            throw CompileError("SUBQUERY needs a collection of records, not '" + collection.name + "'");
        }
        ToManySource source = toMany(*s, collection, owner);
        variables.emplace_back(e.variable, Scope{source.element, source.alias});
        std::string condition = node(*e.subquery, variables.back().second);
        variables.pop_back();
        return "(SELECT count(*) " + source.from + " AND " + condition + ")";
    }

    static CompareOp mirrored(CompareOp op) {
        switch (op) {
            case CompareOp::less: return CompareOp::greater;
            case CompareOp::lessOrEqual: return CompareOp::greaterOrEqual;
            case CompareOp::greater: return CompareOp::less;
            case CompareOp::greaterOrEqual: return CompareOp::lessOrEqual;
            default: return op;
        }
    }

    std::string fold(const std::string& expression, int options) {
        if (options == 0) return expression;
        return "kv_fold(" + expression + ", " + std::to_string(options) + ")";
    }

    // The right-hand side as SQL (parameters or a value expression).
    std::string operand(const Expression& e, const Scope& scope, int options) {
        switch (e.kind) {
            case Expression::Kind::constant: {
                if (options) return param(Value(foldText(e.constant.asString(), options)));
                return param(e.constant);
            }
            case Expression::Kind::keyPath: {
                std::size_t start = 0;
                Scope s = scopeFor(e, start, scope);
                std::vector<std::string> rest(e.path.begin() + static_cast<std::ptrdiff_t>(start), e.path.end());
                const Property* leaf = nullptr;
                if (rest.empty()) return s.alias + "._id";
                return fold(valueChain(*s.schema, s.alias, rest, 0, e.count, leaf), options);
            }
            case Expression::Kind::subquery: return subqueryCount(e, scope);
            default: throw CompileError("Unsupported operand");
        }
    }

    std::string objectId(const Expression& e) {
        const auto& state = e.object.state();
        // An unmanaged record (or one from another file) matches nothing.
        if (!state || !state->db || &state->db->impl() != &db_) return param(Value(std::int64_t{-1}));
        return param(Value(state->rowId));
    }

    std::string compare(const std::string& lhs, const Property& property, const PredicateNode& n, const Expression& rhs,
                        const Scope& scope) {
        const int options = n.options;
        const bool isText = property.type == PropertyType::string || property.type == PropertyType::stringList;
        const int o = isText ? options : 0;
        if (rhs.kind == Expression::Kind::constant && rhs.constant.isNull()) {
            if (n.op == CompareOp::equal) return lhs + " IS NULL";
            if (n.op == CompareOp::notEqual) return lhs + " IS NOT NULL";
            return "0";
        }
        const bool isRecord = property.type == PropertyType::link || property.type == PropertyType::linkList ||
                              property.type == PropertyType::backlinks;
        if (isRecord != (rhs.kind == Expression::Kind::object)) {
            throw CompileError(isRecord ? "'" + property.name + "' holds records: compare it with a record or nil"
                                        : "A record argument needs a link, not '" + property.name + "'");
        }
        if (rhs.kind == Expression::Kind::object) {
            if (n.op == CompareOp::equal) return lhs + " = " + objectId(rhs);
            if (n.op == CompareOp::notEqual) return lhs + " IS NOT " + objectId(rhs);
            throw CompileError("Records compare with == and != only");
        }
        if (rhs.kind == Expression::Kind::list) {
            if (n.op == CompareOp::between) {
                return lhs + " BETWEEN " + param(rhs.list[0]) + " AND " + param(rhs.list[1]);
            }
            if (n.op != CompareOp::in) throw CompareOpError();
            if (rhs.list.empty()) return "0";
            if (const auto array = boundList(rhs.list, o)) {
                return fold(lhs, o) + " IN (SELECT value FROM json_each(" + param(Value(*array)) + "))";
            }
            std::string out = fold(lhs, o) + " IN (";
            for (std::size_t i = 0; i < rhs.list.size(); ++i) {
                if (i) out += ", ";
                out += o ? param(Value(foldText(rhs.list[i].asString(), o))) : param(rhs.list[i]);
            }
            return out + ")";
        }
        if (n.op == CompareOp::in || n.op == CompareOp::between) throw CompileError("IN and BETWEEN need a list");
        std::string r = operand(rhs, scope, o);
        std::string l = fold(lhs, o);
        switch (n.op) {
            case CompareOp::equal:
                // A bound value hides from SQLite that a Boolean has two: it guesses the test
                // keeps a small share of the rows, and would rather sort all a scan finds than
                // walk an index in the wanted order until a LIMIT is met. Guessed to keep most,
                // a LIMIT read walks further when it keeps few; guessed to keep few, it sorts the
                // whole set when it keeps most (the shelf's "active" and "available").
                if (property.type == PropertyType::boolean && rhs.kind == Expression::Kind::constant) {
                    return "likely(" + l + " = " + r + ")";
                }
                return l + " = " + r;
            case CompareOp::notEqual: return l + " IS NOT " + r;
            case CompareOp::less: return l + " < " + r;
            case CompareOp::lessOrEqual: return l + " <= " + r;
            case CompareOp::greater: return l + " > " + r;
            case CompareOp::greaterOrEqual: return l + " >= " + r;
            // instr() and substr() take the text literally: % and _ are plain characters.
            case CompareOp::contains: return "instr(" + l + ", " + r + ") > 0";
            case CompareOp::beginsWith: return "substr(" + l + ", 1, length(" + r + ")) = " + r;
            case CompareOp::endsWith:
                return "(length(" + r + ") = 0 OR substr(" + l + ", -length(" + r + ")) = " + r + ")";
            case CompareOp::like:
                return "kv_like(" + lhs + ", " + operand(rhs, scope, 0) + ", " + std::to_string(o) + ")";
            default: break;
        }
        throw CompareOpError();
    }

    static CompileError CompareOpError() { return CompileError("Operator not valid for these operands"); }

    // `link.key == constant` (or IN a list), the key its target's primary key: the few linked
    // records with those keys are found through the key's index, and the records that link to
    // them through the link's index (every link column has one), where the subquery per record
    // that valueChain() writes reads every record of the type. Only a linked record that matches
    // passes either way: a nil or dangling link gives false here and NULL there, which every
    // reader of a condition takes alike (WHERE, NOT COALESCE, AND, OR). Not for another indexed
    // value: the records that hold it can be most of their type.
    std::optional<std::string> linkFoundByKey(const ObjectSchema& schema, const std::string& alias,
                                              const PredicateNode& n, std::size_t start, const Leaf& leaf) {
        const Expression& lhs = n.lhs;
        if (alias.empty() || alias != indexedLinksOf) return std::nullopt;
        if (lhs.kind != Expression::Kind::keyPath || lhs.count || lhs.path.size() != start + 2) return std::nullopt;
        if (n.quantifier != Quantifier::none && n.quantifier != Quantifier::any) return std::nullopt;
        const bool isConstant = n.rhs.kind == Expression::Kind::constant && !n.rhs.constant.isNull();
        const bool isList = n.rhs.kind == Expression::Kind::list;
        if (!((n.op == CompareOp::equal && isConstant) || (n.op == CompareOp::in && isList))) return std::nullopt;
        const Property& link = property(schema, lhs.path[start]);
        if (link.type != PropertyType::link) return std::nullopt;
        const ObjectSchema& linked = target(link);
        const Property& value = property(linked, lhs.path[start + 1]);
        if (!value.isScalar() || !value.primaryKey) return std::nullopt;
        // A folded comparison reads no index.
        if (n.options != 0 && value.type == PropertyType::string) return std::nullopt;
        const std::string a = newAlias();
        const std::string found = "(SELECT " + a + "._id FROM " + db_.table(linked).table + " " + a + " WHERE " +
                                  leaf(column(a, value), value) + ")";
        // One key that one record at most holds (the key's index is unique) is compared as one
        // value: the link's index then gives its records in storage order, where IN over a
        // subquery leaves them to be sorted again. Otherwise IN, which finds the records of
        // every record that holds the key: a scalar subquery gives its first row only. Where no
        // record holds it, the subquery's NULL is taken as false, as above.
        const bool oneRecord = isConstant && db_.keyIsUnique(*db_.table(linked).schema);
        return column(alias, link) + (oneRecord ? " = " : " IN ") + found;
    }

    std::string comparison(const PredicateNode& n, const Scope& scope) {
        // Put the key path (or subquery) on the left.
        const PredicateNode* cmp = &n;
        PredicateNode swapped;
        auto isPath = [](const Expression& e) {
            return e.kind == Expression::Kind::keyPath || e.kind == Expression::Kind::subquery;
        };
        if (!isPath(n.lhs) && isPath(n.rhs)) {
            swapped = n;
            std::swap(swapped.lhs, swapped.rhs);
            if (n.op == CompareOp::in) {
                swapped.op = CompareOp::equal;  // value IN collection: ANY collection == value
                if (swapped.quantifier == Quantifier::none) swapped.quantifier = Quantifier::any;
            } else if (n.op == CompareOp::contains || n.op == CompareOp::beginsWith || n.op == CompareOp::endsWith ||
                       n.op == CompareOp::like || n.op == CompareOp::between) {
                throw CompileError("The left side of this operator must be a key path");
            } else {
                swapped.op = mirrored(n.op);
            }
            cmp = &swapped;
        }
        if (!isPath(cmp->lhs)) {
            throw CompileError("A comparison needs a key path");
        }
        if (cmp->lhs.kind == Expression::Kind::subquery) {
            static const Property countProperty{"@count", PropertyType::integer};
            return compare(subqueryCount(cmp->lhs, scope), countProperty, *cmp, cmp->rhs, scope);
        }
        std::size_t start = 0;
        Scope base = scopeFor(cmp->lhs, start, scope);
        const Quantifier q = cmp->quantifier;
        Leaf leaf = [&](const std::string& expression, const Property& p) {
            std::string c = compare(expression, p, *cmp, cmp->rhs, scope);
            return q == Quantifier::all ? "(" + c + ") IS NOT 1" : c;
        };
        if (start == cmp->lhs.path.size()) {
            // The variable itself (a record) compared with a record.
            static const Property self{"self", PropertyType::link};
            return leaf(base.alias + "._id", self);
        }
        if (auto found = linkFoundByKey(*base.schema, base.alias, *cmp, start, leaf)) return *found;
        bool sawToMany = false;
        std::string sql = walk(*base.schema, base.alias, cmp->lhs.path, start, cmp->lhs.count, leaf, sawToMany);
        if (q == Quantifier::all) return sawToMany ? "(NOT " + sql + ")" : "(NOT (" + sql + "))";
        if (q == Quantifier::noneOf) return "(NOT COALESCE(" + sql + ", 0))";
        return sql;
    }

    const DatabaseImpl& db_;
    std::vector<Value>& binds_;
    int& aliases_;
};

}  // namespace

std::string QueryCompiler::condition(const Predicate& predicate, const ObjectSchema& schema, const std::string& alias) {
    if (!predicate.isValid()) {
        error = predicate.error();
        return "0";
    }
    return condition(*predicate.root(), schema, alias);
}

std::string QueryCompiler::condition(const PredicateNode& node, const ObjectSchema& schema, const std::string& alias) {
    try {
        Compiler c(database, binds, aliases);
        if (linkKeysByIndex) c.indexedLinksOf = alias;
        std::string sql = c.node(node, Scope{&schema, alias});
        searched = searched || c.searched;
        for (auto& match : c.searchMatches) searchMatches.push_back(std::move(match));
        return sql;
    } catch (const CompileError& e) {
        error = e.what();
    } catch (const Error& e) {
        error = e.what();
    }
    return "0";
}

std::string QueryCompiler::keyPathValue(const std::string& keyPath, const ObjectSchema& schema,
                                        const std::string& alias) {
    try {
        Compiler c(database, binds, aliases);
        return c.valueOfKeyPath(keyPath, Scope{&schema, alias});
    } catch (const CompileError& e) {
        error = e.what();
    } catch (const Error& e) {
        error = e.what();
    }
    return "NULL";
}

}  // namespace kartova::db::detail
