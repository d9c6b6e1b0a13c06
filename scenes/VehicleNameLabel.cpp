/*
 * Copies the selected vehicle's name into the label; a missing label, manager or name leaves the
 * old text standing.
 */
#include "scenes/VehicleNameLabel.h"

#include "engine/ui/Text.h"
#include "game/menus/DogSelectionManager.h"

void VehicleNameLabel::Update() {
    Text* t = text.get();
    const DogSelectionManager* d = DogSelectionManager::instance.get();
    if (!t || !d) return;
    const int shown = d->selectedDogValue;
    if (shown >= 0 && shown < static_cast<int>(names.size())) t->text = names[static_cast<size_t>(shown)];
}
