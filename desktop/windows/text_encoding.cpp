#include "desktop/text_encoding.h"

#include <windows.h>

namespace tivorel {
namespace {

constexpr UINT kCodePage932 = 932;

// The code page API; both calls refuse instead of putting in a replacement character.
class CodePageCodec final : public TextCodec {
public:
    std::optional<std::string> to_utf8(std::string_view bytes) const override {
        const std::optional<std::wstring> wide = to_wide(kCodePage932, bytes);
        return wide ? from_wide(CP_UTF8, *wide) : std::nullopt;
    }
    std::optional<std::string> from_utf8(std::string_view text) const override {
        const std::optional<std::wstring> wide = to_wide(CP_UTF8, text);
        return wide ? from_wide(kCodePage932, *wide) : std::nullopt;
    }

private:
    static std::optional<std::wstring> to_wide(UINT code_page, std::string_view bytes) {
        if (bytes.empty()) {
            return std::wstring();
        }
        const int size = static_cast<int>(bytes.size());
        const int length =
            MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
        if (length <= 0) {
            return std::nullopt;
        }
        std::wstring wide(static_cast<std::size_t>(length), L'\0');
        MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length);
        return wide;
    }

    static std::optional<std::string> from_wide(UINT code_page, const std::wstring& wide) {
        if (wide.empty()) {
            return std::string();
        }
        const int size = static_cast<int>(wide.size());
        BOOL lost = FALSE;
        // UTF-8 takes neither a default character nor the question whether one was used.
        BOOL* lost_at = code_page == CP_UTF8 ? nullptr : &lost;
        const DWORD flags = code_page == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
        const int length =
            WideCharToMultiByte(code_page, flags, wide.data(), size, nullptr, 0, nullptr, lost_at);
        if (length <= 0 || lost) {
            return std::nullopt;
        }
        std::string bytes(static_cast<std::size_t>(length), '\0');
        WideCharToMultiByte(code_page, flags, wide.data(), size, bytes.data(), length, nullptr, lost_at);
        return bytes;
    }
};

}  // namespace

const TextCodec& cp932_codec() {
    static const CodePageCodec codec;
    return codec;
}

}  // namespace tivorel
