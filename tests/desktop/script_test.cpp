/*
 * Checks the script parser on text alone, with no runner involved: parseScript turns each command
 * line into a ScriptCommand, or stops and fills a ScriptError. Good scripts are compared by kind,
 * line number and arguments, bad ones by the line and a part of the message. The parser also keeps
 * track of which fingers are down as it reads, so several tests depend on the order of the lines
 * and not just on their form.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "script.h"

namespace runner {
namespace {

using Kind = ScriptCommand::Kind;

// The script mixes in what must be skipped or tolerated: whole-line and trailing comments, an
// empty line, leading spaces and a tab, and one line ending in a carriage return.
TEST(ScriptParser, ReadsEveryCommandWithItsArgumentsAndLine) {
    const std::string text =
        "# a whole-line comment\n"
        "wait 1.5\n"
        "\n"
        "tap 384 512   # a comment after a command\n"
        "hold 10.5 -20 0.75\n"
        "drag 100 200 300 400 0.25\n"
        "back\n"
        "   shot map_01\n"
        "tree\n"
        "background\r\n"
        "away 3600\n"
        "foreground\n"
        "\twait 0\n"
        "store islevels -8\n"
        "quit\n";
    std::vector<ScriptCommand> cmds;
    ScriptError err;
    ASSERT_TRUE(parseScript(text, cmds, err)) << err.describe();
    const std::vector<std::pair<Kind, int>> expected = {
        {Kind::Wait, 2},       {Kind::Tap, 4},   {Kind::Hold, 5},  {Kind::Drag, 6},
        {Kind::Back, 7},       {Kind::Shot, 8},  {Kind::Tree, 9},  {Kind::Background, 10},
        {Kind::Away, 11},      {Kind::Foreground, 12}, {Kind::Wait, 13}, {Kind::Store, 14}, {Kind::Quit, 15},
    };
    // Fatal, because the loop indexes both lists with the same counter.
    ASSERT_EQ(cmds.size(), expected.size());
    for (size_t i = 0; i < cmds.size(); ++i) {
        EXPECT_EQ(cmds[i].kind, expected[i].first) << "command " << i;
        EXPECT_EQ(cmds[i].line, expected[i].second) << commandName(cmds[i].kind);
    }
    EXPECT_DOUBLE_EQ(cmds[0].seconds, 1.5);
    EXPECT_EQ(cmds[1].from, eng::Vec2(384, 512));
    EXPECT_EQ(cmds[2].from, eng::Vec2(10.5f, -20));
    EXPECT_DOUBLE_EQ(cmds[2].seconds, 0.75);
    EXPECT_EQ(cmds[3].from, eng::Vec2(100, 200));
    EXPECT_EQ(cmds[3].to, eng::Vec2(300, 400));
    EXPECT_DOUBLE_EQ(cmds[3].seconds, 0.25);
    EXPECT_EQ(cmds[5].name, "map_01");
    EXPECT_DOUBLE_EQ(cmds[8].seconds, 3600);
    EXPECT_EQ(cmds[11].name, "islevels");
    EXPECT_EQ(cmds[11].value, -8);
}

// The number of values decides how a line is read: "move 12 21" has two, so it moves finger 0 to
// (12, 21), while "down 1 600 700" has three and its first is the finger. The cancel also frees
// finger 0, without which the tap at the end would be refused.
TEST(ScriptParser, FingerCommandsTakeAnOptionalIdThatDefaultsToFingerZero) {
    const std::string text =
        "down 10 20\n"
        "down 1 600 700\n"
        "move 1 610.5 690\n"
        "move 12 21\n"
        "up 1 620 680\n"
        "down 9 1 2\n"
        "cancel\n"
        "tap 5 6\n";
    std::vector<ScriptCommand> cmds;
    ScriptError err;
    ASSERT_TRUE(parseScript(text, cmds, err)) << err.describe();
    struct Expected {
        Kind kind;
        int finger;
        eng::Vec2 at;
    };
    const Expected expected[] = {{Kind::Down, 0, {10, 20}},     {Kind::Down, 1, {600, 700}}, {Kind::Move, 1, {610.5f, 690}},
                                 {Kind::Move, 0, {12, 21}},     {Kind::Up, 1, {620, 680}},   {Kind::Down, 9, {1, 2}},
                                 {Kind::Cancel, 0, {0, 0}},     {Kind::Tap, 0, {5, 6}}};
    // Every line of this script is a command, so i + 1 in the messages below is also the line
    // number.
    ASSERT_EQ(cmds.size(), std::size(expected));
    for (size_t i = 0; i < cmds.size(); ++i) {
        EXPECT_EQ(cmds[i].kind, expected[i].kind) << "line " << i + 1;
        EXPECT_EQ(cmds[i].finger, expected[i].finger) << "line " << i + 1;
        EXPECT_EQ(cmds[i].from, expected[i].at) << "line " << i + 1;
    }
}

// Tap and hold use finger 0, so they clash only with finger 0 being down. Finger 1 may stay down
// across them and be lifted afterwards.
TEST(ScriptParser, AFingerHeldStaysDownThroughTapsOfFingerZero) {
    std::vector<ScriptCommand> cmds;
    ScriptError err;
    EXPECT_TRUE(parseScript("down 1 5 5\ntap 1 1\nhold 2 2 0.5\nup 1 5 5\n", cmds, err)) << err.describe();
}

TEST(ScriptParser, EmptyAndCommentOnlyScriptsHaveNoCommands) {
    for (const char* text : {"", "\n\n", "# only\n   # comments\n", "   \t  "}) {
        // Starts with one command in the list, so finding it empty shows that the parse clears
        // what the caller passed in.
        std::vector<ScriptCommand> cmds{ScriptCommand{}};
        ScriptError err;
        EXPECT_TRUE(parseScript(text, cmds, err)) << text;
        EXPECT_TRUE(cmds.empty()) << text;
    }
}

// Each script has one fault, sometimes after good lines, so that the reported line is tested along
// with the message. The numbers probe the limits: 1e300 and -1e39 are valid doubles but too large
// for a float coordinate, and 99999999999 does not fit a 32-bit integer. Command names are
// case-sensitive, so "Tap" is unknown.
TEST(ScriptParser, BadLinesStopTheParseWithTheirLineAndWhatIsWrong) {
    struct Case {
        const char* text;
        int line;
        const char* message;  // a part of the message
    };
    // In the finger cases the fault lies in an earlier line's effect: "up 1 2" fails because only
    // finger 1 is down, and after a cancel or a background no finger is down any more.
    const Case cases[] = {
        {"jump 1 2\n", 1, "unknown command \"jump\""},
        {"wait 1\nTap 1 2\n", 2, "unknown command \"Tap\""},
        {"wait\n", 1, "wait takes S, got 0 values"},
        {"wait 1 2\n", 1, "wait takes S, got 2 values"},
        {"# c\n\ntap 5\n", 3, "tap takes X Y, got 1 value"},
        {"tap 1 2 3\n", 1, "tap takes X Y, got 3 values"},
        {"tap one 2\n", 1, "tap: \"one\" is not a number"},
        {"tap 1 2x\n", 1, "\"2x\" is not a number"},
        {"tap nan 2\n", 1, "\"nan\" is not a number"},
        {"tap 1 inf\n", 1, "\"inf\" is not a number"},
        {"tap 1e300 5\n", 1, "tap: \"1e300\" is out of range"},
        {"drag 0 0 5 -1e39 1\n", 1, "drag: \"-1e39\" is out of range"},
        {"hold 1 2\n", 1, "hold takes X Y S, got 2 values"},
        {"hold 1 2 -1\n", 1, "hold: seconds must not be negative"},
        {"drag 1 2 3 4\n", 1, "drag takes X1 Y1 X2 Y2 S, got 4 values"},
        {"wait 1\nwait 2\ndrag 1 2 3 4 x\n", 3, "drag: \"x\" is not a number"},
        {"back now\n", 1, "back takes nothing, got 1 value"},
        {"tree 1\n", 1, "tree takes nothing"},
        {"quit please\n", 1, "quit takes nothing"},
        {"shot\n", 1, "shot takes NAME, got 0 values"},
        {"shot a b\n", 1, "shot takes NAME, got 2 values"},
        {"shot ../up\n", 1, "must be a plain file name"},
        {"shot dir/name\n", 1, "must be a plain file name"},
        {"shot .hidden\n", 1, "must be a plain file name"},
        {"away -5\n", 1, "away: seconds must not be negative"},
        {"wait 100000\n", 1, "at most 86400 seconds"},
        // Fingers are checked in script order.
        {"move 1 2\n", 1, "move: finger 0 is not down"},
        {"down 1 1 2\nup 1 2\n", 2, "up: finger 0 is not down"},
        {"down 3 1 2\ndown 3 5 5\n", 2, "down: finger 3 is down already"},
        {"down 1 1 2\ncancel\nmove 1 3 3\n", 3, "move: finger 1 is not down"},
        {"down 1 1 2\nbackground\nforeground\nup 1 3 3\n", 4, "up: finger 1 is not down"},
        {"down 1 2\ntap 5 5\n", 2, "tap uses finger 0, which is down"},
        {"down 1 2\ndrag 1 1 2 2 0.1\n", 2, "drag uses finger 0"},
        {"down 10 1 2\n", 1, "down: finger \"10\" is not a finger id 0..9"},
        {"down -1 1 2\n", 1, "is not a finger id"},
        {"down 1\n", 1, "down takes [ID] X Y, got 1 value"},
        {"up 1 2 3 4\n", 1, "up takes [ID] X Y, got 4 values"},
        {"cancel 1\n", 1, "cancel takes nothing, got 1 value"},
        {"store islevels\n", 1, "store takes KEY N, got 1 value"},
        {"store islevels 8.5\n", 1, "store: \"8.5\" is not a whole number"},
        {"store islevels 99999999999\n", 1, "is not a whole number"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptCommand> cmds;
        // New for each case, so no line or message can carry over from the one before.
        ScriptError err;
        EXPECT_FALSE(parseScript(c.text, cmds, err)) << c.text;
        EXPECT_EQ(err.line, c.line) << c.text;
        EXPECT_NE(err.message.find(c.message), std::string::npos) << c.text << " -> " << err.message;
        // rfind with position 0 matches only at the start, so the description must begin with
        // "line N: ".
        EXPECT_EQ(err.describe().rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << err.describe();
    }
}

TEST(ScriptParser, TheFirstBadLineIsReportedEvenWhenLaterOnesAreBadToo) {
    std::vector<ScriptCommand> cmds;
    ScriptError err;
    EXPECT_FALSE(parseScript("wait 1\nfly\nswim\n", cmds, err));
    EXPECT_EQ(err.line, 2);
    EXPECT_NE(err.message.find("fly"), std::string::npos);
}

}  // namespace
}  // namespace runner
