#include "game/cameras/CameraChanger.h"

#include "game/common/Publish.h"

void CameraChanger::Awake() { Publish::LastOneWins(instance, this); }

void CameraChanger::AttachCamera() { framing = Framing::OneTrailer; }

void CameraChanger::AttachSecondCamera() { framing = Framing::TwoTrailers; }
