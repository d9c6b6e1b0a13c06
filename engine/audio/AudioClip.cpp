/*
 * Makes shared clips from a bare length or from samples, replacing unusable lengths, channel
 * counts and frequencies with defaults.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->length = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
    return c;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int frequency) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->channels = channels > 0 ? channels : 1;
    c->frequency = frequency > 0 ? frequency : 44100;
    // Samples are interleaved, so 88200 of them in 2 channels at 44100 last 1 s. Must be read
    // before the move below empties the vector.
    c->length = static_cast<float>(samples.size()) / static_cast<float>(c->channels) / static_cast<float>(c->frequency);
    c->samples = std::move(samples);
    return c;
}
