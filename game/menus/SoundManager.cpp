#include "game/menus/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "game/common/Publish.h"

void SoundManager::Awake() {
    if (!Publish::OneInstanceOnlyPersistent(Instance, this)) return;
    _audioSource = GetComponent<AudioSource>();
}

void SoundManager::PlayAudio(AudioClipRef clip) {
    AudioSource* music = _audioSource.get();
    if (!music) return;
    music->clip = std::move(clip);
    music->Play();
}

void SoundManager::PlayOneShotSounds(AudioClipRef clip) {
    AudioSource* effects = resource.get();
    if (!effects) return;
    effects->clip = std::move(clip);
    effects->Play();
}

void SoundManager::PlayBubbleSound() { PlayOneShotSounds(bubblesound); }
