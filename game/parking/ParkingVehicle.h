#pragma once
// What the parking pieces share about the player's truck: freezing it where it
// stands, and telling its own colliders (and its trailers') from the rest.

class Collider;
class GameObject;

namespace parking {

/// The level's spawned vehicle; null without a level manager or vehicle.
GameObject* PlayerVehicle();
/// Disables the vehicle's physics component and makes its body kinematic.
void FreezePlayerVehicle();
/// `other` belongs to the player's vehicle or to a trailer it tows.
bool IsPlayerVehicleOrTrailer(const Collider* other);

}  // namespace parking
