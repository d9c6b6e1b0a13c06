/*
 * Opens a stereo float device and, at each pump, has the mixer make just enough new frames to
 * refill its queue.
 */
#include "app/desktop/AudioBackend.h"

std::unique_ptr<AudioBackend> AudioBackend::Open(std::string& error) {
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = nullptr;  // queued from the main thread
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (dev == 0) {
        error = std::string("no sound device: ") + SDL_GetError();
        return nullptr;
    }
    // SDL opens a device paused, and it would stay silent without this.
    SDL_PauseAudioDevice(dev, 0);
    // The device may change only the frequency, so the mixer is built with the rate really
    // obtained.
    return std::unique_ptr<AudioBackend>(new AudioBackend(dev, have.freq > 0 ? have.freq : 48000));
}

AudioBackend::~AudioBackend() { SDL_CloseAudioDevice(device_); }

void AudioBackend::Pump(World& world) {
    const int frameBytes = static_cast<int>(2 * sizeof(float));
    const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_)) / frameBytes;
    // At 48000 Hz the target is 3360 frames; with 1000 still queued, 2360 more are mixed.
    const int target = rate_ * 7 / 100;
    if (queued >= target) return;
    const int frames = target - queued;
    buffer_.resize(static_cast<size_t>(frames) * 2);
    mixer_.Mix(world, buffer_.data(), frames);
    SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
}
