/*
 * Draws its random numbers from one shared xoshiro256** state. Each public draw passes through
 * Next(), which returns 64 bits and moves the state on, so the order and number of calls decide
 * what later callers get. Integer ranges and the sphere and circle points reject unsuitable draws,
 * so one call may use up a varying number of them.
 */
#include "platform/core/Random.h"

#include <cmath>

namespace sf {
namespace {

// xoshiro256** seeded through splitmix64: fast, well distributed, and the same on every platform
// (the standard library's distributions are not).
struct RandomState {
  uint64_t s[4];
  uint64_t seed;
};

// Fixed non-zero words let draws work before InitState; from an all-zero state the generator would
// return zeros forever.
RandomState g_state = {{0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull}, 0};

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::InitState(uint64_t seed) {
  g_state.seed = seed;
  uint64_t x = seed;
  // SplitMix moves x on at each call and maps distinct inputs to distinct outputs, so the four
  // words differ and cannot all be zero.
  for (uint64_t& w : g_state.s) w = SplitMix(x);
}

uint64_t Random::seed() { return g_state.seed; }

uint64_t Random::Next() {
  uint64_t* s = g_state.s;
  const uint64_t result = Rotl(s[1] * 5, 7) * 9;
  const uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

float Random::value() {
  // 24 random bits over 2^24 - 1 gives every value in [0, 1] including both ends.
  return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widening first keeps the full int range from overflowing: -2^31 to 2^31-1 gives 4294967295.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Rejection keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  // limit is a multiple of span: for span 10 it is 18446744073709551610, so the six highest draws
  // are thrown away.
  uint64_t r;
  do r = Next();
  while (r >= limit);
  return static_cast<int>(min + static_cast<int64_t>(r % span));
}

Vec3 Random::insideUnitSphere() {
  for (;;) {
    Vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

Vec3 Random::onUnitSphere() {
  for (;;) {
    Vec3 p = insideUnitSphere();
    const float len = glm::length(p);
    if (len > 1e-4f) return p / len;
  }
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    Vec2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

Quat Random::rotation() {
  const float u1 = value(), u2 = value() * 2.f * math::kPi, u3 = value() * 2.f * math::kPi;
  const float a = std::sqrt(1.f - u1), b = std::sqrt(u1);
  return glm::normalize(Quat(a * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

}  // namespace sf
