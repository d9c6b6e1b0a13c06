#pragma once
// A sound manager with short silent clips, built as the scene carries it, on
// a fresh preference store. Silent clips keep the tests quick; the generated
// ones are tested with the clip library.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "game/menus/SoundManager.h"

namespace sound_test {

class SoundScene : public ::testing::Test {
protected:
    static constexpr int kTracks = 3;

    /// The manager's object; `storedTrack` is written first when given.
    SoundManager* MakeManager() {
        GameObject* root = w.CreateGameObject("SoundManager");
        root->SetActive(false);
        root->tag = SoundManager::Tag;
        music = root->AddComponent<AudioSource>();
        music->loop = true;
        music->playOnAwake = false;
        effects = w.CreateGameObject("Effects", root)->AddComponent<AudioSource>();
        effects->playOnAwake = false;
        SoundManager* m = root->AddComponentWith<SoundManager>([this](SoundManager& s) {
            s.resource = effects;
            s.menuSound = AudioClip::Silent("menu", 20);
            s.click = AudioClip::Silent("click", 0.05f);
            s.reversesound = AudioClip::Silent("reverse", 0.05f);
            s.bubblesound = AudioClip::Silent("bubble", 0.3f);
            s.horn = AudioClip::Silent("horn", 0.8f);
            for (int i = 0; i < 3; ++i) s.hornClips.push_back(AudioClip::Silent("horn_" + std::to_string(i), 0.6f));
            for (int i = 0; i < kTracks; ++i)
                s.allBgSounds.push_back(AudioClip::Silent("track_" + std::to_string(i), 30));
        });
        root->SetActive(true);
        return m;
    }

    ScopedPrefStore prefs;
    World w;
    AudioSource* music = nullptr;
    AudioSource* effects = nullptr;
};

}  // namespace sound_test
