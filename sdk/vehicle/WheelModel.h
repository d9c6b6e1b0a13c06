#pragma once
// How the front end draws the wheels of the VehicleController or Trailer on
// the same object: each wheel's parts placed at that wheel's pose (its spin
// and steering included). A part is in the wheel's own frame: the axle along
// X, the wheel's centre at the origin. Without this component the front end
// draws plain wheels of the wheel settings' size.

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

class WheelModel : public Component {
public:
    struct Part {
        MeshRef mesh;
        MaterialRef material;
    };
    /// Parts by wheel index (the controller's or trailer's wheel order); a wheel past the end
    /// or with no parts is drawn plain.
    std::vector<std::vector<Part>> wheels;
};
