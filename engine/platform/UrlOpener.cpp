/*
 * Checks web addresses before passing them on and builds percent-encoded query strings. OpenURL
 * asks Problem for a reason to refuse; an accepted address is logged, recorded, raised on onOpen
 * and then given to the handler if one is set. WithQuery and PercentEncode use no state of the
 * object.
 */
#include "engine/platform/UrlOpener.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

void AppendHex(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
}

// The address as it may go into a log line: control characters written as %XX, so a
// refused address can never start a line of its own.
std::string Printable(const std::string& url) {
    std::string out;
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) AppendHex(out, c);
        else out += ch;
    }
    return out;
}

// Gives the reason for refusal, or null when the address may be opened. The scheme must stand at
// the very start and in lower case.
const char* Problem(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return "not an http or https address";
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return "contains a control character";
        if (c == ' ') return "contains a space";
    }
    return nullptr;
}

}  // namespace

bool UrlOpener::OpenURL(const std::string& url) {
    if (const char* problem = Problem(url)) {
        Log::Warning("Open URL refused (" + std::string(problem) + "): " + Printable(url));
        return false;
    }
    Log::Info("Open URL: " + url);
    // Recorded before the event and the handler run, so both already find the address in opened().
    opened_.push_back(url);
    onOpen.Invoke(url);
    if (handler_) handler_(url);
    return true;
}

std::string UrlOpener::PercentEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Encoding goes byte by byte, so a two-byte UTF-8 character becomes two %XX groups; a
        // space becomes %20, not a plus sign.
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) out += ch;
        else AppendHex(out, c);
    }
    return out;
}

std::string UrlOpener::WithQuery(std::string_view base,
                                 const std::vector<std::pair<std::string, std::string>>& query) {
    std::string out(base);
    if (query.empty()) return out;
    // An address that already has a query gets the pairs appended to it.
    char sep = out.find('?') == std::string::npos ? '?' : '&';
    for (const auto& [key, value] : query) {
        out += sep;
        out += PercentEncode(key);
        out += '=';
        out += PercentEncode(value);
        // Only the first pair can take the question mark: a=1 and b=2 give ?a=1&b=2.
        sep = '&';
    }
    return out;
}
