// The desktop game run for real under a virtual display: the picture it
// leaves must be a drawn level (sky above, ground below) or, with nothing
// asked for, the splash, and the command line must refuse or report what it
// cannot do instead of failing silently.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "tests/app/GameProcess.h"

namespace fs = std::filesystem;

namespace {

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && fs::exists(fs::path(dir) / program)) return true;
    return false;
}

struct Outcome {
    int status = -1;
    std::string output;
};

/// Runs `command` through the shell with its output captured; sanitizer leak checks are
/// off in the child, as the GL driver keeps memory until the process ends.
Outcome Shell(const fs::path& dir, const std::string& command) {
    const fs::path log = dir / "log.txt";
    // Nothing a test runs may open a browser.
    const std::string full = "SDL_AUDIODRIVER=dummy CRUDEHAUL_NO_URL_OPEN=1 ASAN_OPTIONS=detect_leaks=0 " + command +
                             " >'" + log.string() + "' 2>&1";
    Outcome r;
    const int raw = std::system(full.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(log);
    r.output.assign(std::istreambuf_iterator<char>(in), {});
    return r;
}

class DesktopScreenshot : public GameProcessTest {
protected:
    DesktopScreenshot() : GameProcessTest("crudehaul-desktop-") {}
    std::string Game(const std::string& args) const {
        return std::string("'") + kExe + "' --data-dir '" + (dir / "data").string() + "' " + args;
    }
};

struct Pixel {
    int r, g, b;
};

/// A screenshot as RGB pixels; empty (w = 0) when it could not be read.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    Pixel at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
        const unsigned char* p = rgb.data() + i;
        return Pixel{p[0], p[1], p[2]};
    }
};

Picture Load(const fs::path& png) {
    Picture pic;
    int channels = 0;
    unsigned char* data = stbi_load(png.string().c_str(), &pic.w, &pic.h, &channels, 3);
    if (!data) return {};
    pic.rgb.assign(data, data + static_cast<size_t>(pic.w) * static_cast<size_t>(pic.h) * 3);
    stbi_image_free(data);
    return pic;
}

/// Of the pixels on a grid of `step` (sampled: enough to judge, cheap under the sanitizers),
/// those in the band [x0, x1) × [y0, y1) (percent of width and height) and those of them `pred` accepts.
struct Share {
    int hits = 0, samples = 0;
};
template <class Pred>
Share CountIn(const Picture& pic, int x0, int x1, int y0, int y1, int step, Pred pred) {
    Share s;
    for (int y = 0; y < pic.h; y += step)
        for (int x = 0; x < pic.w; x += step)
            if (y >= pic.h * y0 / 100 && y < pic.h * y1 / 100 && x >= pic.w * x0 / 100 && x < pic.w * x1 / 100) {
                ++s.samples;
                s.hits += pred(pic.at(x, y));
            }
    return s;
}

/// The title's orange.
bool Orange(Pixel p) { return p.r > 200 && p.g > 120 && p.g < 190 && p.b < 90; }

bool SkyLike(Pixel p) { return p.b > p.r + 20 && p.b >= p.g && p.b > 110; }
/// The sky or a cloud drifting over it (bright, a little blue); where the clouds are depends on the clock.
bool SkyOrCloud(Pixel p) { return SkyLike(p) || (p.r > 165 && p.g > 170 && p.b > 180 && p.b >= p.r); }
/// Grass is well greener than blue, dirt and sand well redder; the sky's grey below the
/// horizon is neither, so a picture without terrain does not pass for one.
bool GroundLike(Pixel p) { return !SkyLike(p) && (p.g > p.b + 15 || p.r > p.b + 25); }

}  // namespace

/// Rows (fractions of the height) where sky and where ground must dominate a picture.
struct Bands {
    int skyFrom, skyTo, groundFrom, groundTo;  // percent of the height
};

/// Runs the game under a virtual display for 120 frames and judges its last picture.
/// `game` turns arguments into the command line of the game under test.
void ExpectSkyAndTerrain(const fs::path& dir, const std::function<std::string(const std::string&)>& game,
                         const std::string& args, Bands b) {
    const fs::path png = dir / "out.png";
    const Outcome r = Shell(dir, "xvfb-run -a -s '-screen 0 1280x720x24' " +
                                 game(args + " --frames 120 --screenshot '" + png.string() + "'"));
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_TRUE(fs::exists(png)) << r.output;

    const Picture pic = Load(png);
    ASSERT_NE(pic.w, 0) << stbi_failure_reason();
    ASSERT_EQ(pic.w, 1280);
    ASSERT_EQ(pic.h, 720);
    const int w = pic.w, h = pic.h;
    // Sampled on a grid: enough to judge, cheap under the sanitizers.
    int sky = 0, skySamples = 0, ground = 0, groundSamples = 0, lo = 255, hi = 0;
    for (int y = 0; y < h; y += 8)
        for (int x = 0; x < w; x += 8) {
            const Pixel p = pic.at(x, y);
            const int lum = (p.r * 3 + p.g * 6 + p.b) / 10;
            lo = std::min(lo, lum);
            hi = std::max(hi, lum);
            if (y >= h * b.skyFrom / 100 && y < h * b.skyTo / 100) {
                ++skySamples;
                sky += SkyOrCloud(p);
            }
            if (y >= h * b.groundFrom / 100 && y < h * b.groundTo / 100) {
                ++groundSamples;
                ground += GroundLike(p);
            }
        }
    EXPECT_GT(hi - lo, 60) << "the picture is (nearly) one colour";
    EXPECT_GT(sky, skySamples * 6 / 10) << sky << " of " << skySamples << " samples at the top are sky";
    EXPECT_GT(ground, groundSamples * 6 / 10) << ground << " of " << groundSamples << " samples below are ground";
}

TEST_F(DesktopScreenshot, FrontEndSceneAfter120FramesShowsSkyAndTerrain) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    // The front end's own scene: under its title, above the hills; above its button row.
    ExpectSkyAndTerrain(dir, [this](const std::string& a) { return Game(a); }, "--scene demo", {9, 15, 60, 85});
}

TEST_F(DesktopScreenshot, ObjectiveLevelAfter120FramesShowsSkyAndTerrain) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    // The autopilot closes the objective panel as soon as it is up (however slow the build),
    // then the chase camera behind the truck: sky over the far hills, terrain round the rig.
    ExpectSkyAndTerrain(dir, [this](const std::string& a) { return Game(a); }, "--mode challange --level 1 --autopilot",
                        {0, 5, 60, 95});
}

TEST_F(DesktopScreenshot, PlainStartShowsTheSplashWithItsTitle) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path png = dir / "out.png";
    const Outcome r = Shell(dir, "xvfb-run -a -s '-screen 0 1280x720x24' " +
                                 Game("--frames 60 --screenshot '" + png.string() + "'"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("\"scene\": \"splash\""), std::string::npos) << r.output;
    const Picture pic = Load(png);
    ASSERT_NE(pic.w, 0) << stbi_failure_reason();
    ASSERT_EQ(pic.w, 1280);
    ASSERT_EQ(pic.h, 720);
    // The title's orange letters in their band near the top, on the dark backdrop.
    const Share title = CountIn(pic, 25, 75, 14, 27, 4, Orange);
    const Share dark = CountIn(pic, 0, 100, 0, 100, 4, [](Pixel p) { return p.r < 45 && p.g < 45 && p.b < 50; });
    EXPECT_GT(title.hits, title.samples / 10) << title.hits << " of " << title.samples << " title samples are orange";
    EXPECT_LT(title.hits, title.samples * 7 / 10) << "the title band is one block of colour";
    EXPECT_GT(dark.hits, dark.samples / 2) << dark.hits << " of " << dark.samples << " samples are the dark backdrop";
}

TEST_F(DesktopScreenshot, MenuShowsItsTitleAndPlayButtonOnceThePrivacyDialogIsAccepted) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path png = dir / "out.png";
    const fs::path script = dir / "accept.txt";
    // Late enough for the first frame of a busy machine: a press before the dialog is up misses it.
    std::ofstream(script) << "1 press AcceptPolicyButton\n";
    const Outcome r = Shell(dir, "xvfb-run -a -s '-screen 0 1280x720x24' " +
                                     Game("--scene MenuScene --max-seconds 2.5 --input '" + script.string() +
                                          "' --screenshot '" + png.string() + "'"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("screen \"MainMenu\" opened"), std::string::npos) << r.output;
    const Picture pic = Load(png);
    ASSERT_NE(pic.w, 0) << stbi_failure_reason();
    ASSERT_EQ(pic.w, 1280);
    ASSERT_EQ(pic.h, 720);
    // The title in the top-left corner; the Play button in the middle, no dialog over it.
    const Share title = CountIn(pic, 3, 35, 6, 15, 4, Orange);
    const Share play = CountIn(pic, 38, 62, 36, 48, 4, [](Pixel p) { return p.g > 140 && p.r < 110 && p.b < 120; });
    EXPECT_GT(title.hits, title.samples / 10) << title.hits << " of " << title.samples << " title samples are orange";
    EXPECT_GT(play.hits, play.samples * 6 / 10)
        << play.hits << " of " << play.samples << " samples of the Play button are green";
}

TEST_F(DesktopScreenshot, ScreenshotIntoAMissingFolderIsRefusedAtOnce) {
    const fs::path png = dir / "no-such-folder" / "out.png";
    const Outcome r = Shell(dir, Game("--headless --frames 1 --screenshot '" + png.string() + "'"));
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("--screenshot"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("does not exist"), std::string::npos) << r.output;
}

TEST_F(DesktopScreenshot, WithoutADisplayItSaysSoOnceAndRunsHeadless) {
    // No X server to reach: SDL's video start fails as on a bare server; with no driver
    // named, SDL falls back to drawing off screen, which nobody would see either.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
    for (const std::string driver : {"SDL_VIDEODRIVER=x11 ", ""}) {
        SCOPED_TRACE(driver);
        const Outcome r = Shell(dir, noDisplay + driver + Game("--frames 3"));
        ASSERT_EQ(r.status, 0) << r.output;
        size_t lines = 0;
        for (size_t at = r.output.find("running headless instead"); at != std::string::npos;
             at = r.output.find("running headless instead", at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << r.output;
        EXPECT_NE(r.output.find("\"frames\": 3"), std::string::npos) << r.output;
    }

    // A picture was asked for and none can be taken: that is not a success.
    const Outcome r = Shell(dir, noDisplay + "SDL_VIDEODRIVER=x11 " + Game("--frames 3 --screenshot '" + (dir / "out.png").string() + "'"));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("no picture was written"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir / "out.png"));
}

TEST_F(DesktopScreenshot, ALevelAtEachQualityDrawsSkyTerrainAndTheRigBehindWhichTheCameraRides) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    for (const int quality : {0, 2, 5}) {
        SCOPED_TRACE("quality " + std::to_string(quality));
        const fs::path png = dir / ("q" + std::to_string(quality) + ".png");
        const Outcome r = Shell(dir, "xvfb-run -a -s '-screen 0 1280x720x24' " +
                                         Game("--mode challange --level 1 --autopilot --quality " +
                                              std::to_string(quality) + " --frames 120 --screenshot '" +
                                              png.string() + "'"));
        ASSERT_EQ(r.status, 0) << r.output;
        const Picture pic = Load(png);
        ASSERT_NE(pic.w, 0) << stbi_failure_reason();
        const Share sky = CountIn(pic, 0, 100, 0, 5, 8, SkyOrCloud);
        const Share ground = CountIn(pic, 0, 30, 70, 95, 8, GroundLike);
        // The truck and tanker stand in the middle, in front of the chase camera: neither sky nor land.
        const Share rig = CountIn(pic, 42, 58, 40, 80, 4, [](Pixel p) { return !SkyLike(p) && !GroundLike(p); });
        EXPECT_GT(sky.hits, sky.samples * 6 / 10) << sky.hits << " of " << sky.samples << " samples at the top are sky";
        EXPECT_GT(ground.hits, ground.samples * 6 / 10)
            << ground.hits << " of " << ground.samples << " samples low on the left are ground";
        EXPECT_GT(rig.hits, rig.samples / 4) << rig.hits << " of " << rig.samples << " samples in the middle are the rig";
    }
}

TEST_F(DesktopScreenshot, AQualityOutsideTheLevelsIsRefused) {
    const Outcome r = Shell(dir, Game("--headless --frames 1 --quality 9"));
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("--quality"), std::string::npos) << r.output;
}
