#pragma once
// A particle effect (sparks, smoke, fire, coin glitter): emits camera-facing coloured squares
// from its object and moves them on the CPU. The front end draws what ContributeToFrame hands
// it; tests read particles().
//
// When it runs: in its own Update, on scaled time (Time::deltaTime()), so it holds at time scale
// 0. Particles live in world space: moving the object moves where new ones start, not the ones
// already out. Emission is deterministic for a given seed: directions and start points come from
// sf::Random, in emission order.
//
// A cycle lasts `duration` seconds; while it runs, particles come at `emissionRate` per second
// plus the `bursts` at their times. A looping effect starts the next cycle at once (bursts come
// again); one that does not loop stops emitting at the end of its cycle. It is alive while it
// emits or any particle is left; when it stops being alive after having played, `stopAction`
// runs (switch the object off, remove it, or send it "OnParticleSystemStopped").
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/FrameContributor.h"

namespace sf {

/// `count` particles at once, `time` seconds into each cycle.
struct ParticleBurst {
  float time = 0.f;
  int count = 10;
};

enum class ParticleShape {
  Cone,    ///< directions within shapeAngle of the object's forward (+Z)
  Sphere,  ///< every direction alike
};

enum class ParticleStopAction { None, Disable, Destroy, Callback };

class ParticleEffect : public BehaviourOf<ParticleEffect>, public FrameContributor {
public:
  float duration = 5.f;           ///< seconds of one emission cycle
  bool looping = true;            ///< start the next cycle when one ends
  bool playOnAwake = true;        ///< play whenever the effect is enabled on an active object
  float startLifetime = 5.f;      ///< seconds each particle lives
  float startSpeed = 5.f;         ///< metres per second along its emission direction
  float startSize = 1.f;          ///< metres, edge of the square
  float endSizeFactor = 1.f;      ///< size at the end of a particle's life, times startSize
  Vec4 startColor{1.f};           ///< RGBA 0..1 at birth
  Vec4 endColor{1.f};             ///< RGBA 0..1 at the end of life (linear in between)
  float gravityModifier = 0.f;    ///< times the world's gravity (9.81 m/s^2 down)
  float emissionRate = 10.f;      ///< particles per second while emitting; 0 for bursts only
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25.f;        ///< cone half-angle, degrees
  float shapeRadius = 0.f;        ///< metres: particles start within this distance of the object
  int maxParticles = 1000;        ///< emission pauses while this many are alive
  ParticleStopAction stopAction = ParticleStopAction::None;

  struct LiveParticle {
    Vec3 position{0.f};  ///< world metres
    Vec3 velocity{0.f};  ///< metres per second
    float age = 0.f;     ///< seconds since birth
    float lifetime = 1.f;
    float size = 1.f;    ///< metres, for this moment of its life
    Vec4 colour{1.f};    ///< for this moment of its life
  };

  /// Starts a cycle from its beginning. While the effect still emits, nothing changes.
  void Play();
  /// Stops emitting; the particles out live on unless `clear`.
  void Stop(bool clear = false);
  /// Removes every particle now.
  void Clear();
  /// Emits `count` particles now, outside the cycle.
  void Emit(int count);

  /// Between Play and Stop, and for an effect that does not loop until its last particle died.
  bool isPlaying() const { return run_.playing; }
  /// In a cycle, making particles.
  bool isEmitting() const { return run_.emitting; }
  /// Emitting, or particles left.
  bool isAlive() const { return run_.emitting || !run_.particles.empty(); }
  /// Seconds into the current cycle.
  float time() const { return static_cast<float>(run_.cycleTime); }
  int particleCount() const { return static_cast<int>(run_.particles.size()); }
  const std::vector<LiveParticle>& particles() const { return run_.particles; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void ContributeToFrame(RenderFrame& frame) const override;

  static void RegisterMethods(Methods<ParticleEffect>& m);

private:
  struct RunState {
    RunState() = default;
    RunState(const RunState&) {}  // a copy starts fresh
    RunState& operator=(const RunState&) = delete;
    std::vector<LiveParticle> particles;
    double cycleTime = 0.0;
    double burstCursor = -1.0;   // bursts at or before this cycle time have fired
    double emitCarry = 0.0;      // fraction of a particle owed by the emission rate
    bool playing = false;
    bool emitting = false;
    bool armed = false;          // played since the stop action last ran
  };

  void StopEmitting() { Stop(false); }  // "Stop" as a named operation
  void Step(double seconds);
  void EmitOne(float ageSeconds);
  void Refresh(LiveParticle& p) const;

  RunState run_;
};

}  // namespace sf
