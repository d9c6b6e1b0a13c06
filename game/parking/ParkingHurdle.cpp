#include "game/parking/ParkingHurdle.h"

#include "engine/physics/Collision.h"
#include "game/common/ShowObject.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "game/parking/OnBlink.h"
#include "game/parking/ParkingVehicle.h"

void ParkingHurdle::OnCollisionEnter(const Collision& collision) {
    if (_failedCalled || !parking::IsPlayerVehicleOrTrailer(collision.collider)) return;
    UIManagerObject* ui = UIManagerObject::instance.get();
    if (ui && ui->gamePaused) return;
    // The trailer may still swing into a hurdle after the truck stopped on the spot: a won level
    // stays won, and the celebration keeps its camera.
    if (ui && ui->outcome().completionScheduled()) return;
    _failedCalled = true;
    if (ui) Show(ui->AllControlsbuttons, false);
    if (OnBlink* blinker = OnBlink::Instance.get()) blinker->Blink(&gameObject());
    parking::FreezePlayerVehicle();
    if (LevelManger* manager = LevelManger::instance.get()) {
        if (GameObject* killCam = manager->killCam.get()) killCam->transform().SetPosition(transform().position());
        Show(manager->drive_camera, false);
        Show(manager->killCam, true);
    }
    StartCoroutine(FailAfterDelay());
}

Routine ParkingHurdle::FailAfterDelay() {
    co_await WaitForSecondsRealtime{kFailDelay};
    UIManagerObject* ui = UIManagerObject::instance.get();
    if (!ui) co_return;
    // The screen controller fails a level once, and never over a completion on its way.
    ui->LevelFail();
    SetText(ui->levelFailText, kFailText);
}
