#pragma once
// WAV files of the game's generated sounds: 16-bit PCM, little-endian, as
// every player reads them. Reading accepts 16-bit PCM with any rate and
// channel count and refuses anything else with a reason.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct WavData {
    int frequency = 0;
    int channels = 0;
    /// Interleaved, -1..1.
    std::vector<float> samples;
};

struct WavReadResult {
    WavData wav;
    /// Names the file and the problem when reading failed; empty on success.
    std::string error;
    bool ok() const { return error.empty(); }
};

namespace WavFile {

/// The bytes of a complete file (RIFF header, "fmt " and "data" chunks); samples are clamped to -1..1.
std::vector<uint8_t> Encode(const std::vector<float>& samples, int frequency, int channels = 1);
/// Decodes file bytes; `name` is used in the error text.
WavReadResult Decode(const std::vector<uint8_t>& bytes, const std::string& name);
/// Reads and decodes `path`.
WavReadResult Read(const std::filesystem::path& path);
/// Writes `bytes` to `path` through a temporary file and a rename, so a reader
/// never sees half a file; returns the error text (naming the file) or empty.
std::string WriteAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
/// The whole file; empty with `error` set (naming the file) when it cannot be read.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path, std::string* error);

}  // namespace WavFile
