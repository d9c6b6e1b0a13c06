/*
 * Checks that settings text is turned into ad account values and menu links, and that bad input is
 * reported by file and JSON path while the affected fields keep their defaults. Most tests start
 * from one valid JSON text built in memory, and the failing cases each swap a single fragment of
 * it, so an error can be traced to that one edit. The parser takes the text and a file name used
 * in its messages. Two tests go through the disk instead: one loads the settings file in the
 * content folder, the other asks for a file that was not written and looks at the log.
 */
#include "game/settings/GameSettings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/files/TempFolder.h"
#include "scenes/content/ContentFolder.h"

namespace {

// The whole object is also used as a search text: the cases that replace the links with a number,
// or leave out the ads, need it as one piece exactly as it is inserted.
const char* kLinks = R"({"storeAppPage": "https://store.test/apps/details", "packageId": "com.test.game",
  "storeDeveloperPage": "http://store.test/apps/dev", "developerId": "Test_Maker",
  "privacyPolicy": "https://test.example/privacy?lang=en"})";

// Not valid JSON as it stands: the unquoted LINKS has to be replaced by an object first, and
// SDKKEY by a key of the right length. Go through Good() rather than parsing this text directly.
const char* kGood = R"({"ads": {
  "mediation": {"sdkKey": "SDKKEY", "interstitial": "0123456789abcdef", "rewarded": "fedcba9876543210",
                "banner": "ENTER_BANNER_AD_UNIT_ID_HERE", "mrec": "00000000000000aa", "appOpen": "1111111111111111"},
  "direct": {"interstitial": "d/i", "rewarded": "d/r", "rewardedInterstitial": "d/ri"},
  "consentTestDevices": ["", "0123456789ABCDEF0123456789ABCDEF"]},
  "links": LINKS})";

// Fills in both markers and returns a fresh copy, so a test can edit its text without affecting
// another.
std::string Good() {
    std::string text = kGood;
    // The search is case-sensitive, so it passes over the field name sdkKey and hits the value.
    // The key becomes 80 letters plus the 6 characters of "-_Z9xy", which is the required 86 and
    // includes both permitted punctuation marks.
    text.replace(text.find("SDKKEY"), 6, std::string(80, 'a') + "-_Z9xy");
    text.replace(text.find("LINKS"), 5, kLinks);
    return text;
}

// Replaces the first occurrence of the fragment in the good text. The fragment has to match
// character for character, spaces included: if it is not found, the position is npos and replace
// throws std::out_of_range, so a case that has drifted from the good text fails loudly instead of
// testing unchanged input.
std::string With(std::string_view from, std::string_view to) {
    std::string text = Good();
    text.replace(text.find(from), from.size(), to);
    return text;
}

}  // namespace

TEST(GameSettings, TheShippedFileIsValidAndKeepsTheViewPlaceholders) {
    const GameSettingsLoad load = LoadGameSettings(ContentPath("settings.json"));
    ASSERT_TRUE(load.ok()) << load.errors.front();
    const AdAccountSettings& ads = load.settings.ads;
    EXPECT_TRUE(IsMediationSdkKey(ads.mediation.sdkKey));
    EXPECT_EQ(ads.mediation.banner, "ENTER_BANNER_AD_UNIT_ID_HERE");
    EXPECT_EQ(ads.mediation.mrec, "ENTER_MREC_AD_UNIT_ID_HERE");
    // The banner and mrec ids are left out of this loop because they hold the placeholder texts
    // checked above, not 16 hexadecimal digits.
    for (const std::string* id : {&ads.mediation.interstitial, &ads.mediation.rewarded, &ads.mediation.appOpen})
        EXPECT_TRUE(IsMediationAdUnitId(*id)) << *id;
    // An empty entry is a legal device id, so the list has two elements although the first one is
    // blank. The count is asserted first because the next line indexes into the list.
    ASSERT_EQ(ads.consentTestDevices.size(), 2u);
    EXPECT_EQ(ads.consentTestDevices[0], "");
    // The maker's own addresses are still to be filled in: neutral placeholders ship.
    const MenuLinks& links = load.settings.links;
    // Searching backwards from position 0 can match at position 0 alone, which makes this a
    // "starts with" test.
    for (const std::string* url : {&links.storeAppPage, &links.storeDeveloperPage, &links.privacyPolicy})
        EXPECT_EQ(url->rfind("https://example.com/", 0), 0u) << *url;
    EXPECT_FALSE(links.packageId.empty());
    EXPECT_FALSE(links.developerId.empty());
}

TEST(GameSettings, AGoodFileGivesEveryValue) {
    const GameSettingsLoad load = ParseGameSettings(Good(), "settings.json");
    ASSERT_TRUE(load.ok()) << load.errors.front();
    EXPECT_EQ(load.settings.ads.mediation.interstitial, "0123456789abcdef");
    EXPECT_EQ(load.settings.ads.mediation.mrec, "00000000000000aa");
    EXPECT_EQ(load.settings.ads.direct.rewardedInterstitial, "d/ri");
    EXPECT_EQ(load.settings.links.storeAppPage, "https://store.test/apps/details");
    EXPECT_EQ(load.settings.links.packageId, "com.test.game");
    EXPECT_EQ(load.settings.links.storeDeveloperPage, "http://store.test/apps/dev");
    EXPECT_EQ(load.settings.links.developerId, "Test_Maker");
    EXPECT_EQ(load.settings.links.privacyPolicy, "https://test.example/privacy?lang=en");
}

// Each row makes one edit and expects one error. Fields needed by the format therefore show up as
// "missing field", while renaming consentTestDevices yields just the unknown name, so that list
// may be absent. Most rows replace a value together with its quotes or its field name, to pin down
// which occurrence is changed.
TEST(GameSettings, BadFieldsAreNamedWithFileAndPathAndKeepTheirDefaults) {
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"{", "settings.json: $: not valid JSON"},
        {"[]", "settings.json: $: expected an object, got an array"},
        {std::string(R"({"links": )") + kLinks + "}", "settings.json: $.ads: missing field"},
        {With("\"ads\": {", "\"extra\": 1, \"ads\": {"), "settings.json: $.extra: unknown field"},
        {With(kLinks, "3"), "settings.json: $.links: expected an object, got a number"},
        {With("https://store.test/apps/details", "ftp://store.test/apps"),
         "settings.json: $.links.storeAppPage: expected an http(s) address without a query or fragment"},
        {With("https://store.test/apps/details", "https://store.test/apps?id=x"),
         "settings.json: $.links.storeAppPage: expected an http(s) address without a query or fragment"},
        {With("http://store.test/apps/dev", "https://"),
         "settings.json: $.links.storeDeveloperPage: expected an http(s) address without a query or fragment"},
        {With("https://test.example/privacy?lang=en", "https://test.example/privacy policy"),
         "settings.json: $.links.privacyPolicy: expected an http(s) address"},
        {With("https://test.example/privacy?lang=en", "javascript:alert(1)"),
         "settings.json: $.links.privacyPolicy: expected an http(s) address"},
        {With("\"com.test.game\"", "\"\""),
         "settings.json: $.links.packageId: expected a non-empty id without spaces or control characters"},
        {With("\"Test_Maker\"", "\"Test Maker\""),
         "settings.json: $.links.developerId: expected a non-empty id without spaces or control characters"},
        {With("\"developerId\": \"Test_Maker\",", ""), "settings.json: $.links.developerId: missing field"},
        {With("\"packageId\"", "\"homePage\": \"x\", \"packageId\""), "settings.json: $.links.homePage: unknown field"},
        {With("\"rewarded\": \"fedcba9876543210\"", "\"rewarded\": \"FEDCBA9876543210\""),
         "settings.json: $.ads.mediation.rewarded: expected 16 lower-case hexadecimal digits"},
        {With("\"appOpen\": \"1111111111111111\"", "\"appOpen\": 7"),
         "settings.json: $.ads.mediation.appOpen: expected a string, got a number"},
        {With("\"mrec\": \"00000000000000aa\", ", ""), "settings.json: $.ads.mediation.mrec: missing field"},
        {With("\"d/r\"", "\"\""), "settings.json: $.ads.direct.rewarded: expected a non-empty ad unit id"},
        {With("\"consentTestDevices\"", "\"consentTestDevice\""),
         "settings.json: $.ads.consentTestDevice: unknown field"},
        {With("\"0123456789ABCDEF0123456789ABCDEF\"", "\"abc\""),
         "settings.json: $.ads.consentTestDevices[1]: expected \"\" or 32 upper-case hexadecimal digits"},
        {With(std::string(80, 'a') + "-_Z9xy", "short!"),
         "settings.json: $.ads.mediation.sdkKey: expected 86 letters, digits, '-' or '_'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const GameSettingsLoad load = ParseGameSettings(c.text, "settings.json");
        ASSERT_EQ(load.errors.size(), 1u) << load.errors.front() << (load.errors.size() > 1 ? load.errors[1] : "");
        // Compared as a prefix, so a message may carry more detail after the expected text.
        EXPECT_EQ(load.errors[0].rfind(c.error, 0), 0u) << load.errors[0];
    }
    // A bad key never reaches a message in the clear, and the other values still load.
    const GameSettingsLoad bad = ParseGameSettings(With(std::string(80, 'a') + "-_Z9xy", "secret-key-value"), "s");
    // The replacement key has 16 characters, all of them permitted, so it is refused for its
    // length and not for its alphabet.
    EXPECT_EQ(bad.errors[0].find("secret-key-value"), std::string::npos);
    // A refused value is dropped, not stored: the field still has its empty default, while the
    // neighbouring rewarded id from the same object is loaded.
    EXPECT_TRUE(bad.settings.ads.mediation.sdkKey.empty());
    EXPECT_EQ(bad.settings.ads.mediation.rewarded, "fedcba9876543210");
}

TEST(GameSettings, AMissingFileIsOneLoggedErrorAndGivesTheDefaults) {
    TempFolder folder;
    LogCapture log;
    // Nothing has been written to the folder, so the path names no file. The logged variant
    // returns plain settings without an error list, which is why the outcome is read from the
    // captured log.
    const GameSettings settings = LoadGameSettingsLogged(folder / "settings.json");
    EXPECT_TRUE(settings.ads.mediation.sdkKey.empty());
    // The default of this id is the placeholder text, unlike the key, whose default is empty.
    EXPECT_EQ(settings.ads.mediation.banner, "ENTER_BANNER_AD_UNIT_ID_HERE");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "Settings: " + (folder / "settings.json").string() + ": $: cannot be read");
}
