// Language files into the settings store, and the flower game's caption lookup.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/Common.h"
#include "app/UserDefaultHandler.h"
#include "support/stage.h"

using namespace std::string_literals;

namespace {

using Values = std::map<std::string, std::string>;

class LanguageTest : public ::testing::Test {
protected:
    // Runs after stage is built, so the search path goes to the engine that stage set up. Tests
    // can then name a file without its folder.
    LanguageTest() { eng::FileUtils::getInstance()->setSearchPaths({"languages"}); }

    // Prefixes the same folder as the search path; a file added elsewhere would not be found by
    // its bare name.
    static void addFile(const std::string& name, const std::string& bytes) {
        eng::FileUtils::getInstance()->addVirtualFile("languages/" + name, bytes);
    }
    // Copies into a sorted map, so comparisons do not depend on the store's order. Integers come
    // back as text, so a stored 7 reads "7".
    Values stored() const {
        const auto all = stage.store()->allValues();
        return Values(all.begin(), all.end());
    }

    eng::test::Stage stage;
};

// Every line shape the loader meets; the last line has no line feed.
const std::string kFixture =
    "Message::Nachricht\n"
    "Error:Fehler\n"
    "Invitation Sent:::Einladung gesendet\n"
    "Time::10:30\n"
    "Rising Star::Aufsteigender Stern\r\n"
    "\n"
    "just words\n"
    "::\n"
    "a::b::c\n"
    ":Lead::Text:\n"
    "Nul\0Key::Text\0With Nul\n"
    "Some network error occured. Operation failed.::Netzwerkfehler"s;

}  // namespace

TEST_F(LanguageTest, StoresLinesOfExactlyTwoPieces) {
    addFile("x.txt", kFixture);
    Common::changeLanguage("x.txt");
    // A line splits at every colon and empty pieces are dropped, so one, two or three colons
    // between key and text all work. "Time::10:30" gives three pieces, "just words" one and "::"
    // none, so none of them is stored. A carriage return or a NUL stays part of its piece.
    EXPECT_EQ(stored(), (Values{{"Message", "Nachricht"},
                                {"Error", "Fehler"},
                                {"Invitation Sent", "Einladung gesendet"},
                                {"Rising Star", "Aufsteigender Stern\r"},
                                {"Lead", "Text"},
                                {"Nul\0Key"s, "Text\0With Nul"s},
                                {"Some network error occured. Operation failed.", "Netzwerkfehler"}}));
    // The file name, then the marker line; each line between stars, passed as an argument.
    ASSERT_GE(stage.logLines().size(), 2u);
    EXPECT_NE(stage.logLines()[0].find("x.txt"), std::string::npos);
    EXPECT_NE(stage.logLines()[1].find("  File Name"), std::string::npos);
    EXPECT_TRUE(stage.logged("***** Time::10:30 *****"));
    EXPECT_TRUE(stage.logged("***** just words *****"));
    // All twelve lines are logged, including the blank one and those that store nothing, though
    // only seven pairs are stored.
    EXPECT_EQ(stage.countLogged("***** "), 12u);
}

TEST_F(LanguageTest, FormatCharactersInALineAreText) {
    // Used as a format string, this line would make the logger read arguments that do not exist,
    // and %n would even write through one.
    addFile("x.txt", "%s%n%d::100%\n");
    Common::changeLanguage("x.txt");
    EXPECT_EQ(stored(), (Values{{"%s%n%d", "100%"}}));
    EXPECT_TRUE(stage.logged("***** %s%n%d::100% *****"));
}

TEST_F(LanguageTest, SecondFileOverwritesItsKeysOnly) {
    addFile("german.txt", "Message::Nachricht\nError::Fehler\n");
    addFile("french.txt", "Message::Message FR\nTarget::Objectif\n");
    // Loading adds to the store without clearing it: Error survives the second file, while Message
    // takes the newer text.
    Common::changeLanguage("german.txt");
    Common::changeLanguage("french.txt");
    EXPECT_EQ(stored(), (Values{{"Message", "Message FR"}, {"Error", "Fehler"}, {"Target", "Objectif"}}));
}

TEST_F(LanguageTest, MissingOrEmptyFileChangesNothing) {
    stage.store()->setStringForKey("Message", "kept");
    // Captions and game progress share one store, so a load that cleared it first would lose the
    // player's level.
    stage.store()->setIntegerForKey("last_unlock_level", 7);
    addFile("empty.txt", "");
    for (const char* name : {"missing.txt", "empty.txt", ""}) {
        // Without this, the lines logged for the previous name would break the exact count of two
        // below.
        stage.clearLog();
        Common::changeLanguage(name);
        EXPECT_EQ(stored(), (Values{{"Message", "kept"}, {"last_unlock_level", "7"}})) << name;
        EXPECT_FALSE(stage.logged("*****")) << name;
        EXPECT_EQ(stage.logLines().size(), 2u) << name;  // the file name and the marker only
    }
}

TEST_F(LanguageTest, OnlyLineFeedsSplitLines) {
    // Five line feeds end five lines, three of them blank, and nothing is logged after the final
    // one. The lone carriage return splits nothing.
    addFile("x.txt", "A::1\rB::2\n\n\nC::3\n\n");
    Common::changeLanguage("x.txt");
    // "A::1\rB::2" has three pieces; blank lines are logged and skipped.
    EXPECT_EQ(stored(), (Values{{"C", "3"}}));
    EXPECT_EQ(stage.countLogged("***** "), 5u);
}

TEST_F(LanguageTest, CaptionIsTheKeyItself) {
    EXPECT_EQ(UserDefaultHandler::getUserDefaultText("Rising Star", "5555e"), "Rising Star");
    addFile("x.txt", "Rising Star::Aufsteigender Stern\n");
    Common::changeLanguage("x.txt");
    // Proves that a translation is stored, so the unchanged caption below shows that the lookup
    // ignores the store and not that the text is absent.
    ASSERT_EQ(stage.store()->getStringForKey("Rising Star"), "Aufsteigender Stern");
    EXPECT_EQ(UserDefaultHandler::getUserDefaultText("Rising Star", "5555e"), "Rising Star");
    EXPECT_EQ(UserDefaultHandler::getUserDefaultText("", "5555e"), "");
    EXPECT_EQ(UserDefaultHandler::getUserDefaultText("TIME", "other"), "TIME");
}

// Random bytes, weighted toward colons, line ends and NULs so that lines of every shape occur.
// Whatever is stored is a colon-free, line-feed-free, non-empty key and text.
TEST_F(LanguageTest, RandomBytesNeverCrashOrStoreBadPieces) {
    // The fixed seed gives the same bytes on every run, so a failing round can be repeated.
    std::mt19937 rng(20240611u);
    // Repeating the colon and the line feed raises their share. The elements are single bytes, so
    // sizeof below equals their count.
    const char special[] = {':', ':', ':', '\n', '\n', '\r', '\0', 'a', 'b', ' '};
    size_t storedPairs = 0;
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 0 to 299, so empty files can occur too.
        std::string bytes(rng() % 300, '\0');
        // About half of the bytes come from the special set and the rest from the whole byte
        // range, including invalid UTF-8.
        for (char& c : bytes) c = rng() % 2 ? special[rng() % sizeof special] : char(rng() % 256);
        addFile("fuzz.txt", bytes);
        // Pairs left from an earlier round would not be found in this round's bytes.
        stage.store()->clearAll();
        Common::changeLanguage("fuzz.txt");
        for (const auto& [key, text] : stage.store()->allValues()) {
            ASSERT_FALSE(key.empty());
            ASSERT_FALSE(text.empty());
            ASSERT_EQ(key.find_first_of(":\n"), std::string::npos);
            ASSERT_EQ(text.find_first_of(":\n"), std::string::npos);
            // Both pieces come from one line of the file, key before text.
            const size_t k = bytes.find(key);
            ASSERT_NE(k, std::string::npos);
            // The key's first occurrence may lie before its own line, but the text still comes
            // after it, so the search cannot fail for a correct pair.
            ASSERT_NE(bytes.find(text, k + key.size()), std::string::npos);
            ++storedPairs;
        }
    }
    // The checks above pass trivially when nothing is stored, so this makes sure they had
    // something to examine.
    EXPECT_GT(storedPairs, 50u);  // the weighting does produce storable lines
}

// Our five shipped files: every line is a key::text pair, and they all cover the same keys.
TEST(ShippedLanguagesTest, EveryLineStoresAndAllFilesShareTheKeys) {
    eng::test::StageOptions options;
    // Needed because this test reads the shipped files, while the others supply their own bytes.
    options.assets = true;
    eng::test::Stage stage(options);
    eng::FileUtils::getInstance()->setSearchPaths({"languages"});
    std::vector<std::string> englishKeys;
    for (const char* name : {"english.txt", "french.txt", "spanish.txt", "portuguese.txt", "dutch.txt"}) {
        SCOPED_TRACE(name);
        // Leaves only this file's pairs, so a key missing here cannot be hidden by the file before
        // it.
        stage.store()->clearAll();
        stage.clearLog();
        const std::string bytes = eng::FileUtils::getInstance()->getStringFromFile(name);
        // Must stop the test on a missing file, since back() on an empty string is undefined.
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.back(), '\n');
        // The loader would store a carriage return as part of the caption.
        EXPECT_EQ(bytes.find('\r'), std::string::npos);
        Common::changeLanguage(name);
        std::vector<std::string> keys;
        for (const auto& kv : stage.store()->allValues()) keys.push_back(kv.first);
        // A malformed line stores nothing and a repeated key stores once, so either leaves fewer
        // keys than logged lines.
        EXPECT_EQ(keys.size(), stage.countLogged("***** "));
        for (const char* key : {"Invitation Sent", "Message", "Error", "Some network error occured. Operation failed."})
            EXPECT_FALSE(stage.store()->getStringForKey(key).empty()) << key;
        // The first file in the list becomes the reference. The comparison below is between
        // ordered lists, so the store's order matters as well.
        if (englishKeys.empty()) englishKeys = keys;
        EXPECT_EQ(keys, englishKeys);
    }
    // The loop ends with the Dutch captions in the store, so English has to be loaded afresh.
    stage.store()->clearAll();
    Common::changeLanguage("english.txt");
    EXPECT_EQ(stage.store()->getStringForKey("Error"), "Error");
}
