#include "desktop/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace tivorel {
namespace {

// glibc's iconv, which knows Microsoft's code page 932 by that name (its "SHIFT_JIS" lacks the
// extensions Excel writes, such as ① and ㈱).
class IconvCodec final : public TextCodec {
public:
    std::optional<std::string> to_utf8(std::string_view bytes) const override {
        return convert("UTF-8", "CP932", bytes);
    }
    std::optional<std::string> from_utf8(std::string_view text) const override {
        return convert("CP932", "UTF-8", text);
    }

private:
    static std::optional<std::string> convert(const char* to, const char* from, std::string_view in) {
        const iconv_t descriptor = iconv_open(to, from);
        if (descriptor == reinterpret_cast<iconv_t>(-1)) {
            return std::nullopt;
        }
        const std::unique_ptr<void, int (*)(iconv_t)> closer(descriptor, iconv_close);
        std::string out(in.size() * 2 + 16, '\0');
        char* in_at = const_cast<char*>(in.data());
        std::size_t in_left = in.size();
        std::size_t done = 0;
        while (true) {
            char* out_at = out.data() + done;
            std::size_t out_left = out.size() - done;
            // A null input flushes the converter's state at the end.
            const std::size_t result =
                iconv(descriptor, in_left > 0 ? &in_at : nullptr, &in_left, &out_at, &out_left);
            done = out.size() - out_left;
            if (result != static_cast<std::size_t>(-1)) {
                if (in_left == 0) {
                    break;
                }
                continue;
            }
            if (errno != E2BIG) {
                // EILSEQ: not of the encoding, or not held by it; EINVAL: cut in a character.
                return std::nullopt;
            }
            out.resize(out.size() * 2);
        }
        out.resize(done);
        return out;
    }
};

}  // namespace

const TextCodec& cp932_codec() {
    static const IconvCodec codec;
    return codec;
}

}  // namespace tivorel
