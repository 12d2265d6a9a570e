#pragma once
// printf-style formatting into a text.
#include <string>

std::string Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
