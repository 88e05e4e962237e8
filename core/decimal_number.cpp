#include "core/decimal_number.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace tivorel {
namespace {

// Code point of a three-byte UTF-8 sequence starting at `at`, or 0 where there is none.
char32_t three_byte_code_point(std::string_view text, std::size_t at) {
    if (at + 3 > text.size()) {
        return 0;
    }
    const auto b0 = static_cast<unsigned char>(text[at]);
    const auto b1 = static_cast<unsigned char>(text[at + 1]);
    const auto b2 = static_cast<unsigned char>(text[at + 2]);
    if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) {
        return 0;
    }
    return static_cast<char32_t>(((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
}

constexpr char32_t kFullWidthFirst = 0xFF01;  // ！, full-width form of '!'
constexpr char32_t kFullWidthLast = 0xFF5E;   // ～, full-width form of '~'
constexpr char32_t kFullWidthOffset = 0xFEE0;
constexpr char32_t kIdeographicSpace = 0x3000;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string fold_full_width(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char32_t code_point = three_byte_code_point(text, at);
        if (code_point >= kFullWidthFirst && code_point <= kFullWidthLast) {
            folded.push_back(static_cast<char>(code_point - kFullWidthOffset));
            at += 3;
        } else if (code_point == kIdeographicSpace) {
            folded.push_back(' ');
            at += 3;
        } else {
            folded.push_back(text[at]);
            ++at;
        }
    }
    return folded;
}

std::optional<double> parse_decimal(std::string_view text, std::string_view decimal_mark) {
    const std::string folded = fold_full_width(text);
    const std::string folded_mark = fold_full_width(decimal_mark);
    std::string_view rest = trim_blanks(folded);

    // Rebuilt as plain ASCII so the conversion does not depend on the C locale.
    std::string plain;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        if (rest.front() == '-') {
            plain.push_back('-');
        }
        rest.remove_prefix(1);
    }
    std::size_t digits = 0;
    while (!rest.empty() && is_digit(rest.front())) {
        plain.push_back(rest.front());
        rest.remove_prefix(1);
        ++digits;
    }
    if (!folded_mark.empty() && rest.starts_with(folded_mark)) {
        rest.remove_prefix(folded_mark.size());
        plain.push_back('.');
        while (!rest.empty() && is_digit(rest.front())) {
            plain.push_back(rest.front());
            rest.remove_prefix(1);
            ++digits;
        }
    }
    if (digits == 0 || !rest.empty()) {
        return std::nullopt;
    }

    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace tivorel
