/*
 * Opens addresses through the world's UrlOpener service and checks which are accepted, who hears
 * of them and what is logged, then checks the static helpers that build query strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/platform/UrlOpener.h"

TEST(UrlOpenerTest, OpensHttpAddressesThroughTheHandlerAndRefusesEverythingElse) {
    World w;
    UrlOpener& opener = w.Service<UrlOpener>();
    std::vector<std::string> handled, raised;
    // Subscribed before the first call, so `raised` can be compared with the opener's whole
    // history.
    opener.onOpen.Subscribe([&](const std::string& url) { raised.push_back(url); });

    LogCapture log;
    EXPECT_TRUE(opener.OpenURL("https://example.org/privacy"));  // no handler: logged and raised only
    // Set only after the first address has been opened, so `handled` ends up one entry shorter
    // than `raised`.
    opener.SetHandler([&](const std::string& url) { handled.push_back(url); });
    EXPECT_TRUE(opener.OpenURL("http://example.org/a?id=b%20c"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Open URL: https://example.org/privacy"));

    // Each row pairs an address with the warning it must produce. The last one has a line feed
    // that the log must show as %0A, which keeps the message on one line.
    const struct {
        const char* url;
        const char* logged;
    } refused[] = {
        {"file:///etc/passwd", "Open URL refused (not an http or https address): file:///etc/passwd"},
        {"javascript:alert(1)", "Open URL refused (not an http or https address): javascript:alert(1)"},
        {"HTTPS//example.org", "Open URL refused (not an http or https address): HTTPS//example.org"},
        {"", "Open URL refused (not an http or https address): "},
        {"https://example.org/a b", "Open URL refused (contains a space): https://example.org/a b"},
        {"https://example.org/\nOpen URL: https://evil",
         "Open URL refused (contains a control character): https://example.org/%0AOpen URL: https://evil"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.url);
        EXPECT_FALSE(opener.OpenURL(r.url));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, r.logged));
    }
    // Accepted addresses are kept in call order, with or without a handler; refused ones appear in
    // none of the three lists.
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{"https://example.org/privacy", "http://example.org/a?id=b%20c"}));
    EXPECT_EQ(raised, opener.opened());
    EXPECT_EQ(handled, std::vector<std::string>{"http://example.org/a?id=b%20c"});
}

TEST(UrlOpenerTest, QueryValuesArePercentEncodedKeepingOnlyTheUnreservedCharacters) {
    EXPECT_EQ(UrlOpener::PercentEncode("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(UrlOpener::PercentEncode("a b&c=d/e?f#g+h%"), "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh%25");
    // Encoding works on UTF-8 bytes, so one accented letter becomes two escapes with upper-case
    // hex digits.
    EXPECT_EQ(UrlOpener::PercentEncode("Ünïcødé"), "%C3%9Cn%C3%AFc%C3%B8d%C3%A9");
    // The explicit length keeps the leading zero byte, which would otherwise end the string.
    EXPECT_EQ(UrlOpener::PercentEncode(std::string("\0\x7f", 2)), "%00%7F");

    EXPECT_EQ(UrlOpener::WithQuery("https://store.example/dev", {{"id", "Crude Haul & Co"}, {"hl", "en"}, {"gl", "US"}}),
              "https://store.example/dev?id=Crude%20Haul%20%26%20Co&hl=en&gl=US");
    // An address that already has a query is extended with & instead of a second question mark.
    EXPECT_EQ(UrlOpener::WithQuery("https://store.example/app?ref=menu", {{"id", "com.x.y"}}),
              "https://store.example/app?ref=menu&id=com.x.y");
    EXPECT_EQ(UrlOpener::WithQuery("https://store.example/app", {}), "https://store.example/app");
}
