#include "platform/expr/Expr.h"

#include <dlfcn.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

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

// A decimal number at `text` (NUL-terminated): digits and an optional "."
// with digits, its value the nearest double, as the parser library reads
// it; `stop` after it. False when no digit starts the text, or when the
// number goes on in a form left to the library's own reader (an exponent, a
// second ".", a "." without digits), or is out of the double range.
bool ReadDecimal(const char* text, const char*& stop, double& value) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const char* p = text;
    while (digit(*p)) ++p;
    if (p == text) return false;
    if (*p == '.') {
        const char* const point = ++p;
        while (digit(*p)) ++p;
        if (p == point) return false;
    }
    if (*p == '.' || *p == 'e' || *p == 'E') return false;
    double v = 0;
    const std::from_chars_result r = std::from_chars(text, p, v, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != p || !std::isfinite(v)) return false;
    stop = p;
    value = v;
    return true;
}

// A plain decimal number, as a calculated value is written back ("650",
// "-0.3"): its value, the sign negating it as the library's unary minus
// does. False for any other text.
bool PlainNumber(const std::string& text, double& value) {
    const char* p = text.c_str();
    const bool negative = *p == '-';
    if (negative) ++p;
    const char* stop = nullptr;
    double v = 0;
    if (!ReadDecimal(p, stop, v) || stop != text.c_str() + text.size()) return false;
    value = negative ? -v : v;
    return true;
}

// One operation between two unsigned decimal numbers, blanks around them
// allowed ("4 * 123", "1.5+2"), as a calculated item of two fields reads
// once they are filled in: its value, the one operation done in double as the
// library does it. False for any other text, which is left to the library.
bool OneOperation(const std::string& text, double& value) {
    const char* p = text.c_str();
    const auto blanks = [&p] {
        while (*p == ' ') ++p;
    };
    const char* stop = nullptr;
    double a = 0, b = 0;
    blanks();
    if (!ReadDecimal(p, stop, a)) return false;
    p = stop;
    blanks();
    const char op = *p;
    if (op != '+' && op != '-' && op != '*' && op != '/') return false;
    ++p;
    blanks();
    if (!ReadDecimal(p, stop, b)) return false;
    p = stop;
    blanks();
    if (p != text.c_str() + text.size()) return false;
    switch (op) {
        case '+': value = a + b; break;
        case '-': value = a - b; break;
        case '*': value = a * b; break;
        default: value = a / b; break;
    }
    return true;
}

// The library's reader of number tokens, tried before its own one (which
// goes through a string stream): the numbers ReadDecimal takes, with the same
// value and length; 0 leaves the token to the library.
int ReadNumberToken(const char* text, int* pos, double* value) {
    const char* stop = nullptr;
    if (!ReadDecimal(text, stop, *value)) return 0;
    *pos += static_cast<int>(stop - text);
    return 1;
}

// The parser library is loaded on the first expression that is more than a
// number or one operation between two numbers, through its C interface: a
// program that evaluates nothing else (most pages have no calculated item,
// most calculated items multiply or add two fields) never loads it or the
// runtime it brings.
struct TMuApi {
    using Handle = void*;
    Handle (*create)(int baseType) = nullptr;
    void (*setExpr)(Handle, const char*) = nullptr;
    double* (*evalMulti)(Handle, int*) = nullptr;
    int (*error)(Handle) = nullptr;
    void (*errorReset)(Handle) = nullptr;
    const char* (*errorMsg)(Handle) = nullptr;
    void (*addValIdent)(Handle, int (*)(const char*, int*, double*)) = nullptr;
    std::string loadError;  // empty once every entry point is found
};

template <typename Fn>
bool Bind(void* lib, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(dlsym(lib, name));
    return fn != nullptr;
}

TMuApi LoadMuApi() {
    TMuApi api;
    void* lib = dlopen("libmuparser.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (lib == nullptr) {
        const char* err = dlerror();
        api.loadError = err != nullptr ? err : "libmuparser.so.2";
        return api;
    }
    if (!Bind(lib, "mupCreate", api.create) || !Bind(lib, "mupSetExpr", api.setExpr) ||
        !Bind(lib, "mupEvalMulti", api.evalMulti) || !Bind(lib, "mupError", api.error) ||
        !Bind(lib, "mupErrorReset", api.errorReset) || !Bind(lib, "mupGetErrorMsg", api.errorMsg) ||
        !Bind(lib, "mupAddValIdent", api.addValIdent)) {
        api.loadError = "libmuparser.so.2: C interface incomplete";
    }
    return api;
}

const TMuApi& MuApi() {
    static const TMuApi api = LoadMuApi();
    return api;
}

// One parser per thread serves every expression: setting one up costs more
// than most evaluations. It lives as long as the program.
void* ThreadParser(const TMuApi& api) {
    constexpr int kFloatBase = 0;
    thread_local void* parser = [&api] {
        void* p = api.create(kFloatBase);
        if (p != nullptr) api.addValIdent(p, ReadNumberToken);
        return p;
    }();
    return parser;
}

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
    if (PlainNumber(text, result_) || OneOperation(text, result_)) {
        hasExpression_ = true;
        status_ = kExprOk;
        return true;
    }
    // The parser reads the text when it is first evaluated: both steps
    // together decide whether the text is an expression.
    const TMuApi& api = MuApi();
    if (!api.loadError.empty()) {
        status_ = kExprEvalError;
        message = "評価エラー: 式の評価ライブラリを読めません (" + api.loadError + ")";
        return false;
    }
    void* parser = ThreadParser(api);
    if (parser == nullptr) {
        status_ = kExprEvalError;
        message = "評価エラー: 式の評価を準備できません";
        return false;
    }
    api.errorReset(parser);
    api.setExpr(parser, text.c_str());
    int results = 0;
    const double* values = api.error(parser) ? nullptr : api.evalMulti(parser, &results);
    if (api.error(parser) || values == nullptr) {
        const char* detail = api.errorMsg(parser);
        message = SyntaxMessage(detail != nullptr && *detail != 0 ? detail : "not an expression");
        api.errorReset(parser);
        return false;
    }
    if (results != 1) {
        message = SyntaxMessage("more than one value");
        return false;
    }
    result_ = values[0];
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
