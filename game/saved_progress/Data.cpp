#include "game/saved_progress/Data.h"

#include <string>

#include "game/level_play/LevelManger.h"
#include "game/saved_progress/PrefsManager.h"

void Data::Start() { world().DontDestroyOnLoad(&gameObject()); }

void Data::RewardedAdWatched() {
    Log::Info("Reward Received");
    switch (AdType) {
        case 1:
            PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + 1000);
            break;
        case 5:
            // The player may have left the gameplay scene while the video ran.
            if (LevelManger* manager = LevelManger::instance.get()) manager->RespawnNow();
            break;
        case 4:
        case 6:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
            Log::Warning("Data: reward for ad type " + std::to_string(AdType) + " is not handled yet");
            break;
        default:
            break;  // codes without a reward
    }
}
