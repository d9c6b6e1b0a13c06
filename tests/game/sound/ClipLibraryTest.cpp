/*
 * Tests the generated sound clips from their samples in memory to the WAV files on disk and the
 * sound manager that plays them. The clips must be audible, the same on each generation, and
 * survive a round trip through 16-bit files. Opening a folder writes the files that are absent or
 * damaged, and failing to make the folder must leave the clips usable from memory. The sound
 * manager tests build it in a world, once with a library handed over and once with the world's
 * own. Read-only tests share one library, while those that open a folder use their own, because
 * opening changes what PathOf returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "game/menus/SoundManager.h"
#include "game/sound/ClipLibrary.h"
#include "game/sound/Synth.h"
#include "game/sound/WavFile.h"

namespace fs = std::filesystem;

namespace {

// One generation for the whole suite: the clips are immutable once made.
const ClipLibrary& Library() {
    // Built on the first call and kept until the process ends, so a test that does not ask for it
    // does not pay for the generation.
    static const ClipLibrary library;
    return library;
}

// A directory of its own for the running test, removed again at the end of its scope. It can only
// be made inside a test, since the name is taken from the current test's info.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name plus process id keeps tests running in parallel processes out of each other's
        // folders.
        path = fs::temp_directory_path() / ("crudehaul_sounds_" + std::string(info->name()) + "_" +
                                            std::to_string(::getpid()));
        // A killed process may have left a folder under the same name, and its files would spoil
        // the counts of written and kept clips.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() {
        // The overload with an error code reports failure without throwing; an exception leaving a
        // destructor would end the test program.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

}  // namespace

TEST(ClipLibraryTest, EveryClipIsRealSoundAndTheTracksHaveNames) {
    const ClipLibrary& lib = Library();
    std::set<std::string> names;
    for (const std::string& name : ClipLibrary::Names()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(name).second) << "names are unique";
        AudioClipRef c = lib.Get(name);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->frequency, synth::kRate);
        EXPECT_EQ(c->channels, 1);
        ASSERT_FALSE(c->samples.empty());
        // With one channel the sample count is also the frame count, so dividing by the rate gives
        // seconds.
        EXPECT_NEAR(c->length, static_cast<float>(c->samples.size()) / synth::kRate, 1e-6);
        double energy = 0;
        float peak = 0;
        for (float s : c->samples) {
            // Checked before the peak is updated: comparing with NaN is false, so std::max would
            // keep the old peak and hide the bad sample.
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
            energy += static_cast<double>(s) * s;
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.3f) << "audible, not a near-silent buffer";
        // The root mean square catches what the peak misses. A single sample of 1.0 in 22050
        // silent ones passes the peak test, but its value here is about 0.0067 and fails.
        EXPECT_GT(std::sqrt(energy / static_cast<double>(c->samples.size())), 0.01);
    }

    const auto tracks = lib.BgTracks();
    const auto titles = lib.BgTrackTitles();
    ASSERT_GE(tracks.size(), 3u);
    // Titles and tracks are matched by index, so the loop below relies on equal sizes.
    ASSERT_EQ(titles.size(), tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i) {
        EXPECT_FALSE(titles[i].empty());
        EXPECT_GE(tracks[i]->length, 20.0f) << titles[i];
        EXPECT_LE(tracks[i]->length, 40.0f) << titles[i];
    }
    EXPECT_GE(lib.HornClips().size(), 2u);
    // An unknown name gives a null clip, so callers can test the result.
    EXPECT_EQ(lib.Get("no_such_clip"), nullptr);
}

TEST(ClipLibraryTest, GenerationIsTheSameEveryRunAndTheWorldsLibraryFillsTheSoundManager) {
    // Declared before the world and therefore destroyed after it, so the preferences outlast the
    // objects living there.
    ScopedPrefStore prefs;
    World w;
    const ClipLibrary& again = w.Service<ClipLibrary>();
    // Samples are compared for exact equality between two separately generated libraries, so a
    // random seed or a clock value in the synthesis would fail here.
    for (const std::string& name : ClipLibrary::Names())
        EXPECT_EQ(again.Get(name)->samples, Library().Get(name)->samples) << name;

    SoundManager* m = SoundManager::Build(w);  // no clips handed over: the world's library fills them
    EXPECT_EQ(m->click, again.Get(ClipLibrary::Click));
    EXPECT_EQ(m->allBgSounds.size(), ClipLibrary::BackgroundTracks().size());
    // This test stores no music choice and expects track 0; the test that stores 1 expects the
    // second track.
    EXPECT_EQ(m->BgSound, again.BgTracks()[0]);
}

TEST(ClipLibraryTest, OpenWritesPlayableWavFilesAndRewritesOnlyMissingOrDamagedOnes) {
    TempFolder tmp;
    ClipLibrary lib;
    const ClipLibrary::FolderReport first = lib.Open(tmp.path);
    EXPECT_TRUE(first.errors.empty());
    EXPECT_EQ(first.written, static_cast<int>(ClipLibrary::Names().size()));
    for (const std::string& name : ClipLibrary::Names()) {
        SCOPED_TRACE(name);
        const fs::path path = tmp.path / "sounds" / (name + ".wav");
        ASSERT_EQ(lib.PathOf(name), path);
        const WavReadResult read = WavFile::Read(path);
        ASSERT_TRUE(read.ok()) << read.error;
        EXPECT_EQ(read.wav.frequency, synth::kRate);
        EXPECT_EQ(read.wav.channels, 1);
        const auto& want = lib.Get(name)->samples;
        ASSERT_EQ(read.wav.samples.size(), want.size());
        // Looks at samples 0, 97, 194 and so on. Writing as 16-bit integers rounds the value, so
        // the tolerance is one step, 1/32767 or about 0.00003, plus a little for float error.
        for (size_t i = 0; i < want.size(); i += 97) ASSERT_NEAR(read.wav.samples[i], want[i], 1.0 / 32767 + 1e-6);
    }

    const fs::path bubble = tmp.path / "sounds" / "bubble.wav";
    const fs::path horn = tmp.path / "sounds" / "horn.wav";
    // The header survives the cut but announces more data than is left, so checking that the file
    // exists would not be enough to find the damage.
    fs::resize_file(bubble, fs::file_size(bubble) / 2);  // cut off by a crash
    fs::remove(horn);
    const ClipLibrary::FolderReport second = ClipLibrary(lib).Open(tmp.path);
    // Two files were spoilt, so exactly two are written and the rest are counted as kept;
    // rewriting the whole folder would fail both counts.
    EXPECT_EQ(second.written, 2);
    EXPECT_EQ(second.kept, first.written - 2);
    EXPECT_TRUE(WavFile::Read(bubble).ok());
    EXPECT_TRUE(WavFile::Read(horn).ok());
}

TEST(ClipLibraryTest, AFolderThatCannotBeMadeLeavesTheClipsPlayingFromMemory) {
    TempFolder tmp;
    // A regular file takes the name the library needs for its directory. The temporary stream is
    // closed at the end of the statement, so the file is in place before Open runs.
    std::ofstream(tmp.path / "sounds") << "in the way";
    LogCapture log;
    ClipLibrary lib;
    const ClipLibrary::FolderReport r = lib.Open(tmp.path);
    // One error for the folder, not one for each clip that could not be written.
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find((tmp.path / "sounds").string()), std::string::npos) << r.errors[0];
    EXPECT_EQ(r.written, 0);
    EXPECT_TRUE(lib.Get(ClipLibrary::Click));
    // An empty path tells callers that there is no file to play from, while Get still returns the
    // clip.
    EXPECT_TRUE(lib.PathOf(ClipLibrary::Click).empty());
}

TEST(WavFileTest, DamagedFilesAreRefusedWithTheFileAndTheProblem) {
    const std::vector<uint8_t> good = WavFile::Encode({0.5f, -0.5f, 1.5f}, 22050);
    ASSERT_TRUE(WavFile::Decode(good, "x.wav").ok());
    EXPECT_FLOAT_EQ(WavFile::Decode(good, "x.wav").wav.samples[2], 1.0f) << "clamped on writing";

    // Works on a copy, so each case differs from the good file in one byte. In a standard WAV
    // header byte 20 begins the format code, where 1 is PCM and 3 is float, and byte 22 begins the
    // channel count.
    auto with = [&good](size_t at, uint8_t value) {
        std::vector<uint8_t> b = good;
        b[at] = value;
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* problem;
    };
    // Dropping the last 2 bytes removes one 16-bit sample while the header still claims it.
    // Keeping 36 bytes stops right after the format chunk, before the data chunk begins.
    const std::vector<Case> cases = {
        {"empty", {}, "not a RIFF WAVE file"},
        {"cut in the data", std::vector<uint8_t>(good.begin(), good.end() - 2), "is cut off"},
        {"float format", with(20, 3), "only 16-bit PCM"},
        {"no channels", with(22, 0), "0 channels"},
        {"no data", std::vector<uint8_t>(good.begin(), good.begin() + 36), "no data chunk"},
    };
    for (const Case& c : cases) {
        // Decode works on bytes alone; the name is used for the message and no such file has to
        // exist.
        const WavReadResult r = WavFile::Decode(c.bytes, "sounds/click.wav");
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_EQ(r.error.rfind("sounds/click.wav: ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.problem), std::string::npos) << c.what << ": " << r.error;
    }
    EXPECT_NE(WavFile::Read("/nonexistent/crudehaul.wav").error.find("cannot be opened"), std::string::npos);
}

TEST(ClipLibraryTest, SoundManagerTakesTheClipsItsSceneLeftEmpty) {
    ScopedPrefStore prefs;
    // Stored before Build, which picks the background track from it.
    PlayerPrefs::SetInt("CurrentBgMusic", 1);
    World w;
    SoundManager* m = SoundManager::Build(w, &Library());
    ASSERT_EQ(SoundManager::Instance.get(), m);
    EXPECT_EQ(m->gameObject().tag, "SoundManager");
    for (const AudioClipRef* clip : {&m->menuSound, &m->click, &m->LevelComplete, &m->levelFail, &m->bubblesound,
                                     &m->reversesound, &m->horn, &m->explesion, &m->cameraShutter})
        EXPECT_TRUE(*clip && !(*clip)->samples.empty());
    EXPECT_EQ(m->allBgSounds, Library().BgTracks());
    EXPECT_EQ(m->hornClips, Library().HornClips());
    EXPECT_EQ(m->BgSound, Library().BgTracks()[1]);
    ASSERT_TRUE(m->_audioSource && m->resource);
    // Music and effects need separate sources, so that starting an effect does not replace the
    // clip being played as music.
    EXPECT_NE(m->_audioSource.get(), m->resource.get());
    EXPECT_EQ(m->resource->gameObject().transform().parent(), &m->transform()) << "effects on the first child";
    EXPECT_EQ(m->_audioSource->clip, m->menuSound);
    EXPECT_TRUE(m->_audioSource->clipPlaying());
}
