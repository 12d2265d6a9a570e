#pragma once
// Arithmetic expressions for calculated values: numbers (decimals with an
// optional exponent, "1.5", ".5", "2e3", "1.5E-2"), the operators + - * /,
// unary signs and brackets, blanks between tokens. Nothing else belongs to
// the language: no names, functions, constants, powers or comparisons.
//
// Two kinds of failure are told apart: a syntax error (the text is no
// expression of this language) and an evaluation error (the expression is
// well formed but has no finite value, as with "1/0"). Any text is safe to
// hand over: nothing here throws, and every failure comes back as a status
// with a message.
#include <string>

namespace pexpr {

enum TExprStatus {
    kExprOk = 0,
    kExprSyntaxError = 1,
    kExprEvalError = 2,
};

// The longest expression text accepted, in bytes; a longer text is a syntax
// error.
constexpr std::size_t kMaxExpressionLength = 4096;

// One expression, set once and read any number of times.
class TParser {
public:
    TParser() = default;
    TParser(const TParser&) = delete;
    TParser& operator=(const TParser&) = delete;

    // Takes the expression. False (kExprSyntaxError, message set) when the
    // text is no expression; the parser then holds no expression.
    bool SetExpression(const std::string& text, std::string& message);

    // The value of the expression taken last. False with a message: with no
    // expression taken (syntax error status), or when the value is not a
    // finite number (kExprEvalError). `value` is untouched on failure.
    bool Value(double& value, std::string& message) const;

    // The status of the last SetExpression and Value.
    TExprStatus Status() const { return status_; }

private:
    bool hasExpression_ = false;
    double result_ = 0;
    mutable TExprStatus status_ = kExprSyntaxError;
};

// SetExpression and Value in one: the status, `value` set only on kExprOk.
TExprStatus Evaluate(const std::string& text, double& value, std::string& message);

}  // namespace pexpr
