#include "game/level_play/hud/CameraShutter.h"

#include "game/common/ShowObject.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "game/menus/SoundManager.h"

void CameraShutter::Play() {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayCameraShutterSound();
    ui_.StartCoroutine(Flash());
}

Routine CameraShutter::Flash() {
    co_await WaitForSeconds{0.1f};
    Show(ui_.cameraShutter, true);
    co_await WaitForSeconds{0.2f};
    Show(ui_.cameraShutter, false);
}
