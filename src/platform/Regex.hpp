#pragma once
// A regular expression over UTF-8 text (PCRE2 in UTF mode), so that patterns with ñ or á
// match characters, not bytes. An invalid pattern matches nothing.
#include <memory>
#include <string>
#include <string_view>

namespace lb {

class Regex {
public:
    explicit Regex(std::string_view pattern);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;
    bool valid() const { return code_ != nullptr; }
    const std::string& error() const { return error_; }
    // Whether the pattern matches somewhere in the text (anchors in the pattern decide).
    bool IsMatch(std::string_view utf8) const;
    static bool IsMatch(std::string_view utf8, std::string_view pattern) { return Regex(pattern).IsMatch(utf8); }

private:
    void* code_ = nullptr; // pcre2_code_8
    std::string error_;
};

} // namespace lb
