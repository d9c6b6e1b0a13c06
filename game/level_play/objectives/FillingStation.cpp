/*
 * Stores ring progress apart from its picture and hands both kinds of station their options and
 * scene objects.
 */
#include "game/level_play/objectives/FillingStation.h"

#include "engine/ui/Image.h"

void StationRing::Set(const Ref<GameObject>& ring, float amount) {
    // A last step that overshoots, say to 1.003, is stored as 1.
    fill_ = amount < 1 ? amount : 1;
    GameObject* object = ring.get();
    if (!object || object->transform().childCount() == 0) return;
    if (Image* image = object->transform().GetChild(0)->gameObject().GetComponent<Image>())
        image->SetFillAmount(fill_);
}

void SetDriveCameraControls(const Ref<GameObject>& rig, bool on) { Show(rig, on); }

void FillingStation::Configure(const StationDef& def, const StationParts& sceneParts) {
    // Assigning into the existing members keeps the header's references (position, isCompleteLevel
    // and the like) valid: they are bound to parts and settings and see the new values.
    settings = def;
    parts = sceneParts;
}

void StationParts::RequireShared(std::vector<std::string>& missing) const {
    Require(missing, "position", position);
    Require(missing, "camera", camera);
    Require(missing, "animatedObject", animatedObject);
    Require(missing, "fillingImage", fillingImage);
    Require(missing, "effect", effect);
    Require(missing, "arrow", arrow);
    Require(missing, "driveCamera", driveCamera);
}
