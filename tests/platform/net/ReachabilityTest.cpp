/*
 * Checks which source decides whether the network counts as reachable: a forced-offline flag or
 * deployment setting wins over the test override, and without these the network interfaces decide.
 * All of them are process-wide, so the test restores them at the end.
 */
#include "platform/net/Reachability.h"

#include <gtest/gtest.h>

#include "platform/store/DeploymentSettings.h"

namespace sf {
namespace {

TEST(Reachability, FlagOrSettingForcesOfflineOverEverythingElse) {
  struct Case {
    int override;
    bool flag;
    bool setting;
    bool reachable;
  };
  // Override 1 means online and -1 offline; 0 below removes it.
  const Case cases[] = {
      {1, false, false, true},  {-1, false, false, false}, {1, true, false, false},
      {1, false, true, false},  {1, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.override << c.flag << c.setting);
    DeploymentSettings d;
    d.forceOffline = c.setting;
    DeploymentSettings::SetCurrent(d);
    Reachability::SetTestOverride(c.override);
    Reachability::SetForcedOffline(c.flag);
    EXPECT_EQ(Reachability::IsReachable(), c.reachable);
    EXPECT_EQ(Reachability::State() == NetworkReachability::NotReachable, !c.reachable);
  }
  Reachability::SetTestOverride(0);
  Reachability::SetForcedOffline(false);
  DeploymentSettings::SetCurrent({});
  // Without overrides the answer is the interfaces'.
  EXPECT_EQ(Reachability::IsReachable(), Reachability::HasActiveInterface());
}

}  // namespace
}  // namespace sf
