// Scripted input files: what they feed and when, and what a bad line says.

#include <gtest/gtest.h>

#include <string>

#include "app/headless/ScriptedInput.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

TEST(ScriptedInput, FeedsEachEventWhenItIsDue) {
    ScriptedInput script;
    std::string error;
    ASSERT_TRUE(script.Parse("# warm up\n\n0 key W down\n0.5 button Gas down\r\n1 axis Horizontal -0.5\n"
                             "1 press Continue Button  \n2 key W up\n",
                             "drive.txt", error))
        << error;
    ASSERT_EQ(script.events().size(), 5u);
    EXPECT_EQ(script.events()[3].name, "Continue Button");
    EXPECT_EQ(script.events()[3].line, 6);

    World world;
    GameObject* panel = world.CreateGameObject("Panel");
    GameObject* button = world.CreateGameObject("Continue Button", panel);
    int clicks = 0;
    button->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Input& input = world.Service<Input>();

    // Feed returns a message for a press that failed, so an empty list means that what was due
    // went through.
    EXPECT_TRUE(script.Feed(world, 0.25).empty());
    world.Step();
    EXPECT_TRUE(input.GetKey(Key::W));
    EXPECT_FALSE(input.GetButton("Gas"));
    EXPECT_TRUE(script.Feed(world, 1.0).empty());
    world.Step();
    EXPECT_TRUE(input.GetButton("Gas"));
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -0.5f);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(script.done());
    script.Feed(world, 2.0);
    world.Step();
    EXPECT_FALSE(input.GetKey(Key::W));
    EXPECT_TRUE(script.done());
}

TEST(ScriptedInput, APressWithNoButtonToPressIsReported) {
    ScriptedInput script;
    std::string error;
    // Parse is given no World, so it cannot know that the button is absent. The name is looked up
    // when the press is fed.
    ASSERT_TRUE(script.Parse("0 press Nowhere\n", "s.txt", error)) << error;
    World world;
    const std::vector<std::string> missed = script.Feed(world, 0);
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0], "line 1: no button \"Nowhere\" could be pressed");
}

TEST(ScriptedInput, BadLinesNameFileLineAndProblem) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case& c : {
             // The "nan" row needs its own check in the parser, since NaN compares false with both
             // -1 and 1 and would slip past a plain range test.
             Case{"soon key W down", "in.txt: line 1: \"soon\" is not a time in seconds"},
             Case{"-1 key W down", "in.txt: line 1: \"-1\" is not a time in seconds"},
             Case{"2 key W down\n1 key W up", "in.txt: line 2: time 1 is earlier than the line before"},
             Case{"0", "in.txt: line 1: an event kind (key, button, axis or press) must follow the time"},
             Case{"0 jump high", "in.txt: line 1: \"jump\" is not an event kind"},
             Case{"0 key Win down", "in.txt: line 1: \"Win\" is not a key name"},
             Case{"0 key W pressed", "in.txt: line 1: key W: \"pressed\" is not down or up"},
             Case{"0 button Gas", "in.txt: line 1: button Gas needs a value"},
             Case{"0 axis Vertical 1.5", "in.txt: line 1: axis Vertical: \"1.5\" is not a number from -1 to 1"},
             Case{"0 axis Vertical nan", "in.txt: line 1: axis Vertical: \"nan\" is not a number from -1 to 1"},
             Case{"0 axis Vertical 1 now", "in.txt: line 1: unexpected \"now\" after the value"},
             Case{"# ok\n0 press   ", "in.txt: line 2: press needs the name of the button's object"},
         }) {
        SCOPED_TRACE(c.text);
        ScriptedInput script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, "in.txt", error));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the error may carry further text after the message.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        // One bad line discards the whole script: in the row with times 2 and 1 the first line is
        // valid, yet no event is kept.
        EXPECT_TRUE(script.events().empty());
    }
    ScriptedInput script;
    std::string error;
    EXPECT_FALSE(script.Load("/no/such/file.txt", error));
    EXPECT_EQ(error, "/no/such/file.txt: cannot be read");
}
