/*
 * Fires a photo's shutter sound and leaves the flash to a coroutine on the host; that coroutine
 * reads refs_ through this object, which must outlive it.
 */
#include "game/level_play/hud/CameraShutter.h"

#include "engine/core/Core.h"
#include "game/common/ShowObject.h"
#include "game/level_play/SceneRefs.h"
#include "game/menus/SoundManager.h"

void CameraShutter::Play() {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayCameraShutterSound();
    host_.StartCoroutine(Flash());
}

Routine CameraShutter::Flash() {
    co_await WaitForSeconds{0.1f};
    Show(refs_.cameraShutter, true);
    co_await WaitForSeconds{0.2f};
    Show(refs_.cameraShutter, false);
}
