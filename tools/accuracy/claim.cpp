/*
 * Evaluates the text of a claim, parsing and computing in one pass without building a tree.
 * checkClaim runs a Parser whose functions call down from comparisons through sums, products and
 * signs to single values, all advancing the shared position at_ and handing back a Value. Whatever
 * cannot be understood throws a ClaimError, which unwinds the whole descent and becomes the error
 * text of the result. Names looked up on the way are gathered in used_, so they are reported even
 * when parsing stops early.
 */
#include "claim.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <optional>
#include <vector>

namespace accuracy {

namespace {

struct Value {
    std::optional<double> number; // a text when empty
    QString text;
};

// Thrown by Parser::fail and caught in checkClaim, so it does not leave this file.
struct ClaimError {
    QString message;
};

// A recursive descent over the claim's text; each rule of the grammar is one function.
class Parser {
public:
    // Both arguments are kept by reference and must outlive the parser.
    Parser(const QString& text, const PageValues& values) : text_(text), values_(values) {}

    // Each right side becomes the next left side, so a chain is tested pair by pair. With x =
    // 0.64, "0.8 <= {x} <= 1.2" tests 0.8 <= 0.64, which is false, then 0.64 <= 1.2, and the claim
    // does not hold.
    bool claim() {
        Value left = sum();
        bool holds = true;
        int comparisons = 0;
        for (QString op = comparison(); !op.isEmpty(); op = comparison()) {
            const Value right = sum();
            // compare() stands before the && so that it still runs once the claim is false; a mix
            // of text and number later in the chain is then reported as an error.
            holds = compare(left, op, right) && holds;
            left = right;
            ++comparisons;
        }
        skipSpaces();
        if (at_ < text_.size())
            fail(QStringLiteral("unexpected \"%1\"").arg(text_.mid(at_)));
        if (comparisons == 0)
            fail(QStringLiteral("no comparison"));
        return holds;
    }

    QString usedValues() const { return used_.join(QStringLiteral(", ")); }

private:
    [[noreturn]] void fail(const QString& message) const { throw ClaimError{message}; }

    // Each name's value once, for the message of a claim that fails.
    void use(const QString& value) {
        if (!used_.contains(value))
            used_ << value;
    }

    void skipSpaces() {
        while (at_ < text_.size() && text_[at_].isSpace())
            ++at_;
    }

    // Spaces are skipped even when the token does not follow; beyond them, at_ moves only on a
    // match, so callers can try one token after another.
    bool take(const QString& token) {
        skipSpaces();
        if (!text_.mid(at_).startsWith(token))
            return false;
        at_ += token.size();
        return true;
    }

    QString comparison() {
        // The two-character operators come first, or "<" would match the start of "<=" and leave a
        // stray "=".
        for (const char* op : {"<=", ">=", "==", "!=", "<", ">"})
            if (take(QLatin1String(op)))
                return QLatin1String(op);
        return {};
    }

    double numberOf(const Value& v) const {
        if (!v.number)
            fail(QStringLiteral("the text \"%1\" in arithmetic").arg(v.text));
        return *v.number;
    }

    bool compare(const Value& a, const QString& op, const Value& b) const {
        if (!a.number || !b.number) {
            if (a.number || b.number || (op != QLatin1String("==") && op != QLatin1String("!=")))
                fail(QStringLiteral("a text can only be compared with a text, by == or !="));
            // For "==" this is the equality of the texts, for "!=" its opposite.
            return (a.text == b.text) == (op == QLatin1String("=="));
        }
        const double x = *a.number, y = *b.number;
        return op == QLatin1String("<")    ? x < y
               : op == QLatin1String("<=") ? x <= y
               : op == QLatin1String(">")  ? x > y
               : op == QLatin1String(">=") ? x >= y
               : op == QLatin1String("==") ? x == y
                                           : x != y;
    }

    // The loop groups from the left: 5 - 2 - 1 gives 3, then 2.
    Value sum() {
        Value v = product();
        while (true) {
            if (take(QStringLiteral("+")))
                v = Value{numberOf(v) + numberOf(product()), {}};
            else if (take(QStringLiteral("-")))
                v = Value{numberOf(v) - numberOf(product()), {}};
            else
                return v;
        }
    }

    Value product() {
        Value v = unary();
        while (true) {
            if (take(QStringLiteral("*")))
                v = Value{numberOf(v) * numberOf(unary()), {}};
            else if (take(QStringLiteral("/")))
                v = Value{numberOf(v) / numberOf(unary()), {}};
            else
                return v;
        }
    }

    // Calls itself after a minus, so signs may be repeated: "--2" is 2.
    Value unary() {
        if (take(QStringLiteral("-")))
            return Value{-numberOf(unary()), {}};
        return atom();
    }

    // The alternatives are told apart by their first characters. literal() comes last because it
    // fails on anything that is not a number, and it relies on the spaces having been skipped
    // here.
    Value atom() {
        skipSpaces();
        if (take(QStringLiteral("(")))
            return closed(sum());
        if (take(QStringLiteral("{")))
            return named();
        if (take(QStringLiteral("\""))) {
            const qsizetype end = text_.indexOf(QLatin1Char('"'), at_);
            if (end < 0)
                fail(QStringLiteral("a text without its closing quote"));
            const QString text = text_.mid(at_, end - at_);
            at_ = end + 1;
            return Value{std::nullopt, text};
        }
        // The parenthesis is part of the token, so "min (" with a space is not recognised;
        // chopped(1) then leaves the bare name.
        for (const char* f : {"min(", "max(", "abs("})
            if (take(QLatin1String(f)))
                return function(QLatin1String(f).chopped(1));
        return literal();
    }

    Value closed(const Value& v) {
        if (!take(QStringLiteral(")")))
            fail(QStringLiteral("a \"(\" without its \")\""));
        return v;
    }

    // Starts just after the "{". Numbers are searched before texts, so a name present in both
    // gives its number.
    Value named() {
        const qsizetype end = text_.indexOf(QLatin1Char('}'), at_);
        if (end < 0)
            fail(QStringLiteral("a \"{\" without its \"}\""));
        const QString name = text_.mid(at_, end - at_).trimmed();
        at_ = end + 1;
        if (const auto n = values_.numbers.find(name); n != values_.numbers.end()) {
            // Four significant digits are for the message only; the value returned keeps its full
            // precision.
            use(QStringLiteral("%1 = %2").arg(name).arg(n->second, 0, 'g', 4));
            return Value{n->second, {}};
        }
        if (const auto t = values_.texts.find(name); t != values_.texts.end()) {
            use(QStringLiteral("%1 = \"%2\"").arg(name, t->second));
            return Value{std::nullopt, t->second};
        }
        fail(QStringLiteral("no number or text is named \"%1\"").arg(name));
    }

    Value function(const QString& name) {
        std::vector<double> args;
        // The body runs before any comma is looked for, so at least one argument is parsed or an
        // error is thrown, and args[0] exists below.
        do {
            if (!matches(args))
                args.push_back(numberOf(sum()));
        } while (take(QStringLiteral(",")));
        // Called only to consume the ")"; the value passed through is dropped.
        closed({});
        if (name == QLatin1String("abs")) {
            if (args.size() != 1)
                fail(QStringLiteral("abs() takes one value"));
            return Value{std::abs(args[0]), {}};
        }
        double result = args[0];
        for (double a : args)
            result = name == QLatin1String("min") ? std::min(result, a) : std::max(result, a);
        return Value{result, {}};
    }

    // {edge.setup.pairs.*.eyeShare}: every named number that the pattern matches, "*" standing
    // for any part of a name; only among the values of min() and max().
    bool matches(std::vector<double>& args) {
        // Returning false leaves at_ on the "{", so that sum() can read the same text as an
        // ordinary name. A pattern has to be a whole argument: after it, only a comma or the
        // closing parenthesis is accepted.
        skipSpaces();
        const qsizetype end = text_.indexOf(QLatin1Char('}'), at_);
        if (text_.mid(at_, 1) != QLatin1String("{") || end < 0)
            return false;
        const QString pattern = text_.mid(at_ + 1, end - at_ - 1).trimmed();
        if (!pattern.contains(QLatin1Char('*')))
            return false;
        at_ = end + 1;
        // escape() makes the dots of a name literal and turns "*" into "\*", which is then
        // replaced by ".+". A "*" thus needs at least one character and may run across dots.
        const QRegularExpression match(
            QRegularExpression::anchoredPattern(QRegularExpression::escape(pattern).replace(
                QStringLiteral("\\*"), QStringLiteral(".+"))));
        // Compared with the size afterwards, so a pattern without a match fails even when earlier
        // arguments have filled the list.
        const std::size_t before = args.size();
        for (const auto& [name, value] : values_.numbers) {
            if (match.match(name).hasMatch()) {
                args.push_back(value);
                use(QStringLiteral("%1 = %2").arg(name).arg(value, 0, 'g', 4));
            }
        }
        if (args.size() == before)
            fail(QStringLiteral("no number matches \"%1\"").arg(pattern));
        return true;
    }

    Value literal() {
        qsizetype end = at_;
        while (end < text_.size() && (text_[end].isDigit() || text_[end] == QLatin1Char('.')))
            ++end;
        bool ok = false;
        const double v = text_.mid(at_, end - at_).toDouble(&ok);
        if (!ok)
            fail(at_ < text_.size() ? QStringLiteral("unexpected \"%1\"").arg(text_.mid(at_))
                                    : QStringLiteral("a value missing at the end"));
        at_ = end;
        return Value{v, {}};
    }

    const QString& text_;
    const PageValues& values_;
    qsizetype at_ = 0;
    QStringList used_;
};

} // namespace

ClaimCheck checkClaim(const QString& expression, const PageValues& values) {
    // Declared outside the try block so that the values used before an error can still be read
    // after it; holds then keeps its default of false.
    Parser parser(expression, values);
    ClaimCheck check;
    try {
        check.holds = parser.claim();
    } catch (const ClaimError& e) {
        check.error = e.message;
    }
    check.values = parser.usedValues();
    return check;
}

} // namespace accuracy
