#include "platform/expr/Expr.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include <muParser.h>

namespace pexpr {

namespace {

// The bytes the language is written with; any other byte is a syntax error
// before the text reaches the parser.
bool IsExpressionByte(unsigned char c) {
    if (c >= '0' && c <= '9') return true;
    switch (c) {
        case '.': case 'e': case 'E':
        case '+': case '-': case '*': case '/':
        case '(': case ')': case ' ':
            return true;
        default:
            return false;
    }
}

std::string SyntaxMessage(const std::string& detail) { return "式の誤り: " + detail; }

}  // namespace

bool TParser::SetExpression(const std::string& text, std::string& message) {
    hasExpression_ = false;
    status_ = kExprSyntaxError;
    message.clear();
    if (text.size() > kMaxExpressionLength) {
        message = SyntaxMessage("too long");
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsExpressionByte(static_cast<unsigned char>(text[i]))) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "unexpected character at position %zu", i + 1);
            message = SyntaxMessage(buf);
            return false;
        }
    }
    if (text.find_first_not_of(' ') == std::string::npos) {
        message = SyntaxMessage("empty expression");
        return false;
    }
    // The parser reads the text when it is first evaluated: both steps
    // together decide whether the text is an expression. One parser per
    // thread serves every expression: setting it up costs more than most
    // evaluations.
    try {
        thread_local mu::Parser parser;
        parser.SetExpr(text);
        int results = 0;
        const double* values = parser.Eval(results);
        if (results != 1) {
            message = SyntaxMessage("more than one value");
            return false;
        }
        result_ = values[0];
    } catch (const mu::Parser::exception_type& e) {
        message = SyntaxMessage(e.GetMsg());
        return false;
    } catch (const std::exception& e) {
        message = SyntaxMessage(e.what());
        return false;
    } catch (...) {
        message = SyntaxMessage("not an expression");
        return false;
    }
    hasExpression_ = true;
    status_ = kExprOk;
    return true;
}

bool TParser::Value(double& value, std::string& message) const {
    message.clear();
    if (!hasExpression_) {
        status_ = kExprSyntaxError;
        message = SyntaxMessage("no expression");
        return false;
    }
    if (!std::isfinite(result_)) {
        status_ = kExprEvalError;
        message = "評価エラー: 値が有限の数になりません";
        return false;
    }
    status_ = kExprOk;
    value = result_;
    return true;
}

TExprStatus Evaluate(const std::string& text, double& value, std::string& message) {
    TParser parser;
    if (!parser.SetExpression(text, message)) return parser.Status();
    parser.Value(value, message);
    return parser.Status();
}

}  // namespace pexpr
