#pragma once
// Text rules of the statements this layer sends: the identifier rule for
// every table, field and order name that enters SQL text, and the named
// parameters of a statement. SQL dialect 1 has no quoted identifiers, so a
// name that breaks the rule cannot be made safe and is refused.
#include <string>
#include <vector>

namespace fb {

// A plain SQL identifier: an ASCII letter, then letters, digits, "_" or "$",
// at most 31 bytes.
bool IsIdentifier(const std::string& name);
// IsIdentifier; false with a message naming the refused name.
bool CheckIdentifier(const std::string& name, std::string& err);

// Names of tables, fields and parameters compared as the engine compares
// plain identifiers: without regard to ASCII case.
bool SameName(const std::string& a, const std::string& b);

// The statement with every named parameter (":name") outside quoted text
// and comments turned into a positional marker "?"; `names` receives one
// entry per marker, in order ("" for a "?" already in the text). Quotes are
// '...' and "..." (both string literals in dialect 1, a doubled quote
// standing for itself); comments are "--" to the line end and "/* */".
std::string PositionalSql(const std::string& sql, std::vector<std::string>& names);

}  // namespace fb
