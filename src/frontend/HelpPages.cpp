/*
 * Holds the fixed text of the three help pages and turns a control into a line for the player. The
 * pages name actions, not keys; Line asks InputBindings for the keyboard and controller wording
 * each time it is called. MovementKeys handles movement, which is spread over two axes.
 */
#include "frontend/HelpPages.h"

#include <algorithm>

#include "platform/input/InputBindings.h"

using sf::InputBinding;
using sf::InputBindings;

namespace {

// The keys of the two movement axes as a player reads them: "W A S D or the arrow keys".
std::string MovementKeys() {
  std::vector<std::string> letters, arrows;
  // An axis without a binding is passed over. Key names of one character go to letters, longer
  // ones to arrows.
  for (const char* axis : {"Vertical", "Horizontal"})
    if (const InputBinding* b = InputBindings::Find(axis))
      for (const std::string& k : b->keys) (k.size() == 1 ? letters : arrows).push_back(k);
  const std::string order = "wasd";
  // Sorts by position in "wasd", so w, s, a, d gathered axis by axis become w, a, s, d. A letter
  // outside that string gives npos and goes last: i, s, a, d become a, s, d, i. The stable sort
  // keeps several such letters in binding order.
  std::stable_sort(letters.begin(), letters.end(), [&](const std::string& a, const std::string& b) {
    return order.find(a) < order.find(b);
  });
  std::string out;
  // Puts the separator only between parts, so the text never starts with one, even when there are
  // no letters.
  auto append = [&out](const char* separator, const std::string& part) {
    if (!out.empty()) out += separator;
    out += part;
  };
  for (const std::string& l : letters) append(" ", InputBindings::DisplayName(l));
  if (arrows.size() == 4) {
    append(" or ", "the arrow keys");
    return out;
  }
  // With any count other than four, the longer names are listed one by one after commas.
  for (const std::string& a : arrows) append(", ", InputBindings::DisplayName(a));
  return out;
}

}  // namespace

const std::vector<HelpPage>& HelpPages::All() {
  // Built on the first call and kept, so the returned reference stays good for the run. Each
  // control gives its wording, its action and its on-screen button label, where an empty label
  // means that no button is mentioned.
  static const std::vector<HelpPage> pages = {
      {"Help_Robo", "btnHelp_Robot", "ROBOT",
       "On foot the robot walks the streets and fights with its hand weapons. Clear the level of every "
       "enemy robot and flying enemy before the timer runs out.",
       {{"Walk and turn", "Vertical", ""},
        {"Look around", "Mouse X", ""},
        {"Fire the hand weapon", "Fire1", ""},
        {"Switch weapon", "Fire2", "WEAPON"},
        {"First-person camera", "1", "1ST"},
        {"Third-person camera", "2", ""},
        {"Orbit camera around the robot", "3", ""},
        {"Turn into the road car", "e", "TRANSFORM"},
        {"Pause", "escape", "II"}}},
      {"Help_Car", "btnHelp_Car", "ROAD CAR",
       "The road car is the fast way across the city. It does not fight: use it to reach the enemies, "
       "then stand up as the robot or take off as the flying car.",
       {{"Accelerate, brake and steer", "Vertical", ""},
        {"Back to the robot", "r", "ROBOT"},
        {"Take off as the flying car", "f", "FLY"},
        {"Pause", "escape", "II"}}},
      {"Help_Fly", "btnHelp_Fly", "FLYING CAR",
       "The flying car hunts flying enemies and collects the coins hanging over the city with its own "
       "guns. Land it to drive on as the road car.",
       {{"Climb, dive and bank", "Vertical", ""},
        {"Fire the guns", "Fire1", ""},
        {"Next weapon", "Fire2", ""},
        {"Next flight camera", "c", ""},
        {"Land as the road car", "t", "LAND"},
        {"Pause", "escape", "II"}}},
  };
  return pages;
}

std::string HelpPages::Line(const HelpControl& c) {
  std::string keys;
  std::string pad;
  // Without an action both texts stay empty, and only the on-screen button can be named.
  if (!c.action.empty()) {
    // Moving takes both axes of the key cross or the stick.
    keys = c.action == "Vertical" ? MovementKeys() : InputBindings::KeyboardText(c.action);
    // The controller text comes from the one named action, even for "Vertical", where the keyboard
    // text covers both axes.
    pad = InputBindings::ControllerText(c.action);
  }
  std::string line = c.what + ":  ";
  std::string how = keys;
  if (!c.onScreen.empty()) {
    // The joining words are needed only when keys came first. If the key text is "Esc", the pause
    // control reads "Pause:  Esc, or the on-screen II button".
    if (!how.empty()) how += ", or ";
    how += "the on-screen " + c.onScreen + " button";
  }
  line += how;
  // An action with no controller text drops this part together with its divider.
  if (!pad.empty()) line += "   |   controller: " + pad;
  return line;
}
