#pragma once
// Input text made fit for a one-line message: control characters escaped, and anything past
// maxLength characters cut, with the full length said, so a 20 MB key in a broken file makes a
// readable line rather than a 20 MB one.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kQuotedTextLimit = 60;
inline constexpr std::size_t kMessageTextLimit = 300;

// "text", or "the start of the te..." (20000000 characters)
std::string QuotedText(std::string_view text, std::size_t maxLength = kQuotedTextLimit);
// The same without the quotes, for a message that may hold input (a JSON library's, which
// repeats the token it stopped at).
std::string MessageText(std::string_view text, std::size_t maxLength = kMessageTextLimit);

}  // namespace engine
