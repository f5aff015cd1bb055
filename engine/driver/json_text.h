#pragma once
// JSON as the driver reads it from scripts and prints it: one line, UTF-8 as is, and reals always
// with a decimal point so a script can tell 1 from 1.0.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/fields.h"

namespace eng {

// Compact one-line text. Integers without a point, reals with one ("1.0", "1.0e+20"); strings that
// are not valid UTF-8 get replacement characters rather than failing.
std::string jsonLine(const Json& j);

// Equal as values: numbers by value whatever their kind (1 equals 1.0), objects by key set in any
// order, arrays element by element.
bool jsonEqual(const Json& a, const Json& b);

// Parses a script's JSON argument. Empty on bad JSON (with the reason in `error`), and also on
// nesting deeper than kMaxJsonDepth, which nothing in the game needs and which would only
// exhaust the stack of whoever walks it.
inline constexpr int kMaxJsonDepth = 256;
std::optional<Json> parseJsonArgument(std::string_view text, std::string& error);

}  // namespace eng
