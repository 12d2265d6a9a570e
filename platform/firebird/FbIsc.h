#pragma once
// Inside this layer only: the client library's status texts and the column
// descriptions of its XSQLDA.
#include <ibase.h>

#include <string>

#include "platform/firebird/FbValue.h"

namespace fb {

// The engine's message of a failed call, its lines joined by "; " (CP932).
std::string StatusText(const ISC_STATUS* status);

// The data type number and size of a described column.
Column DescribeColumn(const XSQLVAR& var);

}  // namespace fb
