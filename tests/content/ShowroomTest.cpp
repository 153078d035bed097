// The player selection's showroom lists the gameplay scene's player rigs, in its order, with the
// prices of data/rigs.json.
#include "content/Showroom.h"

#include <gtest/gtest.h>

#include "content/RigData.h"
#include "platform/core/GameObject.h"
#include "support/GameSceneTest.h"

namespace {

using namespace sf;

class ShowroomTest : public test::GameSceneTest {};

// "Item 3 Volt Runner" -> "Volt Runner"; "Robot 3 Volt Runner" -> "Volt Runner"; "Creature Dog" -> "Dog".
std::string RigName(const std::string& objectName) {
  // In a name without a space, find gives npos and npos + 1 wraps to 0, so the whole name is kept.
  const size_t first = objectName.find(' ');
  std::string rest = objectName.substr(first + 1);
  // The second cut is made only when a digit follows: "3 Volt Runner" loses its number, while a
  // two-word name without one stays whole.
  if (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest[0]))) rest = rest.substr(rest.find(' ') + 1);
  return rest;
}

TEST_F(ShowroomTest, ShowsTheGameplaySceneRigsInItsOrderWithTheirPrices) {
  PlayPastBriefing(1, 1, 1);
  std::vector<std::string> gameplay;
  // The names are copied into strings here because replacing the world below destroys the gameplay
  // scene they are read from.
  for (const Ref<GameObject>& p : gm->TrasformerPlayers) gameplay.push_back(RigName(p->name()));

  world = std::make_unique<World>();
  const content::Showroom room = content::BuildShowroom(*world, nullptr);
  std::vector<std::string> shown;
  for (GameObject* item : room.items) shown.push_back(RigName(item->name()));
  EXPECT_EQ(shown, gameplay);
  EXPECT_EQ(shown, room.names);
  // These size checks are fatal because the loops below index cars and prices by the position of
  // an item.
  ASSERT_EQ(room.cars.size(), room.items.size());
  ASSERT_EQ(room.prices.size(), room.items.size());

  const content::RigData data = content::RigData::Load(SHIFTFORM_SOURCE_DIR "/data/rigs.json");
  // The list starts with the rigs in file order, priced by index. What follows are creatures,
  // whose prices are looked up by name.
  for (size_t i = 0; i < data.rigs.size(); ++i) EXPECT_EQ(room.prices[i], data.rigs[i].price) << shown[i];
  for (size_t i = data.rigs.size(); i < shown.size(); ++i) {
    // Must stop the test on a missing name, since at() on the next line would throw.
    ASSERT_EQ(data.creaturePrices.count(shown[i]), 1u) << shown[i] << " has no price in rigs.json";
    EXPECT_EQ(room.prices[i], data.creaturePrices.at(shown[i]));
  }
  EXPECT_EQ(room.prices[0], 0) << "the first rig is the free one";
  // Exactly one entry may be visible at the start, the first, and its car form has to agree with
  // its item.
  for (size_t i = 0; i < room.items.size(); ++i) {
    EXPECT_EQ(room.items[i]->activeSelf(), i == 0) << shown[i];
    EXPECT_EQ(room.cars[i]->activeSelf(), i == 0) << shown[i];
  }
  // Searches for these two words only, so an unrelated logged error does not fail the test.
  EXPECT_EQ(Errors().find("Showroom"), std::string::npos) << Errors();
  EXPECT_EQ(Errors().find("Rig data"), std::string::npos) << Errors();
}

// Each bad price fails in its own way: -5 is negative, "many" is not a number and 2.5 is not
// whole. The valid 700 beside them must still be taken, and Hound, absent from the text, keeps its
// built-in price.
TEST_F(ShowroomTest, ABrokenCreaturePriceIsLoggedAndKeepsItsDefault) {
  const content::RigData defaults = content::RigData::BuiltIn();
  const content::RigData data = content::RigData::FromText(
      R"({"rigs": [{}], "creaturePrices": {"Robo": -5, "Rhino": "many", "Snake": 2.5, "Dog": 700}})", "rigs.json");
  EXPECT_EQ(data.creaturePrices.at("Robo"), defaults.creaturePrices.at("Robo"));
  EXPECT_EQ(data.creaturePrices.at("Rhino"), defaults.creaturePrices.at("Rhino"));
  EXPECT_EQ(data.creaturePrices.at("Snake"), defaults.creaturePrices.at("Snake"));
  EXPECT_EQ(data.creaturePrices.at("Dog"), 700);
  EXPECT_EQ(data.creaturePrices.at("Hound"), defaults.creaturePrices.at("Hound"));
  // The log must name the full dotted key, so that whoever edits the file can find the bad entry.
  for (const char* key : {"creaturePrices.Robo", "creaturePrices.Rhino", "creaturePrices.Snake"})
    EXPECT_TRUE(Debug::Contains(key)) << key;
}

}  // namespace
