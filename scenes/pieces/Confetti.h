#pragma once
// Confetti for a completion: a particle fountain of paper bits in party
// colours that flutter down, on the object given (switch the object on to
// start it; it plays while on).

class GameObject;
class ParticleSystem;

namespace pieces {

/// Adds the confetti system to `go`; `spread` is the radius (m) the bits leave from.
ParticleSystem* AddConfetti(GameObject* go, float spread = 0.6f);

}  // namespace pieces
