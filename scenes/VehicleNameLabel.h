#pragma once
// The vehicle selection's "VehicleName": each frame shows the name of the
// vehicle the live DogSelectionManager shows (its `selectedDogValue`).

#include <string>
#include <vector>

#include "engine/core/Core.h"

class Text;

class VehicleNameLabel : public Component {
public:
    /// Index = vehicle number.
    std::vector<std::string> names;
    Ref<Text> text;

    void Update() override;
};
