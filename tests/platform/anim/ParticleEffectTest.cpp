/*
 * Runs particle effects in the test world and checks how many particles they emit, how those move,
 * age and fade, and when an effect counts as finished. Each test makes its effects through Make,
 * sets their fields before the first frame and reads the particles back after some frames of 1/60
 * s or one long step. The last test compares them with what the frame builder hands to the
 * renderer.
 */
#include <vector>

#include "platform/anim/ParticleEffect.h"
#include "platform/core/Random.h"
#include "platform/render/RenderFrameBuilder.h"
#include "support/TestWorld.h"

using namespace sf;

namespace {

class ParticleEffectTest : public test::WorldTest {
protected:
  ParticleEffect* Make(const char* name = "Sparks") {
    GameObject* o = world->Create(name);
    auto* fx = o->AddComponent<ParticleEffect>();
    fx->startLifetime = 100.f;  // nothing dies unless a test wants it to
    return fx;
  }
};

TEST_F(ParticleEffectTest, EmitsAtItsRatePlusBursts) {
  struct Case {
    float rate;
    std::vector<ParticleBurst> bursts;
    float duration;
    bool looping;
    int frames;
    int expected;
  };
  // In the fourth row 150 frames are 2.5 s: the rate gives 25, and the burst of 5 comes at 0, 1
  // and 2 s. Without looping, emission ends after the one-second cycle, leaving 10 + 5.
  const Case cases[] = {
      {10.f, {}, 5.f, true, 60, 10},
      {10.f, {}, 5.f, true, 150, 25},
      {0.f, {{0.f, 5}, {0.5f, 3}}, 5.f, true, 60, 8},
      {10.f, {{0.f, 5}}, 1.f, true, 150, 25 + 5 * 3},  // bursts come again with each cycle
      {10.f, {{0.f, 5}}, 1.f, false, 150, 10 + 5},     // one cycle only
      {30.f, {}, 5.f, true, 1, 0},                       // half a particle owed after 1/60 s
  };
  for (const Case& c : cases) {
    ParticleEffect* fx = Make();
    fx->emissionRate = c.rate;
    fx->bursts = c.bursts;
    fx->duration = c.duration;
    fx->looping = c.looping;
    Run(c.frames);
    EXPECT_EQ(fx->particleCount(), c.expected) << "rate " << c.rate << ", " << c.frames << " frames";
    Destroy(fx->gameObject());
    // A frame is run after Destroy so that the old effect is gone before the next case starts.
    Run(1);
  }
}

TEST_F(ParticleEffectTest, ALongFrameEmitsWhatShortFramesWouldAndSpreadsThemOut) {
  ParticleEffect* fx = Make();
  fx->emissionRate = 20.f;
  fx->startSpeed = 10.f;
  fx->bursts = {{0.5f, 4}};
  // The rate gives 20 in one second and the burst 4 more. At speed 10 a particle born at time t
  // has flown 10 * (1 - t), so births spread over the frame leave distances from near 0 to nearly
  // 10.
  world->Step(1.f);
  EXPECT_EQ(fx->particleCount(), 24);
  float nearest = 1e9f, farthest = 0.f;
  for (const auto& p : fx->particles()) {
    const float d = glm::length(p.position);
    nearest = std::min(nearest, d);
    farthest = std::max(farthest, d);
  }
  EXPECT_LT(nearest, 0.6f) << "the last-born have barely moved";
  EXPECT_GT(farthest, 9.f) << "the first-born have flown almost the whole second";
}

TEST_F(ParticleEffectTest, TheSameSeedGivesTheSameParticles) {
  auto positions = [&](uint64_t seed) {
    // The generator is shared, so it is seeded again before every run; a seed set once would let
    // the second run continue the first one's sequence.
    Random::InitState(seed);
    ParticleEffect* fx = Make();
    fx->emissionRate = 50.f;
    fx->shape = ParticleShape::Sphere;
    fx->shapeRadius = 1.f;
    fx->gravityModifier = 1.f;
    Run(30);
    std::vector<Vec3> out;
    for (const auto& p : fx->particles()) out.push_back(p.position);
    Destroy(fx->gameObject());
    Run(1);
    return out;
  };
  const auto a = positions(42), b = positions(42), c = positions(43);
  // 50 per second for half a second. The size check also keeps two empty lists from passing as
  // equal.
  ASSERT_EQ(a.size(), 25u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(ParticleEffectTest, ParticlesAgeFallAndChangeColourOverTheirLife) {
  ParticleEffect* fx = Make();
  fx->emissionRate = 0.f;
  // With no rate and no automatic start, the particles come from Emit alone. They share one birth
  // moment, so the first can stand for the rest.
  fx->playOnAwake = false;
  fx->startLifetime = 1.f;
  fx->startSpeed = 0.f;
  fx->startSize = 2.f;
  fx->endSizeFactor = 0.f;
  fx->gravityModifier = 1.f;
  fx->startColor = {1, 0, 0, 1};
  fx->endColor = {0, 0, 1, 0};
  fx->Emit(3);
  // Half of the one-second life has passed, so colour and size are midway: red 1 to 0 gives 0.5,
  // and size 2 to 0 gives 1.
  Run(30);
  ASSERT_EQ(fx->particleCount(), 3);
  const auto& p = fx->particles()[0];
  EXPECT_NEAR(p.colour.x, 0.5f, 0.01f);
  EXPECT_NEAR(p.colour.z, 0.5f, 0.01f);
  EXPECT_NEAR(p.size, 1.f, 0.02f);
  EXPECT_LT(p.position.y, -1.f) << "about 0.5 * 9.81 * 0.5^2 below the start";
  EXPECT_GT(p.position.y, -1.5f);
  Run(31);
  EXPECT_EQ(fx->particleCount(), 0) << "dead after their lifetime";
}

TEST_F(ParticleEffectTest, StopLetsTheParticlesOutLiveOnAndNothingMovesAtTimeScaleZero) {
  ParticleEffect* fx = Make();
  fx->startLifetime = 0.5f;
  fx->emissionRate = 60.f;
  // A third of a second at 60 per second is about 20 particles, none of them yet at its 0.5 s
  // limit.
  Run(20);
  const int out = fx->particleCount();
  EXPECT_GT(out, 10);

  Time::setTimeScale(0.f);
  const Vec3 first = fx->particles()[0].position;
  Run(60);
  EXPECT_EQ(fx->particleCount(), out);
  EXPECT_EQ(fx->particles()[0].position, first);
  Time::setTimeScale(1.f);

  fx->Stop();
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_FALSE(fx->isEmitting());
  EXPECT_TRUE(fx->isAlive());
  Run(1);
  EXPECT_LE(fx->particleCount(), out) << "no new particles after Stop";
  // Together with the frame before, this is 0.68 s, longer than even the youngest particle can
  // live.
  Run(40);
  EXPECT_FALSE(fx->isAlive());

  fx->emissionRate = 0.f;  // what a trailing smoke gets when its carrier is gone
  fx->Play();
  Run(30);
  EXPECT_EQ(fx->particleCount(), 0);
  EXPECT_TRUE(fx->isAlive()) << "still in its cycle";
}

TEST_F(ParticleEffectTest, ASpentEffectRemovesItsObject) {
  ParticleEffect* fx = Make("Blast");
  fx->looping = false;
  fx->duration = 0.5f;
  fx->startLifetime = 0.5f;
  fx->bursts = {{0.f, 20}};
  fx->stopAction = ParticleStopAction::Destroy;
  // The Ref turns false once the object is destroyed, which makes the check at the end possible;
  // the raw fx pointer must not be used after that.
  Ref<GameObject> obj = fx->gameObject();
  ParticleEffect* keeps = Make("Looping");
  keeps->startLifetime = 0.5f;
  keeps->stopAction = ParticleStopAction::Destroy;

  // At 0.75 s the cycle of 0.5 s is over, but particles born late in it live until about 1 s. The
  // 30 frames further down lead to 1.25 s.
  Run(45);  // emission over, last particles still out
  ASSERT_TRUE(obj);
  EXPECT_TRUE(fx->isPlaying());
  EXPECT_FALSE(fx->isEmitting());
  Run(30);
  EXPECT_FALSE(obj) << "removed once its last particle died";
  EXPECT_NE(world->Find("Looping"), nullptr) << "a looping effect is never spent";

  // Deactivating an effect is not its end.
  keeps->gameObject()->SetActive(false);
  Run(60);
  keeps->gameObject()->SetActive(true);
  EXPECT_NE(world->Find("Looping"), nullptr);
}

TEST_F(ParticleEffectTest, TheRendererGetsTheLiveParticles) {
  ParticleEffect* fx = Make();
  fx->startColor = {1, 0.5f, 0, 1};
  Run(30);
  ParticleEffect* off = Make("Off");
  Run(30);
  // This effect has already emitted, so its particles would raise the count if a disabled effect
  // were still drawn.
  off->setEnabled(false);
  const RenderFrame frame = RenderFrameBuilder::Build(*world);
  ASSERT_EQ(static_cast<int>(frame.particles.size()), fx->particleCount());
  EXPECT_EQ(frame.particles[0].position, fx->particles()[0].position);
  EXPECT_EQ(frame.particles[0].colour, fx->particles()[0].colour);
}

}  // namespace
