/*
 * Runs pexpr::Evaluate and pexpr::TParser over fixed tables, generated number pairs and random
 * bytes, checking status, value and message. A plain number or one operation between two decimals
 * is computed directly, while other text made of the language's characters goes to the parser
 * library. Many cases are picked to land on one route or the other, so that a difference between
 * the two shows up. The library route needs libmuparser.so.2 to load; without it those cases come
 * back as evaluation errors.
 */
#include "platform/expr/Expr.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using pexpr::Evaluate;
using pexpr::TExprStatus;

struct Case {
    const char* text;
    TExprStatus status;
    double value;  // when kExprOk
};

TEST(Expr, CaseTable) {
    const Case cases[] = {
        // precedence and brackets
        {"1+2*3", pexpr::kExprOk, 7},
        {"(1+2)*3", pexpr::kExprOk, 9},
        {"10-4-3", pexpr::kExprOk, 3},
        {"12/4/3", pexpr::kExprOk, 1},
        {"2*(3+(4-1))/3", pexpr::kExprOk, 4},
        // unary signs
        {"-3+5", pexpr::kExprOk, 2},
        {"+3", pexpr::kExprOk, 3},
        {"2*-3", pexpr::kExprOk, -6},
        {"-(2+3)", pexpr::kExprOk, -5},
        {"4--2", pexpr::kExprOk, 6},
        // decimals and exponents, blanks
        {" 3 + 4.5 ", pexpr::kExprOk, 7.5},
        {".5*2", pexpr::kExprOk, 1},
        {"1.5e3", pexpr::kExprOk, 1500},
        {"2E-2*100", pexpr::kExprOk, 2},
        {"1e+2", pexpr::kExprOk, 100},
        // evaluation errors: well formed, no finite value
        {"1/0", pexpr::kExprEvalError, 0},
        {"0/0", pexpr::kExprEvalError, 0},
        {"-1/(2-2)", pexpr::kExprEvalError, 0},
        {"1e308*10", pexpr::kExprEvalError, 0},
        // syntax errors
        {"2+", pexpr::kExprSyntaxError, 0},
        {"", pexpr::kExprSyntaxError, 0},
        {"   ", pexpr::kExprSyntaxError, 0},
        {"(1+2", pexpr::kExprSyntaxError, 0},
        {"1+2)", pexpr::kExprSyntaxError, 0},
        {"()", pexpr::kExprSyntaxError, 0},
        {"1 2", pexpr::kExprSyntaxError, 0},
        {"*3", pexpr::kExprSyntaxError, 0},
        {"1..2", pexpr::kExprSyntaxError, 0},
        {"2e", pexpr::kExprSyntaxError, 0},
        {"e", pexpr::kExprSyntaxError, 0},
        {"1,2", pexpr::kExprSyntaxError, 0},
        {"2^3", pexpr::kExprSyntaxError, 0},
        {"sin(0)", pexpr::kExprSyntaxError, 0},
        {"_pi", pexpr::kExprSyntaxError, 0},
        {"a=1", pexpr::kExprSyntaxError, 0},
        {"1<2", pexpr::kExprSyntaxError, 0},
        {"3\t+1", pexpr::kExprSyntaxError, 0},
        {"１＋２", pexpr::kExprSyntaxError, 0},
        {"金額*2", pexpr::kExprSyntaxError, 0},
        // a text after failures is read afresh
        {"1+", pexpr::kExprSyntaxError, 0},
        {"6/3", pexpr::kExprOk, 2},
    };
    for (const Case& c : cases) {
        // A value that no case in the table yields, so the failure branch below can tell that
        // Evaluate left it alone.
        double value = -12345;
        std::string message;
        TExprStatus status = Evaluate(c.text, value, message);
        EXPECT_EQ(status, c.status) << c.text << " : " << message;
        if (c.status == pexpr::kExprOk) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
            EXPECT_TRUE(message.empty()) << c.text;
        } else {
            EXPECT_EQ(value, -12345) << c.text << ": the value is untouched on failure";
            EXPECT_FALSE(message.empty()) << c.text;
        }
    }
}

// Numbers are read to the nearest double, bit for bit, whether the text is a
// number alone or numbers within an expression.
TEST(Expr, NumbersAreReadToTheNearestDouble) {
    // "650" and "-0.3" are read directly, and "0.1+0.2" is one direct operation. "5.*2" and
    // "1e-05+0.00002" hold number forms that ReadDecimal refuses, so the library reads them.
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, and the tie goes to the even one,
    // 9007199254740992.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"650", 650},
        {"-0.3", -0.3},
        {"0.1+0.2", 0.1 + 0.2},
        {"0.1*3", 0.1 * 3},
        {"9007199254740993", 9007199254740992.0},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"0.000000000000000000000000000001", 1e-30},
        {"2.675*100", 2.675 * 100},
        {"5.*2", 10},
        {"1e-05+0.00002", 1e-05 + 0.00002},
    };
    for (const auto& c : cases) {
        double value = 0;
        std::string message;
        ASSERT_EQ(Evaluate(c.text, value, message), pexpr::kExprOk) << c.text << " : " << message;
        // Exact equality on purpose: EXPECT_DOUBLE_EQ would let a result a few units in the last
        // place away pass.
        EXPECT_EQ(value, c.value) << c.text;
    }
    double value = 0;
    std::string message;
    ASSERT_EQ(Evaluate("-0", value, message), pexpr::kExprOk);
    // Negative zero compares equal to zero, so only the sign bit shows that the minus was applied
    // to the value.
    EXPECT_TRUE(value == 0 && std::signbit(value));
}

// One operation between two numbers is computed without the library; in
// brackets the same operation goes through the library. Both give the same
// status, message and value, bit for bit.
TEST(Expr, OneOperationMatchesTheLibrary) {
    // The fixed seed gives the same operands on every run, so a failure can be repeated.
    std::mt19937 rng(20261218);
    // Zeros, long digit strings and 2^53 + 1 test rounding. "5." and "1e3" are refused by
    // ReadDecimal, so pairs with them go to the library in both forms.
    std::vector<std::string> numbers = {"0", "0.0", "1", "3", "0.1", "0.2", "2.675", "100", "4",
                                        "123456789012345678901234567890", "0.000000000000000000000000000001",
                                        "9007199254740993", "5.", "1e3"};
    for (int i = 0; i < 300; ++i) {
        std::string n = std::to_string(rng() % 100000);
        // Odd rounds add a fraction of one to three digits; even rounds stay whole numbers.
        if (i % 2) n += "." + std::to_string(rng() % 1000);
        numbers.push_back(n);
    }
    // The blanks vary because OneOperation skips them itself before, between and after its parts.
    const char* const shapes[] = {"%s%c%s", " %s %c %s ", "%s  %c%s"};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        for (const char op : {'+', '-', '*', '/'}) {
            const std::string& a = numbers[i];
            // The list holds 14 fixed and 300 generated numbers. 7 has no common factor with 314,
            // so each entry is the right operand exactly once per operator, which brings in
            // division by "0" and "0.0". Changing the list's length can break this.
            const std::string& b = numbers[(i * 7 + 3) % numbers.size()];
            for (const char* shape : shapes) {
                char direct[160], bracketed[160];
                std::snprintf(direct, sizeof direct, shape, a.c_str(), op, b.c_str());
                // The bracket around the left operand stops both PlainNumber and OneOperation at
                // their first character, which forces the library route without changing the
                // arithmetic.
                std::snprintf(bracketed, sizeof bracketed, shape, ("(" + a + ")").c_str(), op, b.c_str());
                double x = -1, y = -1;
                std::string mx, my;
                const TExprStatus sx = Evaluate(direct, x, mx), sy = Evaluate(bracketed, y, my);
                ASSERT_EQ(sx, sy) << direct << " : " << mx << " / " << my;
                EXPECT_EQ(mx, my) << direct;
                if (sx == pexpr::kExprOk) {
                    // Comparing the bytes also tells 0 from -0, which == would treat as equal.
                    EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0) << direct << " " << x << " " << y;
                }
            }
        }
    }
    double value = 0;
    std::string message;
    EXPECT_EQ(Evaluate("1 / 0", value, message), pexpr::kExprEvalError);
    EXPECT_EQ(Evaluate("0/0", value, message), pexpr::kExprEvalError);
    // The direct route finds no second number here and gives up, so the syntax error is the
    // library's verdict.
    EXPECT_EQ(Evaluate("4 * ", value, message), pexpr::kExprSyntaxError);
    EXPECT_EQ(Evaluate("4 ** 2", value, message), pexpr::kExprSyntaxError);
}

TEST(Expr, ParserStepsTellTheErrorsApart) {
    pexpr::TParser parser;
    std::string message;
    double value = 0;
    EXPECT_FALSE(parser.Value(value, message)) << "no expression yet";
    EXPECT_EQ(parser.Status(), pexpr::kExprSyntaxError);

    // SetExpression accepts any text that reads as an expression and stores the infinite result;
    // only Value checks that the result is finite.
    ASSERT_TRUE(parser.SetExpression("1/0", message)) << "1/0 is well formed";
    EXPECT_FALSE(parser.Value(value, message));
    EXPECT_EQ(parser.Status(), pexpr::kExprEvalError);

    // The parser still holds "1/0" at this point. SetExpression drops the old expression before it
    // looks at the new text, so the Value call below must fail with a syntax error and not with
    // the earlier evaluation error.
    EXPECT_FALSE(parser.SetExpression("2+", message));
    EXPECT_EQ(parser.Status(), pexpr::kExprSyntaxError);
    EXPECT_FALSE(parser.Value(value, message)) << "a rejected text leaves no expression";

    ASSERT_TRUE(parser.SetExpression("7.5", message));
    ASSERT_TRUE(parser.Value(value, message));
    EXPECT_EQ(value, 7.5);
}

TEST(Expr, LongAndDeepTextsAreRefusedOrEvaluated) {
    double value = 0;
    std::string message;
    // 2001 bytes, under the 4096 limit, so the nesting itself is what the library has to cope
    // with.
    std::string deep = std::string(1000, '(') + "1" + std::string(1000, ')');
    EXPECT_EQ(Evaluate(deep, value, message), pexpr::kExprOk) << message;
    EXPECT_EQ(value, 1);
    // One byte over the limit: the length check refuses it before any digit is read.
    std::string tooLong(pexpr::kMaxExpressionLength + 1, '1');
    EXPECT_EQ(Evaluate(tooLong, value, message), pexpr::kExprSyntaxError);
    // 4000 bytes pass the length check, so this refusal comes from the library, for the missing
    // operand and brackets.
    std::string unbalanced(4000, '(');
    EXPECT_EQ(Evaluate(unbalanced, value, message), pexpr::kExprSyntaxError);
}

// Arbitrary bytes (Shift_JIS text among them) and arbitrary strings of the
// language's own characters never crash the parser and always come back as
// one of the three statuses.
TEST(Expr, RandomTextNeverCrashes) {
    std::mt19937 rng(20040305);
    const std::string alphabet = "0123456789.eE+-*/() ";
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Lengths run from 0 to 23, so empty texts occur too.
        int length = static_cast<int>(rng() % 24);
        // Every third round uses raw bytes, most of which fail the character check. The other
        // rounds use only the language's own characters, so they get past that check to the number
        // readers and the library.
        bool bytes = round % 3 == 0;
        for (int i = 0; i < length; ++i) {
            if (bytes) {
                text += static_cast<char>(rng() % 256);
            } else {
                text += alphabet[rng() % alphabet.size()];
            }
        }
        double value = 0;
        std::string message;
        TExprStatus status = Evaluate(text, value, message);
        EXPECT_TRUE(status == pexpr::kExprOk || status == pexpr::kExprSyntaxError ||
                    status == pexpr::kExprEvalError);
        // The message is empty exactly when the status is kExprOk, so callers may test either one.
        EXPECT_EQ(status == pexpr::kExprOk, message.empty()) << text;
    }
    double value = 0;
    std::string message;
    EXPECT_EQ(Evaluate("ｱｲｳ表示\x81\x40(1+", value, message), pexpr::kExprSyntaxError);
}

}  // namespace
