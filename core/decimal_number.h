#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tivorel {

// Rewrites what a Japanese input method types (full-width digits, signs, full stop and comma,
// ideographic space) as the ASCII characters they stand for; anything else is kept as it is.
std::string fold_full_width(std::string_view text);

// Reads plain decimal notation: optional sign, digits, optional decimal mark and digits, with
// blanks around it allowed. Full-width forms count as ASCII. No exponent, no grouping. Gives
// nothing for any other text and for values that are not finite as a double.
std::optional<double> parse_decimal(std::string_view text, std::string_view decimal_mark);

}  // namespace tivorel
