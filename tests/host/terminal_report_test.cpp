// The desktop host's terminal: missing-file lines and the sound library's
// chatter are counted or kept for the log; everything else is shown.
#include <gtest/gtest.h>

#include <string>

#include "host/desktop/terminal_report.h"

namespace {

using fb::desktop::TerminalReport;

// The table covers both answers of show(): chatter and plain missing files give false, while an
// unreadable picture, an undecodable sound, a lost sound device and written files give true.
TEST(TerminalReport, StandInLinesAreCountedNotShown) {
    TerminalReport report;
    const struct {
        const char* text;
        bool shown;
    } lines[] = {
        {"TextureCache: title_10.png not found, using a stand-in", false},
        {"TextureCache: title_10.png not found, using a stand-in", false},  // the same picture again
        {"TextureCache: T1.png not found, using a stand-in", false},
        {"SkeletonNode: Character_9_Front.json not found, using a stand-in skeleton", false},
        {"SkeletonNode: Character_9_Front.json is a stand-in without animations; setAnimation 'idle' ignored", false},
        {"audio: crane.mp3 not found; it plays nothing", false},
        {"ParticleSystem: smoke.plist not found, the system stays empty", false},
        {"Label: font 'Miss Amanda ItalExp' not found, using DejaVuSans.ttf", false},
        {"audio: library: ALSA lib confmisc.c:767:(parse_card) cannot find card '0'", false},
        {"host: home screen: showing", false},
        {"host: full-screen ad: none on the desktop", false},
        {"host: review prompt: none on the desktop", false},
        {"host: multi-touch on", false},
        {"host: share: Image_Save.png saved to /tmp/w/Image_Save.png", true},
        {"host: 40.0 s of game time in 41.2 s", false},
        {"TextureCache: broken.png is not a readable PNG, using a stand-in", true},
        {"audio: no sound device (ALSA: Couldn't open audio device); the game runs silent", true},
        {"host: screenshot written to /tmp/w/desktop-1.png", true},
        {"audio: pump.mp3 cannot be decoded (unknown format); it plays nothing", true},
    };
    // show() also does the counting, so this loop must run before the counters below are read.
    for (const auto& line : lines) EXPECT_EQ(report.show(line.text), line.shown) << line.text;
    report.standInSound("music.mp3");
    report.standInSound("music.mp3");
    report.standInSound("Other button.mp3");
    // Distinct names count: title_10.png (twice in the table), T1.png and the skeleton's json,
    // whose second line adds nothing. The unreadable broken.png is shown instead and stays out of
    // the three.
    EXPECT_EQ(report.standInPictures(), 3u);
    EXPECT_EQ(report.standInSounds(), 2u);
    // Only crane.mp3 counts here; pump.mp3 exists but cannot be decoded.
    EXPECT_EQ(report.missingSounds(), 1u);
    // The two other files are the plist and the font. 41.25 is exact in binary, and the expected
    // 41.2 is that tie rounded to even.
    EXPECT_EQ(report.summary(40, 41.25),
              "40.0 s played (41.2 s on the clock); stand-ins used: 3 pictures, 2 sounds; 1 sounds missing; "
              "2 other files missing");
}

TEST(TerminalReport, QuietRunSummaryHasOnlyTheCounts) {
    TerminalReport report;
    EXPECT_EQ(report.summary(0, 0.5), "0.0 s played (0.5 s on the clock); stand-ins used: 0 pictures, 0 sounds");
}

}  // namespace
