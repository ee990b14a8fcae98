#include "objectdb/Predicate.hpp"

#include "objectdb/PredicateTree.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace kartova::db {

using detail::CompareOp;
using detail::Expression;
using detail::PredicateNode;
using detail::Quantifier;

namespace {

struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Token {
    enum class Kind { end, identifier, number, string, symbol, format, modifier };
    Kind kind = Kind::end;
    std::string text;
    std::size_t offset = 0;
};

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::vector<Token> tokenize(std::string_view s) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    auto isIdentStart = [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '@';
    };
    auto isIdent = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    while (i < s.size()) {
        char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        Token t;
        t.offset = i;
        if (isIdentStart(c)) {
            std::size_t j = i + 1;
            while (j < s.size() && isIdent(s[j])) ++j;
            t.kind = Token::Kind::identifier;
            t.text = std::string(s.substr(i, j - i));
            i = j;
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            std::size_t j = i;
            while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.')) ++j;
            if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
                ++j;
                if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
                while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            }
            t.kind = Token::Kind::number;
            t.text = std::string(s.substr(i, j - i));
            i = j;
        } else if (c == '\'' || c == '"') {
            std::size_t j = i + 1;
            std::string text;
            while (j < s.size() && s[j] != c) {
                if (s[j] == '\\' && j + 1 < s.size()) {
                    char e = s[j + 1];
                    text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    j += 2;
                } else {
                    text += s[j++];
                }
            }
            if (j >= s.size()) throw ParseError("Unterminated string at " + std::to_string(i));
            t.kind = Token::Kind::string;
            t.text = std::move(text);
            i = j + 1;
        } else if (c == '%') {
            std::size_t j = i + 1;
            while (j < s.size() && (s[j] == 'l' || s[j] == 'h' || s[j] == 'q')) ++j;
            if (j >= s.size()) throw ParseError("Incomplete format specifier at end");
            char spec = s[j];
            if (spec != '@' && spec != 'K' && spec != 'd' && spec != 'i' && spec != 'u' && spec != 'f' && spec != 'g' &&
                spec != 'e') {
                throw ParseError(std::string("Unsupported format specifier %") + spec);
            }
            t.kind = Token::Kind::format;
            t.text = std::string(1, spec);
            i = j + 1;
        } else if (c == '[') {
            std::size_t j = s.find(']', i);
            if (j == std::string_view::npos) throw ParseError("Unterminated modifier");
            t.kind = Token::Kind::modifier;
            t.text = std::string(s.substr(i + 1, j - i - 1));
            i = j + 1;
        } else {
            static const char* two[] = {"==", "!=", "<>", "<=", "=<", ">=", "=>", "&&", "||"};
            t.kind = Token::Kind::symbol;
            bool matched = false;
            for (const char* op : two) {
                if (s.substr(i, 2) == op) {
                    t.text = op;
                    i += 2;
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                if (std::string_view("()={},.<>!-").find(c) == std::string_view::npos) {
                    throw ParseError(std::string("Unexpected character '") + c + "' at " + std::to_string(i));
                }
                t.text = std::string(1, c);
                ++i;
            }
        }
        tokens.push_back(std::move(t));
    }
    tokens.push_back(Token{Token::Kind::end, "", s.size()});
    return tokens;
}

class Parser {
public:
    static constexpr int kMaxNesting = 12;

    Parser(std::string_view text, const std::vector<PredicateArg>& args) : tokens_(tokenize(text)), args_(args) {}

    std::shared_ptr<const PredicateNode> parseAll() {
        auto node = parseOr();
        if (peek().kind != Token::Kind::end) fail("Unexpected '" + peek().text + "'");
        if (nextArg_ != args_.size()) throw ParseError("Too many arguments for the format");
        return node;
    }

private:
    const Token& peek(std::size_t ahead = 0) const { return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)]; }
    Token next() { return tokens_[std::min(pos_++, tokens_.size() - 1)]; }
    [[noreturn]] void fail(const std::string& message) const {
        throw ParseError(message + " at offset " + std::to_string(peek().offset));
    }
    bool isKeyword(const Token& t, std::string_view word) const {
        return t.kind == Token::Kind::identifier && iequals(t.text, word);
    }
    bool isSymbol(const Token& t, std::string_view s) const { return t.kind == Token::Kind::symbol && t.text == s; }
    void expectSymbol(std::string_view s) {
        if (!isSymbol(peek(), s)) fail("Expected '" + std::string(s) + "'");
        ++pos_;
    }
    const PredicateArg& takeArg() {
        if (nextArg_ >= args_.size()) fail("Missing argument for the format");
        return args_[nextArg_++];
    }

    // Counts one level of nesting (parentheses, NOT, SUBQUERY, lists) for its lifetime: deep
    // nesting would overflow this parser's stack and SQLite's, so it is refused up front.
    class Nesting {
    public:
        explicit Nesting(Parser& parser) : parser_(parser) {
            if (++parser_.depth_ > kMaxNesting) {
                parser_.fail("The predicate nests deeper than " + std::to_string(kMaxNesting) + " levels");
            }
        }
        ~Nesting() { --parser_.depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& parser_;
    };

    // One n-ary node for a chain of the same operator, however it was bracketed, so a long
    // chain stays one level deep.
    std::shared_ptr<const PredicateNode> chain(PredicateNode::Kind kind,
                                               std::vector<std::shared_ptr<const PredicateNode>> operands) {
        if (operands.size() == 1) return std::move(operands.front());
        auto n = std::make_shared<PredicateNode>();
        n->kind = kind;
        for (auto& operand : operands) {
            if (operand->kind == kind) {
                n->children.insert(n->children.end(), operand->children.begin(), operand->children.end());
            } else {
                n->children.push_back(std::move(operand));
            }
        }
        return n;
    }

    std::shared_ptr<const PredicateNode> parseOr() {
        std::vector<std::shared_ptr<const PredicateNode>> operands{parseAnd()};
        while (isKeyword(peek(), "OR") || isSymbol(peek(), "||")) {
            ++pos_;
            operands.push_back(parseAnd());
        }
        return chain(PredicateNode::Kind::orNode, std::move(operands));
    }

    std::shared_ptr<const PredicateNode> parseAnd() {
        std::vector<std::shared_ptr<const PredicateNode>> operands{parseNot()};
        while (isKeyword(peek(), "AND") || isSymbol(peek(), "&&")) {
            ++pos_;
            operands.push_back(parseNot());
        }
        return chain(PredicateNode::Kind::andNode, std::move(operands));
    }

    std::shared_ptr<const PredicateNode> parseNot() {
        if (isKeyword(peek(), "NOT") || isSymbol(peek(), "!")) {
            Nesting nesting(*this);
            ++pos_;
            auto n = std::make_shared<PredicateNode>();
            n->kind = PredicateNode::Kind::notNode;
            n->children = {parseNot()};
            return n;
        }
        return parsePrimary();
    }

    std::shared_ptr<const PredicateNode> parsePrimary() {
        if (isSymbol(peek(), "(")) {
            Nesting nesting(*this);
            ++pos_;
            auto inner = parseOr();
            expectSymbol(")");
            return inner;
        }
        if (isKeyword(peek(), "TRUEPREDICATE") || isKeyword(peek(), "FALSEPREDICATE")) {
            auto n = std::make_shared<PredicateNode>();
            n->kind = isKeyword(next(), "TRUEPREDICATE") ? PredicateNode::Kind::truePredicate
                                                         : PredicateNode::Kind::falsePredicate;
            return n;
        }
        return parseComparison();
    }

    std::shared_ptr<const PredicateNode> parseComparison() {
        auto n = std::make_shared<PredicateNode>();
        n->kind = PredicateNode::Kind::comparison;
        if (isKeyword(peek(), "ANY") || isKeyword(peek(), "SOME")) {
            n->quantifier = Quantifier::any;
            ++pos_;
        } else if (isKeyword(peek(), "ALL")) {
            n->quantifier = Quantifier::all;
            ++pos_;
        } else if (isKeyword(peek(), "NONE")) {
            n->quantifier = Quantifier::noneOf;
            ++pos_;
        }
        n->lhs = parseExpression();
        static const std::pair<std::string_view, CompareOp> kOperators[] = {
            {"==", CompareOp::equal},
            {"=", CompareOp::equal},
            {"!=", CompareOp::notEqual},
            {"<>", CompareOp::notEqual},
            {"<", CompareOp::less},
            {"<=", CompareOp::lessOrEqual},
            {"=<", CompareOp::lessOrEqual},
            {">", CompareOp::greater},
            {">=", CompareOp::greaterOrEqual},
            {"=>", CompareOp::greaterOrEqual},
            {"IN", CompareOp::in},
            {"BETWEEN", CompareOp::between},
            {"CONTAINS", CompareOp::contains},
            {"BEGINSWITH", CompareOp::beginsWith},
            {"ENDSWITH", CompareOp::endsWith},
            {"LIKE", CompareOp::like},
        };
        const Token& op = peek();
        const auto found = std::find_if(std::begin(kOperators), std::end(kOperators), [&](const auto& entry) {
            return (op.kind == Token::Kind::symbol && op.text == entry.first) || isKeyword(op, entry.first);
        });
        if (found == std::end(kOperators)) fail("Expected a comparison operator");
        n->op = found->second;
        ++pos_;
        if (peek().kind == Token::Kind::modifier) {
            const std::string m = next().text;
            for (char c : m) {
                const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (lower == 'c') {
                    n->options |= 1;
                } else if (lower == 'd') {
                    n->options |= 2;
                } else if (lower != 'n') {  // [n] (normalized) changes nothing here
                    fail("Unknown modifier [" + m + "]");
                }
            }
        }
        n->rhs = parseExpression();
        if (n->op == CompareOp::between && n->rhs.kind != Expression::Kind::list) {
            fail("BETWEEN needs a list of two values");
        }
        if (n->op == CompareOp::between && n->rhs.list.size() != 2) fail("BETWEEN needs exactly two values");
        return n;
    }

    void parsePathTail(Expression& e) {
        while (isSymbol(peek(), ".")) {
            ++pos_;
            Token t = next();
            if (t.kind != Token::Kind::identifier) fail("Expected a property name after '.'");
            if (iequals(t.text, "@count")) {
                e.count = true;
                if (isSymbol(peek(), ".")) fail("Nothing may follow @count");
                return;
            }
            if (t.text[0] == '@') fail("Unsupported operator " + t.text);
            e.path.push_back(t.text);
        }
    }

    static void splitKeyPath(const std::string& text, Expression& e) {
        std::size_t start = 0;
        while (true) {
            std::size_t dot = text.find('.', start);
            std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            if (part == "@count") {
                e.count = true;
            } else {
                if (part.empty()) throw ParseError("Empty component in key path '" + text + "'");
                e.path.push_back(part);
            }
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
    }

    Expression parseExpression() {
        Expression e;
        const Token t = next();
        switch (t.kind) {
            case Token::Kind::format: {
                const PredicateArg& arg = takeArg();
                if (t.text == "K") {
                    if (arg.kind() != PredicateArg::Kind::value || !arg.value().is<std::string>()) {
                        fail("%K needs a key path string");
                    }
                    e.kind = Expression::Kind::keyPath;
                    splitKeyPath(arg.value().asString(), e);
                    parsePathTail(e);
                    return e;
                }
                if (arg.kind() == PredicateArg::Kind::list) {
                    e.kind = Expression::Kind::list;
                    e.list = arg.list();
                } else if (arg.kind() == PredicateArg::Kind::object) {
                    e.kind = Expression::Kind::object;
                    e.object = arg.object();
                } else {
                    e.kind = Expression::Kind::constant;
                    e.constant = arg.value();
                    if (t.text == "d" || t.text == "i" || t.text == "u") {
                        // NaN, infinities, doubles past the 64-bit range and dates have no integer form.
                        const auto integer = e.constant.asInt();
                        if (!integer) fail("%" + t.text + " needs an integer");
                        e.constant = Value(*integer);
                    } else if (t.text != "@") {
                        const auto real = e.constant.asDouble();
                        if (!real) fail("%" + t.text + " needs a number");
                        e.constant = Value(*real);
                    }
                }
                return e;
            }
            case Token::Kind::string: e.constant = Value(t.text); return e;
            case Token::Kind::number: e.constant = number(t.text, false); return e;
            case Token::Kind::symbol:
                if (t.text == "-" && peek().kind == Token::Kind::number) {
                    e.constant = number(next().text, true);
                    return e;
                }
                if (t.text == "{") {
                    Nesting nesting(*this);
                    e.kind = Expression::Kind::list;
                    if (!isSymbol(peek(), "}")) {
                        while (true) {
                            Expression item = parseExpression();
                            if (item.kind == Expression::Kind::constant)
                                e.list.push_back(item.constant);
                            else
                                fail("Lists hold constant values only");
                            if (isSymbol(peek(), ",")) {
                                ++pos_;
                                continue;
                            }
                            break;
                        }
                    }
                    expectSymbol("}");
                    return e;
                }
                break;
            case Token::Kind::identifier:
                if (iequals(t.text, "TRUE") || iequals(t.text, "YES")) {
                    e.constant = Value(true);
                    return e;
                }
                if (iequals(t.text, "FALSE") || iequals(t.text, "NO")) {
                    e.constant = Value(false);
                    return e;
                }
                if (iequals(t.text, "NIL") || iequals(t.text, "NULL")) return e;
                if (iequals(t.text, "SUBQUERY")) return parseSubquery();
                if (t.text[0] == '@') fail("Unexpected " + t.text);
                e.kind = Expression::Kind::keyPath;
                e.path.push_back(t.text);
                parsePathTail(e);
                return e;
            default: break;
        }
        --pos_;
        fail(t.kind == Token::Kind::end ? "Unexpected end of predicate" : "Unexpected '" + t.text + "'");
    }

    Expression parseSubquery() {
        Nesting nesting(*this);
        Expression e;
        e.kind = Expression::Kind::subquery;
        expectSymbol("(");
        Expression collection = parseExpression();
        if (collection.kind != Expression::Kind::keyPath || collection.count)
            fail("SUBQUERY needs a collection key path");
        e.path = collection.path;
        expectSymbol(",");
        Token var = next();
        if (var.kind != Token::Kind::identifier || var.text[0] != '$') fail("SUBQUERY needs a $variable");
        e.variable = var.text;
        expectSymbol(",");
        e.subquery = parseOr();
        expectSymbol(")");
        if (!isSymbol(peek(), ".")) fail("SUBQUERY must be followed by .@count");
        ++pos_;
        Token count = next();
        if (!iequals(count.text, "@count")) fail("SUBQUERY must be followed by .@count");
        e.count = true;
        return e;
    }

    Value number(const std::string& text, bool negative) {
        try {
            if (text.find_first_of(".eE") == std::string::npos) {
                long long v = std::stoll(text);
                return Value(static_cast<std::int64_t>(negative ? -v : v));
            }
            double d = std::stod(text);
            return Value(negative ? -d : d);
        } catch (const std::exception&) {
            fail("Bad number '" + text + "'");
        }
    }

    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    const std::vector<PredicateArg>& args_;
    std::size_t nextArg_ = 0;
    int depth_ = 0;
};

std::shared_ptr<const PredicateNode> constantNode(bool value) {
    auto n = std::make_shared<PredicateNode>();
    n->kind = value ? PredicateNode::Kind::truePredicate : PredicateNode::Kind::falsePredicate;
    return n;
}

}  // namespace

Predicate::Predicate() : root_(constantNode(true)) {}

Predicate Predicate::parse(std::string_view format, const std::vector<PredicateArg>& args) {
    Predicate p;
    try {
        p.root_ = Parser(format, args).parseAll();
    } catch (const ParseError& e) {
        p.root_ = constantNode(false);
        p.error_ = "Unable to parse the predicate \"" + std::string(format) + "\": " + e.what();
    }
    return p;
}

Predicate Predicate::truePredicate() { return Predicate(); }

Predicate Predicate::falsePredicate() {
    Predicate p;
    p.root_ = constantNode(false);
    return p;
}

namespace {

// The AND or OR node over the predicates' trees; `error` receives the first error among them.
std::shared_ptr<PredicateNode> compound(PredicateNode::Kind kind, const std::vector<Predicate>& predicates,
                                        std::string& error) {
    auto node = std::make_shared<PredicateNode>();
    node->kind = kind;
    for (const auto& p : predicates) {
        if (!p.isValid() && error.empty()) error = p.error();
        if (p.root()->kind == kind) {
            node->children.insert(node->children.end(), p.root()->children.begin(), p.root()->children.end());
        } else {
            node->children.push_back(p.root());
        }
    }
    return node;
}

}  // namespace

Predicate Predicate::andPredicates(const std::vector<Predicate>& predicates) {
    if (predicates.empty()) return truePredicate();
    Predicate result;
    result.root_ = compound(PredicateNode::Kind::andNode, predicates, result.error_);
    return result;
}

Predicate Predicate::orPredicates(const std::vector<Predicate>& predicates) {
    if (predicates.empty()) return falsePredicate();
    Predicate result;
    result.root_ = compound(PredicateNode::Kind::orNode, predicates, result.error_);
    return result;
}

Predicate Predicate::notPredicate(const Predicate& predicate) {
    auto n = std::make_shared<PredicateNode>();
    n->kind = PredicateNode::Kind::notNode;
    n->children = {predicate.root()};
    Predicate result;
    result.root_ = n;
    result.error_ = predicate.error_;
    return result;
}

}  // namespace kartova::db
