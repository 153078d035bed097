#include "platform/net/OpenAddress.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/Debug.h"
#include "platform/store/ScratchDir.h"

namespace sf {
namespace {

// SHIFTFORM_OPENER points to a script that writes its argument count and each argument in
// brackets to a log file, so the test sees exactly what the opener received.
class OpenAddressTest : public ::testing::Test {
protected:
  OpenAddressTest() {
    Debug::SetEcho(false);
    Debug::ClearRecord();
    OpenAddress::ClearOpened();
    log = dir.File("opener.log");
    std::string script = dir.Write("opener.sh",
                                   "#!/bin/sh\n"
                                   "printf '%s\\n' \"$#\" >> \"$OPENER_LOG\"\n"
                                   "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$OPENER_LOG\"; done\n");
    ::chmod(script.c_str(), 0755);
    const char* old = std::getenv("SHIFTFORM_OPENER");
    hadOpener = old != nullptr;
    if (old) oldOpener = old;
    ::setenv("SHIFTFORM_OPENER", script.c_str(), 1);
    ::setenv("OPENER_LOG", log.c_str(), 1);
  }
  ~OpenAddressTest() override {
    if (hadOpener) ::setenv("SHIFTFORM_OPENER", oldOpener.c_str(), 1);
    else ::unsetenv("SHIFTFORM_OPENER");
    ::unsetenv("OPENER_LOG");
  }

  test::ScratchDir dir;
  std::string log;
  bool hadOpener = false;
  std::string oldOpener;
};

TEST_F(OpenAddressTest, AddressReachesTheOpenerAsOneArgumentWithoutAShell) {
  std::string marker = dir.File("pwned");
  const std::string address = "https://example.com/a b?x=1&y=2;touch " + marker + " $(touch " + marker +
                              ") `touch " + marker + "` 'q' \"dq\" | touch " + marker;
  ASSERT_TRUE(OpenAddress::Open(address));
  ASSERT_TRUE(OpenAddress::WaitForOpeners(5000));

  EXPECT_EQ(test::ScratchDir::Read(log), "1\n[" + address + "]\n");
  EXPECT_FALSE(std::filesystem::exists(marker)) << "part of the address was run as a command";
  EXPECT_EQ(OpenAddress::Opened(), std::vector<std::string>{address});
}

TEST_F(OpenAddressTest, OnlyWebAddressesAreOpened) {
  for (const char* refused : {"file:///etc/passwd", "-e", "--help", "javascript:alert(1)", "market://details?id=x",
                              "/usr/bin/xterm", ""}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(OpenAddress::Open(refused));
  }
  ASSERT_TRUE(OpenAddress::WaitForOpeners(5000));
  EXPECT_FALSE(std::filesystem::exists(log)) << "no opener may start for a refused address";
  EXPECT_TRUE(OpenAddress::Opened().empty());
  EXPECT_GE(Debug::Count("Address not opened"), 7);

  ::setenv("SHIFTFORM_OPENER", dir.File("no-such-opener").c_str(), 1);
  EXPECT_FALSE(OpenAddress::Open("https://example.com/"));
  EXPECT_TRUE(Debug::Contains("SHIFTFORM_OPENER"));
  EXPECT_TRUE(OpenAddress::Opened().empty());
}

TEST(OpenAddressQuery, OutsideTextIsPercentEncoded) {
  struct Case {
    const char* base;
    std::vector<std::pair<std::string, std::string>> query;
    const char* expected;
  };
  const Case cases[] = {
      {"https://store.example.com/apps/details", {{"id", "com.shiftform.game"}},
       "https://store.example.com/apps/details?id=com.shiftform.game"},
      {"https://s.example.com/d", {{"id", "a b&c=d;e/f?#%+"}}, "https://s.example.com/d?id=a%20b%26c%3Dd%3Be%2Ff%3F%23%25%2B"},
      {"https://s.example.com/d?hl=en", {{"id", "x"}, {"ref", "promo card"}},
       "https://s.example.com/d?hl=en&id=x&ref=promo%20card"},
      {"https://s.example.com/d?", {{"id", "\xC3\xA9~_.-"}}, "https://s.example.com/d?id=%C3%A9~_.-"},
  };
  for (const Case& c : cases) EXPECT_EQ(OpenAddress::WithQuery(c.base, c.query), c.expected);
}

}  // namespace
}  // namespace sf
