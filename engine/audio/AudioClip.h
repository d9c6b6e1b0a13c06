#pragma once
// A sound. The game makes its own clips (tones and noises generated at build
// or first start); samples are optional, for the front end to play.

#include <memory>
#include <string>
#include <vector>

struct AudioClip {
    std::string name;
    /// Seconds.
    float length = 0;
    /// Samples per second per channel.
    int frequency = 44100;
    int channels = 1;
    /// Interleaved PCM, -1..1; may be empty (length alone drives playback).
    std::vector<float> samples;

    /// A clip of `seconds` with no samples (tests, placeholders).
    static std::shared_ptr<AudioClip> Silent(std::string name, float seconds);
    /// A clip from samples; the length follows from their number.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int channels = 1,
                                                  int frequency = 44100);
};

using AudioClipRef = std::shared_ptr<AudioClip>;
