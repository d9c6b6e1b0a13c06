/*
 * Converts between float samples and 16-bit PCM WAV bytes, and moves those bytes to and from disk.
 * Encode and Decode work purely in memory; Read joins ReadBytes to Decode, and WriteAtomically
 * stores what Encode made. Problems are returned as text, with an empty string for success.
 * Encode's output depends only on its arguments, so equal clips give equal files.
 */
#include "game/sound/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace {

// Low byte first, as WAV requires on any machine; bits above 16 are dropped.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// The Get helpers and IsTag do not check bounds, so callers must know beforehand that the bytes
// are there.
uint32_t Get16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (static_cast<uint32_t>(b[at + 1]) << 8); }
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) { return Get16(b, at) | (Get16(b, at + 2) << 16); }
bool IsTag(const std::vector<uint8_t>& b, size_t at, const char* tag) { return std::memcmp(&b[at], tag, 4) == 0; }

WavReadResult Fail(const std::string& name, const std::string& problem) {
    WavReadResult r;
    r.error = name + ": " + problem;
    return r;
}

}  // namespace

namespace WavFile {

std::vector<uint8_t> Encode(const std::vector<float>& samples, int frequency, int channels) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const uint32_t ch = static_cast<uint32_t>(std::max(1, channels));
    const uint32_t rate = static_cast<uint32_t>(std::max(1, frequency));
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the data.
    // For 882 mono samples that is 36 + 1764 = 1800, in a file of 1808 bytes.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, ch);
    Put32(b, rate);
    // Bytes per second: 22050 Hz mono gives 44100. The next field is the bytes in one frame.
    Put32(b, rate * ch * 2);
    Put16(b, ch * 2);
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (float s : samples) {
        // clamp would pass NaN through, and rounding that to an integer has no defined result, so
        // non-finite samples become silence.
        const float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        Put16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
    }
    return b;
}

// Walks the chunks, skips unknown ones and returns at the first data chunk. The size in the RIFF
// header is not used; each chunk is checked against the bytes present.
WavReadResult Decode(const std::vector<uint8_t>& b, const std::string& name) {
    if (b.size() < 12 || !IsTag(b, 0, "RIFF") || !IsTag(b, 8, "WAVE")) return Fail(name, "not a RIFF WAVE file");
    bool haveFormat = false;
    WavReadResult r;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const uint32_t size = Get32(b, at + 4);
        const size_t body = at + 8;
        // The loop condition keeps body within the buffer, so this subtraction cannot wrap, while
        // adding size to body could where size_t is 32 bits.
        if (size > b.size() - body) {
            return Fail(name, "chunk \"" + std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4) +
                                  "\" is cut off (" + std::to_string(size) + " bytes declared, " +
                                  std::to_string(b.size() - body) + " present)");
        }
        if (IsTag(b, at, "fmt ")) {
            // The fields read below reach up to byte 15 of the chunk.
            if (size < 16) return Fail(name, "format chunk shorter than 16 bytes");
            const uint32_t format = Get16(b, body), channels = Get16(b, body + 2), bits = Get16(b, body + 14);
            if (format != 1 || bits != 16)
                return Fail(name, "format " + std::to_string(format) + " with " + std::to_string(bits) +
                                      " bits per sample; only 16-bit PCM is read");
            if (channels == 0) return Fail(name, "format chunk gives 0 channels");
            const uint32_t rate = Get32(b, body + 4);
            if (rate == 0 || rate > 384000) return Fail(name, "sample rate " + std::to_string(rate) + " is out of range");
            r.wav.channels = static_cast<int>(channels);
            r.wav.frequency = static_cast<int>(rate);
            haveFormat = true;
        } else if (IsTag(b, at, "data")) {
            // The channel count is needed to check for whole frames, so the format has to come
            // first.
            if (!haveFormat) return Fail(name, "data chunk before the format chunk");
            if (size % (2u * static_cast<uint32_t>(r.wav.channels)) != 0)
                return Fail(name, "data chunk of " + std::to_string(size) + " bytes is not whole sample frames");
            r.wav.samples.resize(size / 2);
            // The cast to int16_t restores the sign. Encode writes -32767 at the lowest; a -32768
            // from another file comes out just below -1.
            for (size_t i = 0; i < r.wav.samples.size(); ++i)
                r.wav.samples[i] = static_cast<float>(static_cast<int16_t>(Get16(b, body + 2 * i))) / 32767.0f;
            return r;
        }
        // A 5-byte chunk moves on by 8 + 5 + 1 = 14 bytes.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return Fail(name, haveFormat ? "no data chunk" : "no format chunk");
}

// *error is set only on failure and not cleared otherwise, so pass in an empty string. An empty
// file gives no bytes and no error.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path.string() + ": cannot be opened";
        return {};
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() && error) *error = path.string() + ": read failed";
    return bytes;
}

WavReadResult Read(const std::filesystem::path& path) {
    std::string error;
    std::vector<uint8_t> bytes = ReadBytes(path, &error);
    // ReadBytes already puts the path and ": " in front, and Fail adds them again, so the first
    // copy is cut off here. The 2 must match that separator.
    if (!error.empty()) return Fail(path.string(), error.substr(path.string().size() + 2));
    return Decode(bytes, path.string());
}

// The old file stays untouched until the new bytes are written and flushed to a temporary file
// beside it, which keeps the rename within one folder. On failure the temporary file is removed if
// possible.
std::string WriteAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return tmp.string() + ": cannot be created";
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that a failed write shows in the check below, before
        // the old file is replaced.
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(tmp, ignored);
            return tmp.string() + ": write failed (disk full?)";
        }
    }
    // The block above has closed the stream by now; Windows can refuse to rename a file that is
    // still open.
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        // A separate code for the clean-up, so that ec keeps the reason for the failed rename.
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        return path.string() + ": cannot replace (" + ec.message() + ")";
    }
    return {};
}

}  // namespace WavFile
