/*
 * Builds, publishes and drives two audio sources, one for music and one for effects. Awake
 * publishes first, so a rejected copy starts no music; then it finds its sources, fills empty
 * clips and starts the menu track. Most effects replace each other on the shared source, while
 * horn variants are layered over it. Since the reverse warning lowers that source's volume, other
 * effects played meanwhile are quieter too.
 */
#include "game/menus/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/common/Publish.h"
#include "game/common/WaitUtil.h"
#include "game/sound/ClipLibrary.h"

int SoundManager::CurrentBgMusic() { return PlayerPrefs::GetInt(CurrentBgMusicKey, 0); }

void SoundManager::SetCurrentBgMusic(int index) { PlayerPrefs::SetInt(CurrentBgMusicKey, index); }

// With 4 tracks a stored 3 stays 3, while 4 or -1 gives 0. A trackCount of 0 also gives 0, so
// check for an empty list before indexing with the result.
int SoundManager::CurrentBgMusicIn(int trackCount) {
    const int stored = CurrentBgMusic();
    return stored >= 0 && stored < trackCount ? stored : 0;
}

SoundManager* SoundManager::Build(World& world, const ClipLibrary* clips) {
    GameObject* root = world.CreateGameObject("SoundManager");
    root->SetActive(false);  // fields are set before Awake, as a saved scene loads
    root->tag = Tag;
    AudioSource* music = root->AddComponent<AudioSource>();
    music->loop = true;
    music->playOnAwake = false;
    GameObject* fxObject = world.CreateGameObject("Effects", root);
    AudioSource* effects = fxObject->AddComponent<AudioSource>();
    effects->playOnAwake = false;
    SoundManager* manager = root->AddComponentWith<SoundManager>([&](SoundManager& m) {
        m.resource = effects;
        if (clips) m.TakeMissingClipsFrom(*clips);
    });
    // Activation comes last because Awake starts menuSound at once and picks BgSound; clips set
    // later would miss both.
    root->SetActive(true);
    return manager;
}

void SoundManager::Awake() {
    if (!Publish::OneInstanceOnlyPersistent(Instance, this)) return;
    _audioSource = GetComponent<AudioSource>();
    if (!resource && transform().childCount() > 0)
        resource = transform().GetChild(0)->gameObject().GetComponent<AudioSource>();
    // Must precede the next two steps, which read menuSound and allBgSounds.
    if (const ClipLibrary* clips = world().FindService<ClipLibrary>()) TakeMissingClipsFrom(*clips);
    PlayAudio(menuSound);
    if (!allBgSounds.empty()) BgSound = allBgSounds[static_cast<size_t>(CurrentBgMusicIn(static_cast<int>(allBgSounds.size())))];
}

void SoundManager::TakeMissingClipsFrom(const ClipLibrary& clips) {
    auto fill = [&clips](AudioClipRef& field, const char* name) {
        if (!field) field = clips.Get(name);
    };
    fill(menuSound, ClipLibrary::MenuMusic);
    fill(click, ClipLibrary::Click);
    fill(LevelComplete, ClipLibrary::LevelComplete);
    fill(levelFail, ClipLibrary::LevelFail);
    fill(bubblesound, ClipLibrary::Bubble);
    fill(reversesound, ClipLibrary::ReverseWarning);
    fill(horn, ClipLibrary::Horn);
    fill(explesion, ClipLibrary::Explosion);
    fill(cameraShutter, ClipLibrary::CameraShutter);
    // A list is taken whole or not at all: a scene that sets a single horn keeps just that one.
    if (hornClips.empty()) hornClips = clips.HornClips();
    if (allBgSounds.empty()) allBgSounds = clips.BgTracks();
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

void SoundManager::PlayOneShotSounds(AudioClipRef clip, float vol) {
    if (AudioSource* effects = resource.get()) effects->volume = vol;
    PlayOneShotSounds(std::move(clip));
}

void SoundManager::PlayCameraShutterSound() { PlayOneShotSounds(cameraShutter); }
void SoundManager::PlayLevelFailSound() { PlayOneShotSounds(levelFail); }
void SoundManager::PlayBubbleSound() { PlayOneShotSounds(bubblesound); }
void SoundManager::PlayHornSound() { PlayOneShotSounds(horn); }
void SoundManager::PlayExplesionSound() { PlayOneShotSounds(explesion); }

void SoundManager::playreverseSound() {
    PlayOneShotSounds(reversesound);
    StartCoroutine(resetSoundVolume());
}

void SoundManager::PlayHorn() {
    if (hornClips.empty()) return;  // nothing to cycle through
    // The index moves before playing, so from 0 with three clips the order is 1, 2, 0.
    if (++currentClip >= static_cast<int>(hornClips.size())) currentClip = 0;
    if (AudioSource* effects = resource.get()) effects->PlayOneShot(hornClips[static_cast<size_t>(currentClip)]);
}

Routine SoundManager::resetSoundVolume() {
    AudioSource* effects = resource.get();
    if (!effects) co_return;
    const double now = time().realtimeSinceStartup();
    // Warnings at 0 s and 3 s: the first remembers 0.8, say, and sets the end to 5; the second
    // sees 3 < 5, keeps 0.8 and moves the end to 8. The first routine wakes at 5 and leaves the
    // volume alone; the second restores 0.8 at about 8.
    if (now >= loweredUntil_) volumeBeforeLowering_ = effects->volume;  // not lowered by an earlier warning
    effects->volume = kLoweredVolume;
    loweredUntil_ = now + kLoweredSeconds;
    co_await WaitUtil::WaitForRealSeconds(kLoweredSeconds);
    // Fetched again because the source may have been destroyed during the wait.
    effects = resource.get();
    if (!effects) co_return;
    // A later warning keeps it down; a volume someone set meanwhile stays.
    if (time().realtimeSinceStartup() >= loweredUntil_ && effects->volume == kLoweredVolume)
        effects->volume = volumeBeforeLowering_;
}

void SoundManager::PlayClick() {
    if (SoundManager* sound = Instance.get()) sound->PlayOneShotSounds(sound->click);
}
