#include "platform/anim/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace sf {
namespace {

const Vec3 kGravity{0.f, -9.81f, 0.f};
// Frame times sum in float: a rate of 10 per second over 60 frames of 1/60 s owes 9.99999 parts.
constexpr double kCountSlack = 1e-4;
constexpr double kTimeSlack = 1e-6;

}  // namespace

void ParticleEffect::RegisterMethods(Methods<ParticleEffect>& m) {
  m.Add("Play", &ParticleEffect::Play);
  m.Add("Stop", &ParticleEffect::StopEmitting);
  m.Add("Clear", &ParticleEffect::Clear);
}

void ParticleEffect::Play() {
  if (run_.emitting) return;
  run_.playing = true;
  run_.emitting = true;
  run_.armed = true;
  run_.cycleTime = 0.0;
  run_.burstCursor = -1.0;
  run_.emitCarry = 0.0;
}

void ParticleEffect::Stop(bool clear) {
  run_.playing = false;
  run_.emitting = false;
  if (clear) Clear();
}

void ParticleEffect::Clear() { run_.particles.clear(); }

void ParticleEffect::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne(0.f);
}

void ParticleEffect::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
  // Switching an effect off is not its end: no stop action.
  Stop(true);
  run_.armed = false;
}

void ParticleEffect::Update() { Step(Time::deltaTime()); }

void ParticleEffect::Refresh(LiveParticle& p) const {
  const float t = p.lifetime > 0.f ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
  p.size = startSize * (1.f + (endSizeFactor - 1.f) * t);
  p.colour = startColor + (endColor - startColor) * t;
}

void ParticleEffect::EmitOne(float age) {
  if (static_cast<int>(run_.particles.size()) >= maxParticles || !(startLifetime > 0.f) || age >= startLifetime) return;
  const Transform* tr = transform();
  const Vec3 origin = tr ? tr->position() : Vec3(0.f);
  const Quat rot = tr ? tr->rotation() : math::Identity();
  Vec3 dir;
  if (shape == ParticleShape::Sphere) {
    dir = Random::onUnitSphere();
  } else {
    // Uniform over the spherical cap around +Z.
    const float cosMax = std::cos(std::clamp(shapeAngle, 0.f, 180.f) * math::kDeg2Rad);
    const float cosT = 1.f + (cosMax - 1.f) * Random::value();
    const float sinT = std::sqrt(std::max(0.f, 1.f - cosT * cosT));
    const float phi = Random::Range(0.f, 2.f * math::kPi);
    dir = rot * Vec3(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
  }
  LiveParticle p;
  p.position = origin;
  if (shapeRadius > 0.f) p.position += Random::insideUnitSphere() * shapeRadius;
  const Vec3 g = kGravity * gravityModifier;
  p.velocity = dir * startSpeed + g * age;
  p.position += dir * (startSpeed * age) + g * (0.5f * age * age);
  p.age = age;
  p.lifetime = startLifetime;
  Refresh(p);
  run_.particles.push_back(p);
}

void ParticleEffect::Step(double seconds) {
  if (!(seconds > 0.0)) return;  // frozen
  const float dt = static_cast<float>(seconds);

  // Age and move what is out; the dead leave in birth order, so the rest keep theirs.
  const Vec3 g = kGravity * gravityModifier;
  for (LiveParticle& p : run_.particles) {
    p.age += dt;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    Refresh(p);
  }
  std::erase_if(run_.particles, [](const LiveParticle& p) { return p.age >= p.lifetime; });

  // Emit over this frame, cycle by cycle. Each new particle is moved on by the part of the
  // frame after its birth, so a long frame spreads them out as a short one would.
  double remaining = seconds;
  const double cycle = std::max(1e-3, static_cast<double>(duration));
  int cycles = 0;
  while (run_.emitting && remaining > 0.0) {
    const double start = run_.cycleTime;
    const double end = std::min(start + remaining, cycle);
    const double span = end - start;
    const double frameLeftAtEnd = remaining - span;  // frame time after this piece
    for (const ParticleBurst& b : bursts) {
      if (b.time > run_.burstCursor && b.time <= end + kTimeSlack && b.time <= cycle + kTimeSlack) {
        const float age = static_cast<float>(std::max(0.0, end - b.time) + frameLeftAtEnd);
        for (int i = 0; i < b.count; ++i) EmitOne(age);
      }
    }
    run_.burstCursor = end + kTimeSlack;
    if (emissionRate > 0.f && span > 0.0) {
      run_.emitCarry += static_cast<double>(emissionRate) * span;
      const int n = static_cast<int>(std::floor(run_.emitCarry + kCountSlack));
      run_.emitCarry -= n;
      for (int k = 0; k < n; ++k) {
        const double birth = start + span * (k + 1) / n;
        EmitOne(static_cast<float>(end - birth + frameLeftAtEnd));
      }
    }
    run_.cycleTime = end;
    remaining -= span;
    if (end + kTimeSlack >= cycle) {
      if (!looping) {
        run_.emitting = false;
        break;
      }
      run_.cycleTime = 0.0;
      run_.burstCursor = -1.0;
      if (++cycles >= 1000) break;  // a cycle far shorter than the frame: drop the rest
    }
  }

  if (!isAlive()) {
    run_.playing = false;
    if (run_.armed) {
      run_.armed = false;
      switch (stopAction) {
        case ParticleStopAction::None: break;
        case ParticleStopAction::Disable: gameObject()->SetActive(false); break;
        case ParticleStopAction::Destroy: Destroy(gameObject()); break;
        case ParticleStopAction::Callback: gameObject()->SendMessage("OnParticleSystemStopped"); break;
      }
    }
  }
}

void ParticleEffect::ContributeToFrame(RenderFrame& frame) const {
  frame.particles.reserve(frame.particles.size() + run_.particles.size());
  for (const LiveParticle& p : run_.particles) frame.particles.push_back(Particle{p.position, p.size, p.colour});
}

}  // namespace sf
