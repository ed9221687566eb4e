// Compiles a pattern once with PCRE2 and owns the result until destruction or a move. A null code_
// marks an invalid or moved-from pattern, for which IsMatch returns false. The width macro must
// precede pcre2.h, which uses it to map its generic names to the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "platform/Regex.hpp"

#include <pcre2.h>

namespace lb {

Regex::Regex(std::string_view pattern) {
    int err = 0;
    PCRE2_SIZE offset = 0;
    // UCP makes classes such as \w use Unicode properties, so ñ counts as a letter.
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), PCRE2_UTF | PCRE2_UCP, &err,
                          &offset, nullptr);
    if (!code_) {
        PCRE2_UCHAR buf[256];
        pcre2_get_error_message(err, buf, sizeof buf);
        error_ = reinterpret_cast<const char*>(buf);
    }
}

Regex::~Regex() {
    if (code_) pcre2_code_free(static_cast<pcre2_code*>(code_));
}

Regex::Regex(Regex&& o) noexcept : code_(o.code_), error_(std::move(o.error_)) { o.code_ = nullptr; }

Regex& Regex::operator=(Regex&& o) noexcept {
    if (this != &o) {
        if (code_) pcre2_code_free(static_cast<pcre2_code*>(code_));
        code_ = o.code_;
        error_ = std::move(o.error_);
        o.code_ = nullptr;
    }
    return *this;
}

bool Regex::IsMatch(std::string_view utf8) const {
    if (!code_) return false;
    auto* code = static_cast<pcre2_code*>(code_);
    pcre2_match_data* md = pcre2_match_data_create_from_pattern(code, nullptr);
    // Invalid UTF-8 in the subject is a non-match, not an error the caller must handle.
    const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(utf8.data()), utf8.size(), 0, 0, md, nullptr);
    pcre2_match_data_free(md);
    // PCRE2 reports both no match and errors as negative codes.
    return rc >= 0;
}

} // namespace lb
