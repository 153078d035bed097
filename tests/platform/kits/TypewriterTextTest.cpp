/*
 * Checks a component that reveals a text letter by letter, at a rate per second, in a Text on the
 * same object. MakePanel builds the panel with its scene text; the tests then step time in small
 * known amounts and compare the visible part. Showing the panel starts the typing, while SetText
 * and Restart begin again from an empty text. The expected prefixes are simply elapsed time
 * multiplied by the rate, with spaces counted as letters.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/kits/TypewriterText.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

class TypewriterTextTest : public test::WorldTest {
protected:
  // A panel with a Text holding `sceneText` and a typewriter of `rate` letters per second.
  TypewriterText* MakePanel(const std::string& sceneText, float rate, bool active = true) {
    // Text, rate and active flag are all set inside the scope, so typing begins with everything in
    // place. A hidden panel must leave it with its scene text untouched.
    World::BuildScope scope(*world);
    panel = world->Create("Panel");
    text = panel->AddComponent<Text>();
    text->text = sceneText;
    TypewriterText* tw = panel->AddComponent<TypewriterText>();
    tw->lettersPerSecond = rate;
    if (!active) panel->SetActive(false);
    return tw;
  }
  GameObject* panel = nullptr;
  Text* text = nullptr;
};

TEST_F(TypewriterTextTest, TypesTheSceneTextAtItsRate) {
  TypewriterText* tw = MakePanel("Destroy all enemies", 10.f);  // 19 letters
  EXPECT_EQ(text->text, "") << "the text is cleared as typing begins";
  Run(30, 0.01f);  // 0.3 s
  EXPECT_EQ(text->text, "Des");
  EXPECT_FALSE(tw->finished());
  Run(70, 0.01f);  // 1.0 s
  // One second at 10 letters per second gives 10 characters, the space included; the next full
  // second passes the total of 19 and finishes the text.
  EXPECT_EQ(text->text, "Destroy al");
  Run(100, 0.01f);
  EXPECT_EQ(text->text, "Destroy all enemies");
  EXPECT_TRUE(tw->finished());
  EXPECT_EQ(tw->revealedLetters(), 19);
}

TEST_F(TypewriterTextTest, KeepsTypingWhileTimeIsFrozenUnlessAskedForGameTime) {
  TypewriterText* tw = MakePanel("abcdef", 10.f);
  Time::setTimeScale(0.f);
  Run(20, 0.01f);
  EXPECT_EQ(text->text, "ab") << "wall time by default: a panel over a paused game still types";

  tw->useUnscaledTime = false;
  // Starts over from nothing, so the two letters already typed on wall time disappear.
  tw->Restart();
  Run(50, 0.01f);
  EXPECT_EQ(text->text, "") << "in game time nothing appears while the time scale is 0";
  Time::setTimeScale(2.f);
  // Ten steps of 0.01 s at double speed are 0.2 s of game time, which gives two letters.
  Run(10, 0.01f);  // 0.2 s of game time
  EXPECT_EQ(text->text, "ab");
}

TEST_F(TypewriterTextTest, SetTextBeforeThePanelIsShownWinsOverTheSceneText) {
  TypewriterText* tw = MakePanel("placeholder", 100.f, /*active=*/false);
  // The new text is stored while the panel is hidden, and the visible Text stays as it was until
  // the panel is shown.
  tw->SetText("Level 3: reach the harbour");
  Run(5);
  EXPECT_EQ(text->text, "placeholder") << "nothing happens while the panel is hidden";
  panel->SetActive(true);
  EXPECT_EQ(text->text, "");
  // 60 frames are 1 s, and 100 letters per second far exceed the 26 needed.
  Run(60);
  EXPECT_EQ(text->text, "Level 3: reach the harbour");
  EXPECT_TRUE(tw->finished());

  tw->SetText("Again");
  EXPECT_FALSE(tw->finished()) << "a new text types from its first letter";
  EXPECT_EQ(text->text, "");
}

TEST_F(TypewriterTextTest, MultiByteLettersAreNeverCutAndSkipShowsEverything) {
  TypewriterText* tw = MakePanel("", 10.f);
  tw->SetText("h\xC3\xA9llo \xE2\x98\x85");  // "héllo ★": 7 letters, 10 bytes
  EXPECT_EQ(tw->totalLetters(), 7);
  Run(20, 0.01f);
  // 0.2 s reveals two letters, which take three bytes because the second is encoded in two;
  // cutting by bytes would split it.
  EXPECT_EQ(text->text, "h\xC3\xA9");
  tw->Skip();
  EXPECT_EQ(text->text, "h\xC3\xA9llo \xE2\x98\x85");
  EXPECT_TRUE(tw->finished());
}

TEST_F(TypewriterTextTest, ShowingThePanelAgainTypesAgain) {
  TypewriterText* tw = MakePanel("abc", 0.f);
  EXPECT_EQ(text->text, "abc") << "a rate of 0 shows the whole text at once";
  // Changing the rate alone types nothing anew; the new rate is used when the panel is shown
  // again.
  tw->lettersPerSecond = 10.f;
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_EQ(text->text, "");
  tw->restartOnEnable = false;
  // 0.4 s at 10 letters per second covers the three letters, so the text is finished before the
  // panel is hidden.
  Run(40, 0.01f);
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_EQ(text->text, "abc") << "without restartOnEnable a finished text stays";
}

TEST_F(TypewriterTextTest, WithoutATextItWarnsAndDoesNothing) {
  GameObject* o = world->Create("Lonely");
  TypewriterText* tw = o->AddComponent<TypewriterText>();
  tw->SetText("hello");
  Run(10);
  EXPECT_TRUE(Debug::Contains("has no Text to type into"));
}

}  // namespace
}  // namespace sf
