#pragma once
// AudioBackend: the SDL audio device the mixer plays through. Samples are
// queued from the main thread once per frame, a few frames ahead, so no
// world state is touched from SDL's audio thread.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "app/desktop/AudioMixer.h"

class AudioBackend {
public:
    /// Opens the default device (SDL's audio subsystem must be started); null and `error` on failure.
    static std::unique_ptr<AudioBackend> Open(std::string& error);
    ~AudioBackend();
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    /// Tops the device's queue up to about 70 ms of sound from `world`.
    void Pump(World& world);
    AudioMixer& mixer() { return mixer_; }

private:
    AudioBackend(SDL_AudioDeviceID device, int rate) : device_(device), rate_(rate), mixer_(rate) {}
    SDL_AudioDeviceID device_;
    int rate_;
    AudioMixer mixer_;
    std::vector<float> buffer_;
};
