/*
 * Checks that a web address reaches an external opener program as one unchanged argument, that
 * other addresses are refused with a logged reason, and that the exited opener is collected
 * without a further call. The fixture puts a small script in the opener's place through an
 * environment variable. The script appends what it received to a log file, which the tests compare
 * with the list of opened addresses and the debug record. The opener is a separate process, so a
 * test has to wait for it before judging the log. The last test starts no process and compares
 * built query strings.
 */
#include "platform/net/OpenAddress.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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
    // The list of opened addresses is shared by the whole process, so entries from an earlier test
    // would show up in this one.
    OpenAddress::ClearOpened();
    // The path is set but the file is not created: its absence later shows that no opener ran.
    log = dir.File("opener.log");
    std::string script = dir.Write("opener.sh",
                                   "#!/bin/sh\n"
                                   "printf '%s\\n' \"$#\" >> \"$OPENER_LOG\"\n"
                                   "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$OPENER_LOG\"; done\n");
    ::chmod(script.c_str(), 0755);
    // Copied into a string before setenv below, which may invalidate the pointer that getenv
    // returned. `hadOpener` tells a variable that was unset from one set to an empty text.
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
  // Spaces, ';', '$( )', backticks, quotes and '|' would each mean something to a shell. If one
  // parsed the address, a `touch` would create the marker file.
  const std::string address = "https://example.com/a b?x=1&y=2;touch " + marker + " $(touch " + marker +
                              ") `touch " + marker + "` 'q' \"dq\" | touch " + marker;
  ASSERT_TRUE(OpenAddress::Open(address));
  ASSERT_TRUE(OpenAddress::WaitForOpeners(5000));

  // The leading 1 is the script's argument count: the spaces in the address did not split it.
  EXPECT_EQ(test::ScratchDir::Read(log), "1\n[" + address + "]\n");
  EXPECT_FALSE(std::filesystem::exists(marker)) << "part of the address was run as a command";
  EXPECT_EQ(OpenAddress::Opened(), std::vector<std::string>{address});
}

TEST_F(OpenAddressTest, OnlyWebAddressesAreOpened) {
  // `why` is a fragment of the logged reason. Texts such as "-e" and "--help" would look like
  // options to an opener, and they fail for having no scheme.
  struct Case {
    const char* address;
    const char* why;
  } cases[] = {
      {"file:///etc/passwd", "only http and https addresses are opened, not \"file\""},
      {"-e", "it has no scheme"},
      {"--help", "it has no scheme"},
      {"javascript:alert(1)", "not \"javascript\""},
      {"market://details?id=x", "not \"market\""},
      {"/usr/bin/xterm", "it has no scheme"},
      {"", "it has no scheme"},
      {"https:/x", "it is not a full web address (\"https:\" must be followed by \"//\" and a host)"},
      {"https://example.com/\n--new-window file:///etc/passwd", "control character"},
      {"https://example.com/a\rb", "control character"},
      {"https://example.com/\x7f", "control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // Cleared for each case, so that the count of one line below belongs to this address alone.
    Debug::ClearRecord();
    EXPECT_FALSE(OpenAddress::Open(c.address));
    ASSERT_EQ(Debug::Record().size(), 1u) << "one line";
    // rfind with position 0 can match at the start only, so this is a prefix test.
    EXPECT_EQ(Debug::Record()[0].text.rfind("Address not opened: ", 0), 0u) << Debug::Record()[0].text;
    EXPECT_TRUE(Debug::Contains(c.why)) << Debug::Record()[0].text;
  }
  ASSERT_TRUE(OpenAddress::WaitForOpeners(5000));
  EXPECT_FALSE(std::filesystem::exists(log)) << "no opener may start for a refused address";
  EXPECT_TRUE(OpenAddress::Opened().empty());

  ::setenv("SHIFTFORM_OPENER", dir.File("no-such-opener").c_str(), 1);
  // The address itself is fine here, but the opener does not exist. Open must report that at once
  // and leave the address out of the opened list.
  EXPECT_FALSE(OpenAddress::Open("https://example.com/"));
  EXPECT_TRUE(Debug::Contains("SHIFTFORM_OPENER"));
  EXPECT_TRUE(OpenAddress::Opened().empty());
}

// Children of this process that have exited and were not collected.
int Zombies() {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc")) {
    std::ifstream in(e.path() / "stat");
    std::string stat;
    // A process can vanish between the listing and the read, and some entries of /proc have no
    // such file; both are skipped.
    if (!std::getline(in, stat)) continue;
    // The program name stands in parentheses and may itself hold spaces or ')', so the fields are
    // read after the last one: "12 (a) b) Z 7" leaves " Z 7", state Z and parent 7.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    char state = 0;
    long ppid = 0;
    rest >> state >> ppid;
    n += state == 'Z' && ppid == ::getpid();
  }
  return n;
}

TEST_F(OpenAddressTest, OpenerIsCollectedAsSoonAsItExits) {
  // Starting from zero, a zombie seen later can be put down to this opener.
  ASSERT_EQ(Zombies(), 0);
  ASSERT_TRUE(OpenAddress::Open("https://example.com/"));
  // No further open and no wait for openers: the game may never open another address.
  bool collected = false;
  for (int i = 0; i < 400 && !collected; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The log has to exist as well, because there are also no zombies before the script has begun.
    // The loop allows 400 waits of 5 ms, about 2 seconds.
    collected = std::filesystem::exists(log) && Zombies() == 0;
  }
  EXPECT_TRUE(collected) << "the exited opener stays a zombie";
}

TEST(OpenAddressQuery, OutsideTextIsPercentEncoded) {
  struct Case {
    const char* base;
    std::vector<std::pair<std::string, std::string>> query;
    const char* expected;
  };
  // The separator depends on the base: '?' if it has none, '&' if it already has a query, nothing
  // more if it ends in '?'. A space becomes %20 and not '+', letters, digits and "~_.-" stay, and
  // other bytes are encoded one by one, so the two bytes C3 A9 give %C3%A9.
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
