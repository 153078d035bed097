// The manual page and --help describe the same options: each option named by one is named by the
// other, so neither can drift when an option is added.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "app/CommandLine.h"
#include "platform/store/ScratchDir.h"

namespace {

std::set<std::string> Options(const std::string& text) {
  std::set<std::string> found;
  static const std::regex option("--[a-z][a-z-]*[a-z]");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

TEST(ManPageTest, NamesEveryOptionOfHelpAndNoOther) {
  std::string page = sf::test::ScratchDir::Read(std::string(SHIFTFORM_SOURCE_DIR) + "/dist/linux/shiftform.6");
  ASSERT_FALSE(page.empty());
  // troff writes a dash as \- : read the page as a player does.
  page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
  const std::set<std::string> help = Options(sf::app::UsageText());
  const std::set<std::string> man = Options(page);
  ASSERT_GT(help.size(), 10u);
  for (const std::string& o : help) EXPECT_TRUE(man.count(o)) << o << " is in --help but not in the manual page";
  for (const std::string& o : man) EXPECT_TRUE(help.count(o)) << o << " is in the manual page but not in --help";
}

}  // namespace
