#pragma once
// Marks a rig camera as a view from inside the cab: while it renders, the
// switcher tells the vehicle's sound that the listener is inside.

#include "engine/core/Component.h"

class InteriorCameraMarker : public Component {};
