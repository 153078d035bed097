// The edge of the play area in the real gameplay scene: a flying car flown straight out is held at
// the edge and turned back with the notice on the HUD, and a form that falls out of the world is
// put back on the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "level/MyGameManager.h"
#include "level/PlayArea.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "support/PlayerInput.h"
#include "support/GameSceneTest.h"

namespace {

using namespace sf;

class PlayAreaTest : public test::GameSceneTest {
protected:
  void Press(KeyCode k) {
    test::Tap(k, [this](int n) { Run(n); });
  }
  // Level 1 with the first robot, turned into the car.
  void Drive() {
    PlayPastBriefing(2, 1, 1);
    Press(KeyCode::E);
    Run(150);
    ASSERT_EQ(MyGameManager::CurPlayerType, 2);
  }
  PlayArea* Area() const { return world->Find("PlayArea")->GetComponent<PlayArea>(); }
  bool NoticeShown() const {
    const Ref<GameObject>& notice = Area()->turnBackNotice;
    return notice && notice->activeInHierarchy() && notice->path() == "GameCanvas/GamePlayPanel/TurnBack";
  }
  static int Warnings(const std::string& start) {
    int n = 0;
    for (const LogEntry& e : Debug::Record()) n += e.level == LogLevel::Warning && e.text.rfind(start, 0) == 0;
    return n;
  }
};

TEST_F(PlayAreaTest, AFlyingCarFlownStraightOutIsTurnedBackAtTheEdge) {
  Drive();
  ASSERT_TRUE(world->Click("GameCanvas/CarCanvas/CarPanel/btnFly"));
  Run(2);
  ASSERT_EQ(MyGameManager::CurPlayerType, 3);
  Transform* flyer = gm->CarFlying->transform();
  PlayArea* area = Area();
  ASSERT_GT(area->halfSize, 250.f);

  // Climb over the towers, level off, then full speed straight ahead.
  test::ClimbTo(flyer, 110.f, [this](int n) { Run(n); });
  EXPECT_FALSE(NoticeShown()) << "over the city";
  Input::SetAxis("Vertical", 1.f);

  float deepest = area->halfSize, farthestZ = -1e9f;
  bool noticeAtEdge = false, noticeInTown = false;
  for (int f = 0; f < 60 * 40; ++f) {
    Run(1);
    const Vec3 p = flyer->position();
    const float inside = area->DistanceInside(p);
    deepest = std::min(deepest, inside);
    farthestZ = std::max(farthestZ, p.z);
    if (inside < 5.f && NoticeShown()) noticeAtEdge = true;
    if (inside > area->warnDistance + 5.f && NoticeShown()) noticeInTown = true;
  }
  Input::SetAxis("Vertical", 0.f);
  EXPECT_EQ(MyGameManager::CurPlayerType, 3);
  EXPECT_GT(deepest, -1.5f) << "never more than a frame's flight past the edge";
  EXPECT_LT(deepest, 5.f) << "it did reach the edge";
  EXPECT_TRUE(noticeAtEdge) << "TURN BACK shown at the edge";
  EXPECT_FALSE(noticeInTown) << "and not far inside";
  EXPECT_LT(flyer->position().z, farthestZ - 50.f) << "turned round and flying back";
  EXPECT_EQ(Errors(), "");
}

TEST_F(PlayAreaTest, ARobotOrCarBelowTheWorldIsPutBackOnTheRoad) {
  for (int form : {1, 2}) {
    SCOPED_TRACE(form == 1 ? "robot" : "car");
    if (form == 1) PlayPastBriefing(2, 1, 1);
    else Drive();
    GameObject* obj = PlayArea::FormInPlay();
    ASSERT_NE(obj, nullptr);
    // As if it had slipped through the ground, falling.
    obj->transform()->setPosition({37.f, -60.f, -118.f});
    if (auto* rb = obj->GetComponent<Rigidbody>()) rb->setVelocity({0.f, -40.f, 0.f});
    Run(3);
    EXPECT_EQ(Warnings("PlayArea: "), 1) << "one line says it was put back";
    Run(120);
    const Vec3 p = obj->transform()->position();
    EXPECT_NEAR(p.x, 60.f, 2.f) << "on the nearest street crossing";
    EXPECT_NEAR(p.z, -120.f, 2.f);
    EXPECT_GT(p.y, -0.5f);
    EXPECT_LT(p.y, 3.f) << "standing on the road";
    EXPECT_EQ(MyGameManager::CurPlayerType, form);
    EXPECT_EQ(Warnings("PlayArea: "), 1);
    EXPECT_EQ(Errors(), "");
  }
}

}  // namespace
