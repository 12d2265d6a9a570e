#pragma once
// A colour value as the system keeps it: blue, green and red bytes, red in the
// lowest byte (0x00BBGGRR), so 255 is red.
#include <cstdint>

using TColor = std::uint32_t;
