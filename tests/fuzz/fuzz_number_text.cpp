// Numbers the chart writes (the level captions the geometry reads back) and any number written
// with a decimal mark: read back, they give the same text again.
#include <cmath>
#include <cstring>
#include <limits>

#include "core/acuity.h"
#include "core/decimal_number.h"
#include "tests/fuzz/fuzz_input.h"

namespace tivorel::fuzz {
namespace {

void check_written_number(double value, int decimals, std::string_view mark) {
    const std::string written = format_fixed(value, decimals, mark);
    const std::optional<double> read = parse_decimal(written, mark);
    if (!std::isfinite(value)) {
        require(!read, "an infinity or NaN written does not read back as a number");
        return;
    }
    require(read.has_value(), "a finite number written reads back");
    require(format_fixed(*read, decimals, mark) == written, "a number read back writes the same text");
    const double half_step = 0.5 * std::pow(10.0, -decimals);
    const double slack = std::abs(value) * 4 * std::numeric_limits<double>::epsilon();
    require(std::abs(*read - value) <= half_step * (1 + 1e-9) + slack,
            "a number read back is the one written");
}

void check_level_texts(Level level, std::string_view mark) {
    const std::optional<double> decimal = parse_decimal(decimal_text(level, mark), mark);
    const std::optional<double> logmar = parse_decimal(logmar_text(level, mark), mark);
    if (level >= kFirstLevel && level <= kLastLevel) {
        require(decimal && *decimal >= 0.1 && *decimal <= 1.0,
                "a level's decimal acuity reads back within 0.1..1.0");
        require(logmar && std::abs(*logmar - (1.1 - level / 10.0)) < 1e-9, "a level's logMAR reads back");
    }
}

}  // namespace
}  // namespace tivorel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tivorel;
    using namespace tivorel::fuzz;
    const TypedText typed = typed_text(data, size);
    // Bits 1..2 of the first byte: how many decimals, as the captions use 1 and 2.
    const int decimals = (typed.choice >> 1) & 3;
    double value = 0;
    if (typed.text.size() >= sizeof value) {
        std::memcpy(&value, typed.text.data(), sizeof value);
        check_written_number(value, decimals, typed.decimal_mark);
    }
    if (typed.text.size() >= sizeof(Level)) {
        Level level = 0;
        std::memcpy(&level, typed.text.data(), sizeof level);
        check_level_texts(level, typed.decimal_mark);
    }
    // Any text that reads as a number holds to the same when written again.
    if (const std::optional<double> read = parse_decimal(typed.text, typed.decimal_mark)) {
        check_written_number(*read, decimals, typed.decimal_mark);
    }
    return 0;
}
