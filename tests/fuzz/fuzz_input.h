#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace tivorel::fuzz {

// libFuzzer's bytes as the windows would pass them: the first byte picks the regional decimal mark
// (and leaves its other bits to the target), the rest is the text as typed.
struct TypedText {
    std::uint8_t choice = 0;
    std::string_view decimal_mark;
    std::string_view text;
};

inline TypedText typed_text(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return {0, ".", {}};
    }
    const std::string_view mark = (data[0] & 1) != 0 ? "," : ".";
    return {data[0], mark, {reinterpret_cast<const char*>(data + 1), size - 1}};
}

// The same text as a Japanese input method types it, where every character has a full-width form.
inline std::optional<std::string> full_width(std::string_view ascii) {
    std::string wide;
    for (const char c : ascii) {
        if (c < ' ' || c > '~') {
            return std::nullopt;
        }
        const char32_t code_point = c == ' ' ? U'\u3000' : static_cast<char32_t>(c) + 0xFEE0;
        wide.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
        wide.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        wide.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    }
    return wide;
}

// A broken property stops the run, so libFuzzer keeps the input that broke it.
inline void require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "Property broken: %s\n", property);
        std::abort();
    }
}

}  // namespace tivorel::fuzz
