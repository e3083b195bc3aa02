// The typewriter reveal: timing per letter, line breaks, held time, letter sounds, and the
// variants that use it (TextTyper, the objective).
#include "levelplay/typewriter.h"

#include <gtest/gtest.h>

#include "gameplay_fixture.h"
#include "levelplay/text_typer.h"
#include "levelplay/typing_skip.h"

namespace kb::test {
namespace {

class Typewriter : public ::testing::Test {
 protected:
  World w;
  TextTyper* typer = nullptr;
  Text* text = nullptr;

  // Builds a one-object scene whose label starts with the text "old", so a test can tell whether
  // the reveal emptied it first. A failed ASSERT leaves only this function, with typer and text
  // still null.
  void load(const std::string& message, bool active = true, bool skippable = false) {
    nlohmann::json doc = {{"objects",
                           {{{"name", "Label"},
                             {"active", active},
                             {"components",
                              {{{"type", "Text"}, {"text", "old"}},
                               {{"type", "AudioSource"}, {"clip", "tick"}},
                               {{"type", "TextTyper"}, {"objective_text", message}}}}}}}};
    if (skippable) doc["objects"][0]["components"].push_back({{"type", "TypingSkip"}});
    w.addScene("T", doc.dump());
    ASSERT_TRUE(w.loadScene("T"));
    typer = w.component<TextTyper>("Label");
    text = w.component<Text>("Label");
  }
};

TEST_F(Typewriter, TwoLettersAppearOnePerPause) {
  load("ab");
  // The first letter comes with the first frame, without a pause before it; each later one takes
  // 0.1 seconds.
  w.frames(1);
  EXPECT_EQ(text->text, "a");
  EXPECT_EQ(typer->message, "ab");
  EXPECT_TRUE(typer->sound);
  w.seconds(0.1);
  EXPECT_EQ(text->text, "ab");
  // The routine outlives the last letter by one pause, so a complete text does not yet mean that
  // the reveal has ended.
  EXPECT_EQ(w.engine().routines().countOwnedBy(&typer->gameObject()), 1u);
  w.seconds(0.1);
  EXPECT_EQ(w.engine().routines().countOwnedBy(&typer->gameObject()), 0u)
      << "ends after the last pause";
  EXPECT_EQ(w.engine().service<AudioSystem>().countPlayed("tick"), 0) << "TextTyper types silently";
}

TEST_F(Typewriter, APressShowsTheRestAtOnceAndEndsTheReveal) {
  load("héllo", true, true);
  auto* skip = w.component<TypingSkip>("Label");
  // A press before the first letter is dropped, not remembered: one frame later only "h" is
  // showing.
  skip->SkipToEnd();  // before the reveal began: not for it
  w.frames(1);
  EXPECT_EQ(text->text, "h");
  w.seconds(0.1);
  text->text += "!";  // others' edits stay, as with typing
  skip->SkipToEnd();
  w.seconds(0.1);
  // The skip appends only the letters not yet typed, "llo", to whatever the widget holds.
  // Rewriting the whole message would lose the "!", and counting bytes instead of characters would
  // go wrong after the two-byte é.
  EXPECT_EQ(text->text, "hé!llo");
  EXPECT_EQ(w.engine().routines().countOwnedBy(&typer->gameObject()), 0u);
  w.seconds(1.0);
  EXPECT_EQ(text->text, "hé!llo") << "nothing typed twice";
}

TEST_F(Typewriter, LineBreakIsOneStepAndOthersEditsStay) {
  load("a\nb");
  w.frames(1);
  w.seconds(0.1);
  // The line break takes a pause of its own, like a letter, so "b" is not there yet.
  EXPECT_EQ(text->text, "a\n");
  text->text += "!";
  w.seconds(0.1);
  EXPECT_EQ(text->text, "a\n!b");
}

TEST_F(Typewriter, HoldsAtTimeScaleZero) {
  load("abc");
  w.frames(1);
  w.engine().time().timeScale = 0;
  // The pauses run on game time: a whole second at scale zero reveals nothing, and the wait then
  // goes on without catching up.
  w.seconds(1);
  EXPECT_EQ(text->text, "a");
  w.engine().time().timeScale = 1;
  w.seconds(0.1);
  EXPECT_EQ(text->text, "ab");
}

TEST_F(Typewriter, EmptyTextEmptiesTheWidgetAndEnds) {
  load("");
  w.frames(1);
  EXPECT_EQ(text->text, "");
  EXPECT_EQ(w.engine().routines().countOwnedBy(&typer->gameObject()), 0u);
}

TEST_F(Typewriter, DeactivationStopsTheRevealAndReactivationDoesNotRestartIt) {
  load("abcd");
  w.frames(1);
  // Deactivating the object ends its routine for good, and activating it again does not begin a
  // new one, so the text stays at "a".
  typer->gameObject().setActive(false);
  w.seconds(1);
  typer->gameObject().setActive(true);
  w.seconds(1);
  EXPECT_EQ(text->text, "a");
}

TEST(TypewriterText, MultiByteCharactersAreNotCut) {
  // The three characters take one, two and three bytes in UTF-8. Splitting by byte would put
  // broken text on screen between steps.
  EXPECT_EQ(utf8Characters("aé€"), (std::vector<std::string>{"a", "é", "€"}));
}

class ObjectiveTyping : public GamePlayTest {};

TEST_F(ObjectiveTyping, WaitsThenTypesWithOneLetterSoundEach) {
  load(1);
  gm().startRoutine(gm().TypeText());
  auto* target = obj("ObjectiveText").getComponent<Text>();
  // Nothing has happened at 0.15 seconds, not even the message being set. By 0.25 seconds the wait
  // is over and the first letter is typed.
  w.seconds(0.15);
  EXPECT_EQ(gm().message, "");
  w.seconds(0.1);
  EXPECT_EQ(target->text, "P");
  EXPECT_EQ(gm().message, "Park it");
  w.seconds(1);
  EXPECT_EQ(target->text, "Park it");
  // "Park it" has seven characters counting the space, so the space makes a sound too.
  EXPECT_EQ(audio().countPlayed("letter"), 7);
}

}  // namespace
}  // namespace kb::test
