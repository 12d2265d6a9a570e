// The expression layer: a calculation text evaluated as the calculation pass
// hands it over.
#include <string>

#include "platform/expr/Expr.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    double value = 0;
    std::string message;
    pexpr::Evaluate(text, value, message);
    return 0;
}
