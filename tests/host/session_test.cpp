// A session driven through the harness: launching through the library's
// entry points, the host clock and where script events land, background, the
// host callbacks, the platform options.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/clock.h"
#include "engine/base/random.h"
#include "engine/platform/files.h"
#include "engine/platform/jni/jni_bridge.h"
#include "engine/platform/notifications.h"
#include "game/app/entry.h"
#include "game/bridge/host_bridge.h"
#include "host/headless/script_reader.h"
#include "tests/harness/harness.h"
#include "tests/host/host_fixtures.h"

namespace {

namespace fs = std::filesystem;
using eng::TouchPhase;
using fb_test::Harness;
using host_test::ButtonProbe;
using host_test::ButtonProbeApplication;
using host_test::makeButtonProbeApplication;
using host_test::NextProbe;
using host_test::ProbeApplication;
using host_test::TouchProbe;

// A point on ButtonProbe's button: a tap here plays its effect. The scripts below write the same
// point as 512 384.
constexpr float kCentreX = 512, kCentreY = 384;

// A temporary folder that goes away with the test.
struct TempDir {
    // mkdtemp overwrites the six X in place, so it needs a writable buffer. It returns a pointer
    // into that same buffer, and path takes its own copy before pattern goes out of scope.
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "fb-host-test-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // With an error code given, a failed removal is not thrown, which matters because this
        // runs in a destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

// Uses the same reader as the headless host, so the tests can write events as script text. ASSERT
// cannot leave a function that returns a value, hence EXPECT; a script that fails to parse yields
// an empty list and the test goes on with no events.
std::vector<fb::ScriptEvent> script(const std::string& text) {
    auto parsed = fb::headless::parseScriptText(text);
    EXPECT_TRUE(parsed.ok) << parsed.error;
    return parsed.events;
}

// "a, b, c": the registered scene names, as the session lists them.
std::string knownScenes() {
    // The registry is shared within the process, and tests here add probe scenes to it. The
    // expected text is therefore built from its present content instead of being written out.
    fb::registerScenes();
    std::string text;
    for (const std::string& name : eng::SceneRegistry::shared().names()) text += (text.empty() ? "" : ", ") + name;
    return text;
}

TEST(HostSession, ProbeGameLaunchesAndItsButtonLeadsOn) {
    Harness h;
    ASSERT_TRUE(h.startGame(makeButtonProbeApplication));
    EXPECT_EQ(h.sceneName(), "ButtonProbe");
    ASSERT_NE(h.layer<ButtonProbe>(), nullptr);
    // layer gives null when the running scene has no layer of the asked type, so this shows that
    // the second scene is not there yet.
    EXPECT_EQ(h.layer<NextProbe>(), nullptr);

    // Everything of the launch is at frame 0.
    auto music = h.eventsOf("music");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].frame, 0u);
    EXPECT_EQ(music[0].fields["file"], "music.mp3");
    EXPECT_EQ(music[0].fields["loop"], true);
    EXPECT_EQ(h.sceneNames(), std::vector<std::string>{"ButtonProbe"});
    EXPECT_EQ(h.firstOf("scene")->frame, 0u);
    ASSERT_EQ(h.audio().callsOf("music").size(), 1u);

    // The tap at 0.5 s goes down in tick 30 and up one frame later. The button answers to the up,
    // which is why the effect belongs to frame 31.
    h.play(script("0.5 tap 512 384\n"));
    auto effects = h.eventsOf("effect");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].frame, 31u) << "the tap's up is delivered in frame 31";
    EXPECT_EQ(effects[0].fields["file"], "Other button.mp3");
    EXPECT_EQ(effects[0].fields["id"], 1);
    auto recorded = h.audio().callsOf("effect");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_DOUBLE_EQ(recorded[0].time, 31.0 / 60) << "the recording back end runs on the host clock";

    ASSERT_TRUE(h.stepUntil([&] { return h.sceneName() == "NextProbe"; }, 2));
    auto scenes = h.eventsOf("scene");
    ASSERT_EQ(scenes.size(), 2u);
    // One second after the press, give or take whether the press counts as
    // the start or the end of its frame.
    EXPECT_GE(scenes[1].frame, effects[0].frame + 59);
    // With the press in frame 31, the new scene may appear in frame 90 or 91.
    EXPECT_LE(scenes[1].frame, effects[0].frame + 60);
}

TEST(HostSession, ScriptEventsArriveInTheFrameOfTheirTick) {
    Harness h;
    ASSERT_TRUE(h.enterScene(TouchProbe::scene));
    auto* probe = h.layer<TouchProbe>();
    ASSERT_NE(probe, nullptr);
    // The harness is still at frame 0 here, so a script time is also the time since launch: 0.75 s
    // becomes frame 45.
    h.play(
        script("0    tap 5 6\n"  // at launch: delivered from the first frame
               "0.5  down 3 10 20\n"
               "0.5  back\n"
               "0.75 move 3 11 21\n"
               "1    up 3 12 22\n"
               "1    screenshot a.png\n"
               "2    drag 0 0 60 30 0.05\n"));

    struct Expected {
        TouchPhase phase;
        uint64_t frame;
        float x, y;
        int id;
    };
    // A tap or drag in the script shows up as its parts. The last drag lasts 0.05 s, which is 3
    // ticks: down in 120, moves of 20,10 each in 121 to 123, and the up in 123 together with the
    // last move.
    const Expected expected[] = {
        {TouchPhase::Began, 1, 5, 6, 0},     {TouchPhase::Ended, 2, 5, 6, 0},     {TouchPhase::Began, 30, 10, 20, 3},
        {TouchPhase::Moved, 45, 11, 21, 3},  {TouchPhase::Ended, 60, 12, 22, 3},  {TouchPhase::Began, 120, 0, 0, 0},
        {TouchPhase::Moved, 121, 20, 10, 0}, {TouchPhase::Moved, 122, 40, 20, 0}, {TouchPhase::Moved, 123, 60, 30, 0},
        {TouchPhase::Ended, 123, 60, 30, 0},
    };
    // This has to stop the test on a mismatch, because the loop indexes both lists by the length
    // of the expected one.
    ASSERT_EQ(probe->seen.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& s = probe->seen[i];
        const auto& e = expected[i];
        EXPECT_EQ(s.phase, e.phase) << i;
        EXPECT_EQ(s.frame, e.frame) << i;
        EXPECT_NEAR(s.at.x, e.x, 1e-4) << i;
        EXPECT_NEAR(s.at.y, e.y, 1e-4) << i;
        EXPECT_EQ(s.id, e.id) << i;
    }
    // The back shares frame 30 with finger 3 going down; both are delivered there.
    EXPECT_EQ(probe->backs, std::vector<uint64_t>{30});
    // No capture hook is set in this test, and the request is still recorded as an event.
    auto shots = h.eventsOf("screenshot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].frame, 60u);
    EXPECT_EQ(h.frame(), 123u) << "play() stops at the last event";
}

TEST(HostSession, HarnessInputIsDeliveredBeforeTheCallReturns) {
    Harness h;
    ASSERT_TRUE(h.enterScene(TouchProbe::scene));
    auto* probe = h.layer<TouchProbe>();
    // A tap uses two frames, one for the down and one for the up.
    h.tap(100, 200);
    EXPECT_EQ(h.frame(), 2u);
    // 0.1 s is 6 moves: down in frame 3, moves in 4 to 9, and the up in 9 with the last move. That
    // makes seven frames, from 2 to 9.
    h.drag(0, 0, 100, 0, 0.1);
    EXPECT_EQ(h.frame(), 9u);
    h.down(1, 7, 8);
    // Three frames without input move the clock to 13, so the following move, up and back take 14,
    // 15 and 16, one frame each.
    h.step(3);
    h.move(1, 9, 10);
    h.up(1, 9, 10);
    h.back();
    EXPECT_EQ(h.frame(), 16u);

    std::vector<std::pair<TouchPhase, uint64_t>> got;
    for (const auto& s : probe->seen) got.emplace_back(s.phase, s.frame);
    std::vector<std::pair<TouchPhase, uint64_t>> want = {
        {TouchPhase::Began, 1}, {TouchPhase::Ended, 2}, {TouchPhase::Began, 3}};
    for (uint64_t f = 4; f <= 9; ++f) want.emplace_back(TouchPhase::Moved, f);
    want.insert(want.end(),
                {{TouchPhase::Ended, 9}, {TouchPhase::Began, 10}, {TouchPhase::Moved, 14}, {TouchPhase::Ended, 15}});
    EXPECT_EQ(got, want);
    EXPECT_EQ(probe->backs, std::vector<uint64_t>{16});
}

TEST(HostSession, BackgroundStopsTheGameButNotTheHostClock) {
    // Declared before the harness and so destroyed after it: the application writes its calls in
    // here for as long as the harness keeps it.
    std::vector<std::string> calls;
    Harness h;
    ASSERT_TRUE(h.startGame([&] { return std::make_unique<ProbeApplication>(calls); }));
    // Each request comes twice, the second time when it no longer applies. The tap falls between,
    // at 1.5 s, while the game is in the background.
    h.play(
        script("1    background\n"
               "1.5  background\n"
               "1.5  tap 10 10\n"
               "2    foreground\n"
               "2.5  foreground\n"));
    // The script ends at 2.5 s, frame 150; half a second more makes 180. Taking off the 60 frames
    // spent in the background leaves the director with 120.
    h.stepSeconds(0.5);
    EXPECT_EQ(h.frame(), 180u);
    // Frames 60 to 119 were not stepped.
    EXPECT_EQ(eng::Director::shared().frameCount(), 120u);
    // Both calls carry 59, the last frame stepped before the background tick, since the director's
    // count stood still in between. The repeated requests do not reach the application; they end
    // as log lines.
    EXPECT_EQ(calls, (std::vector<std::string>{"launch@0", "background@59", "foreground@59"}));
    EXPECT_TRUE(h.layer<TouchProbe>()->seen.empty()) << "touches in the background are dropped";

    auto lines = h.eventsOf("log");
    // The tap gives two of these lines, because its down in frame 90 and its up in frame 91 are
    // dropped one by one.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].frame, 90u);
    EXPECT_EQ(lines[0].fields["text"], "host: background ignored, the game is already in the background");
    EXPECT_EQ(lines[1].fields["text"], "host: down of finger 0 ignored in the background");
    EXPECT_EQ(lines[2].frame, 91u);
    EXPECT_EQ(lines[2].fields["text"], "host: up of finger 0 ignored in the background");
    EXPECT_EQ(lines[3].frame, 150u);
    EXPECT_EQ(lines[3].fields["text"], "host: foreground ignored, the game is not in the background");
}

TEST(HostSession, LaunchGoesThroughTheLibraryEntryPoints) {
    std::vector<std::string> calls;
    Harness h;
    ASSERT_TRUE(h.startGame([&] { return std::make_unique<ProbeApplication>(calls); }));
    ASSERT_NE(h.session().application(), nullptr);
    EXPECT_EQ(h.session().application(), fb::runningApplication()) << "the renderer start-up made it";
    EXPECT_NE(dynamic_cast<ProbeApplication*>(h.session().application()), nullptr);
    EXPECT_EQ(eng::JniBridge::javaVM(), nullptr) << "the load hook was given no Java VM";
    EXPECT_TRUE(eng::Director::shared().hasView());
    EXPECT_EQ(eng::Director::shared().getFrameSize().width, fb::Session::kSurfaceWidth);
    EXPECT_EQ(eng::Director::shared().getFrameSize().height, fb::Session::kSurfaceHeight);

    // A new surface: the same game goes on, told that it is back.
    int toldBack = 0;
    // The address of toldBack serves as the observer's key. The observer refers to a local
    // variable, so it is taken out again below before that variable goes away.
    eng::NotificationCenter::shared().addObserver(&toldBack, fb::kComeToForegroundNotification, [&] { ++toldBack; });
    h.step(5);
    eng::Application* before = h.session().application();
    // Replacing the surface must not start the game anew: the application object stays the same,
    // launch is not called a second time and no further scene is entered. The one notification is
    // what the game hears of it.
    h.session().recreateSurface();
    h.step();
    eng::NotificationCenter::shared().removeAllObservers(&toldBack);
    EXPECT_EQ(toldBack, 1);
    EXPECT_EQ(h.session().application(), before);
    EXPECT_EQ(calls, std::vector<std::string>{"launch@0"});
    EXPECT_EQ(h.sceneNames(), std::vector<std::string>{"TouchProbe"});

    // The harness is still alive at this point; closing the session is enough to end the
    // application.
    h.session().close();
    EXPECT_EQ(fb::runningApplication(), nullptr) << "closing ends the run";
}

TEST(HostSession, GameTimersWaitWhileInTheBackground) {
    Harness h;
    ASSERT_TRUE(h.startGame(makeButtonProbeApplication));
    h.play(script("0.5 tap 512 384\n"));
    // Kept as a number because the later limits count from it: the press is in frame 31, as in the
    // launch test.
    uint64_t pressed = h.eventsOf("effect").at(0).frame;
    h.background();
    h.stepSeconds(2);
    EXPECT_EQ(h.sceneName(), "ButtonProbe");
    h.foreground();
    ASSERT_TRUE(h.stepUntil([&] { return h.sceneName() == "NextProbe"; }, 2));
    // The delay of about one second does not run on during these 121 frames, so the scene changes
    // in frame 211 or 212 instead of 90 or 91.
    uint64_t paused = 1 + 120;  // the background tick and two seconds, not stepped
    EXPECT_GE(h.eventsOf("scene").at(1).frame, pressed + 59 + paused);
    EXPECT_LE(h.eventsOf("scene").at(1).frame, pressed + 60 + paused);
}

TEST(HostSession, RandomValuesComeFirstThenTheSeed) {
    fb::SessionOptions options;
    options.seed = 77;
    // These values are handed out in order before the seeded generator is used. They include 0 and
    // the largest 32-bit number, so neither may be taken as a sign that the list has ended.
    options.randomValues = {5, 4294967295u, 0};
    Harness h(options);
    ASSERT_TRUE(h.enterScene(TouchProbe::scene));
    eng::Random& r = eng::Random::shared();
    EXPECT_EQ(r.next(), 5u);
    EXPECT_EQ(r.next(), 4294967295u);
    EXPECT_EQ(r.next(), 0u);
    // A separate generator with the same seed gives the expected sequence from its first number. A
    // match means that the fixed values used up none of the seeded ones.
    eng::Random reference;
    reference.seed(77);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.next(), reference.next()) << i;
}

TEST(HostSession, SameSeedSameDrawsAcrossSessions) {
    std::vector<uint32_t> first, second;
    // The harness lives inside the loop body, so the first session has ended before the second
    // starts; two cannot run at once. Both use the default seed.
    for (auto* out : {&first, &second}) {
        Harness h;
        ASSERT_TRUE(h.enterScene(TouchProbe::scene));
        for (int i = 0; i < 4; ++i) out->push_back(eng::Random::shared().next());
    }
    EXPECT_EQ(first, second);
}

TEST(HostSession, DateReachesTheWallClock) {
    fb::SessionOptions options;
    options.date = fb::Date{2031, 2, 28};
    {
        Harness h(options);
        ASSERT_TRUE(h.startGame());
        std::tm day = eng::WallClock::shared().localCalendar();
        // A std::tm counts years from 1900 and months from 0, hence the additions.
        EXPECT_EQ(day.tm_year + 1900, 2031);
        EXPECT_EQ(day.tm_mon + 1, 2);
        EXPECT_EQ(day.tm_mday, 28);
    }
    // The chosen date belongs to the session and must be gone from the shared clock once the
    // harness is.
    EXPECT_NE(eng::WallClock::shared().localCalendar().tm_year + 1900, 2031) << "the next run sees the real clock";

    // 2031 is not a leap year. The options take the date as it is, and starting the game is what
    // refuses it.
    options.date = fb::Date{2031, 2, 29};
    Harness bad(options);
    auto started = bad.startGame();
    EXPECT_FALSE(started);
    EXPECT_NE(std::string(started.message()).find("no such date"), std::string::npos) << started.message();
}

TEST(HostSession, WritableFolderKeepsSettingsBetweenRuns) {
    // Declared first so that the folder outlives both harnesses and is removed last.
    TempDir folder;
    fb::SessionOptions options;
    options.writableDir = folder.path;
    for (int run = 1; run <= 2; ++run) {
        Harness h(options);
        ASSERT_TRUE(h.startGame(makeButtonProbeApplication));
        auto settings = h.eventsOf("setting");
        ASSERT_EQ(settings.size(), 1u);
        EXPECT_EQ(settings[0].fields["key"], ButtonProbeApplication::kLaunchCountKey);
        EXPECT_EQ(settings[0].fields["kind"], "int");
        // The launch count equals the run number only if the second run reads what the first one
        // stored: 1, then 2. A lost file would give 1 again.
        EXPECT_EQ(settings[0].fields["value"], run);
        EXPECT_EQ(h.eventsOf("flush").size(), 1u);
        EXPECT_EQ(h.settings().getInt(ButtonProbeApplication::kLaunchCountKey), run);
        // The harness reports the folder with a slash at its end although the option had none;
        // other tests rely on that when they append a file name.
        EXPECT_EQ(fs::path(h.writableDir()), fs::path(folder.path + "/"));
    }
    // The harnesses are gone by now, and a folder passed in by the caller must still be there with
    // the settings file in it.
    EXPECT_TRUE(fs::exists(fs::path(folder.path) / eng::UserDefaults::kFileName));
}

TEST(HostSession, EachHarnessStartsWithItsOwnEmptyFolder) {
    std::string used;
    {
        Harness h;
        ASSERT_TRUE(h.startGame(makeButtonProbeApplication));
        // Copied out because the path is needed after the harness has gone, to see that its own
        // folder went with it.
        used = h.writableDir();
        EXPECT_EQ(h.settings().getInt(ButtonProbeApplication::kLaunchCountKey), 1);
        EXPECT_TRUE(fs::exists(used));
    }
    EXPECT_FALSE(fs::exists(used));
}

TEST(HostSession, StartSceneReplacesTheGamesFirstScene) {
    // The start scene is looked up by name in the registry, so the probe scenes have to be in it
    // before the launch.
    host_test::registerProbeScenes();
    fb::SessionOptions options;
    options.startScene = "NextProbe";
    Harness h(options);
    ASSERT_TRUE(h.startGame(makeButtonProbeApplication));
    // A single scene event: the application's own first scene is not entered and then replaced, it
    // never appears.
    EXPECT_EQ(h.sceneNames(), std::vector<std::string>{"NextProbe"});
    EXPECT_NE(h.layer<NextProbe>(), nullptr);
    EXPECT_EQ(h.eventsOf("music").size(), 1u) << "the application still launched as usual";
}

TEST(HostSession, StartSceneWithAnApplicationThatDoesNotAsk) {
    host_test::registerProbeScenes();
    std::vector<std::string> calls;
    fb::SessionOptions options;
    options.startScene = "NextProbe";
    Harness h(options);
    // With false the application runs its own first scene without asking the host which one to
    // use, so the wanted scene can only follow it.
    ASSERT_TRUE(h.startGame([&] { return std::make_unique<ProbeApplication>(calls, false); }));
    // The replacement takes effect in the next frame, so one step is needed before both scenes are
    // on record.
    h.step();
    EXPECT_EQ(h.sceneNames(), (std::vector<std::string>{"TouchProbe", "NextProbe"}));
    EXPECT_EQ(h.eventsOf("scene").at(1).frame, 1u);
    EXPECT_EQ(h.logLines().at(0), "host: the application chose its own first scene; NextProbe replaces it");
}

TEST(HostSession, UnknownSceneNamesListTheKnownOnes) {
    fb::SessionOptions options;
    options.startScene = "Nowhere";
    {
        Harness h(options);
        auto started = h.startGame();
        ASSERT_FALSE(started);
        EXPECT_EQ(std::string(started.message()), "no scene named 'Nowhere'; known scenes: " + knownScenes());
        // The name is checked before the application starts, so a wrong one leaves no events
        // behind.
        EXPECT_TRUE(h.events().empty()) << "nothing ran";
    }
    // Entering a scene directly has to give the same message as the start option does.
    Harness h;
    auto entered = h.enterScene("Elsewhere");
    ASSERT_FALSE(entered);
    EXPECT_EQ(std::string(entered.message()), "no scene named 'Elsewhere'; known scenes: " + knownScenes());
}

TEST(HostSession, EnterSceneByNameWithoutTheApplication) {
    host_test::registerProbeScenes();
    Harness h;
    ASSERT_TRUE(h.enterScene("ButtonProbe"));
    auto* probe = h.layer<ButtonProbe>();
    ASSERT_NE(probe, nullptr);
    // The music belongs to the application's launch, which is skipped when a scene is entered
    // directly.
    EXPECT_TRUE(h.eventsOf("music").empty());
    EXPECT_EQ(h.sceneNames(), std::vector<std::string>{"ButtonProbe"});
    h.tap(kCentreX, kCentreY);
    EXPECT_EQ(h.eventsOf("effect").size(), 1u);
    // The button's own rectangle decides: just outside it nothing plays.
    eng::Rect box = probe->button()->getBoundingBox();
    // One unit to the right of the button's edge at the same height; the count of effects has to
    // stay at 1.
    h.tap(box.origin.x + box.size.width + 1, kCentreY);
    EXPECT_EQ(h.eventsOf("effect").size(), 1u);
}

TEST(HostSession, HostCallbacksReachTheGameOrTheLog) {
    Harness h;
    ASSERT_TRUE(h.enterScene(TouchProbe::scene));
    // By default they reach the game's bridge.
    isSharing = true;
    h.banner("  -3x");
    h.shareDone();
    // A run starts with 100 here, as a later test shows, so -2 can only have come from the banner
    // text.
    EXPECT_EQ(ScalePixels.load(), -2.0f);
    EXPECT_TRUE(IsScaleWithAnimation.load());
    EXPECT_FALSE(isSharing.load());
    EXPECT_TRUE(h.logLines().empty());

    std::vector<std::string> heard;
    // Setting a callback replaces the one for that name; the game's bridge is not called in
    // addition, which is why ScalePixels keeps its -2 below.
    h.session().setHostCallback("banner", [&](const std::string& text) { heard.push_back("banner " + text); });
    h.session().setHostCallback("share-done", [&](const std::string& text) { heard.push_back("share" + text); });
    h.banner("12");
    h.shareDone();
    // The second entry has nothing behind the word share: a share-done arrives with an empty text.
    EXPECT_EQ(heard, (std::vector<std::string>{"banner 12", "share"}));
    EXPECT_EQ(ScalePixels.load(), -2.0f) << "a replaced callback no longer reaches the game";
    EXPECT_TRUE(h.logLines().empty());

    // Null takes the handler away and does not bring the game's own back. The calls that follow
    // are then noted in the log instead of being lost in silence.
    h.session().setHostCallback("banner", nullptr);
    h.session().setHostCallback("share-done", nullptr);
    h.banner("12");
    h.shareDone();
    EXPECT_EQ(h.logLines(),
              (std::vector<std::string>{"host: banner \"12\" has no handler", "host: share-done has no handler"}));
}

TEST(HostSession, EveryRunStartsWithTheGamesStartValues) {
    {
        Harness h;
        ASSERT_TRUE(h.enterScene(TouchProbe::scene));
        // These values are globals and outlive the session, so this run leaves them changed on
        // purpose. The next launch has to put them back to 100, false and false.
        h.banner("-50");
        isSharing = true;
    }
    Harness h;
    ASSERT_TRUE(h.enterScene(TouchProbe::scene));
    EXPECT_EQ(ScalePixels.load(), 100.0f);
    EXPECT_FALSE(IsScaleWithAnimation.load());
    EXPECT_FALSE(isSharing.load());
}

TEST(HostSession, ScreenshotsGoToTheWritableFolder) {
    Harness h;
    ASSERT_TRUE(h.enterScene(TouchProbe::scene));
    std::vector<std::string> captured;
    // The hook stands in for the real picture writer. It notes the path it is given, and its
    // result says whether the file was written; a name containing fails reports false.
    h.session().setCaptureHook([&](const std::string& path) {
        captured.push_back(path);
        return path.find("fails") == std::string::npos;
    });
    h.screenshot("shot.png");
    h.screenshot("/tmp/elsewhere.png");
    h.screenshot("fails.png");
    std::string dir = h.writableDir();
    // A plain name is put into the writable folder, while an absolute path is passed on unchanged.
    EXPECT_EQ(captured, (std::vector<std::string>{dir + "shot.png", "/tmp/elsewhere.png", dir + "fails.png"}));
    auto shots = h.eventsOf("screenshot");
    // The failed picture also has its event; the failure shows up only as an extra log line.
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0].fields["file"], dir + "shot.png");
    EXPECT_EQ(shots[0].frame, 1u);
    EXPECT_EQ(h.logLines(), std::vector<std::string>{"host: screenshot " + dir + "fails.png could not be written"});
}

TEST(HostSession, AssetsFolderIsSearchedFirst) {
    TempDir assets;
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the session looks for it.
    std::ofstream(assets.path + "/only_here.txt") << "x";
    fb::SessionOptions options;
    options.assetsDir = assets.path;
    {
        Harness h(options);
        ASSERT_TRUE(h.enterScene(TouchProbe::scene));
        const auto& paths = eng::FileUtils::shared().searchPaths();
        ASSERT_EQ(paths.size(), 3u);
        EXPECT_EQ(fs::path(paths[0]).lexically_normal(), fs::path(assets.path + "/").lexically_normal());
        EXPECT_EQ(fs::path(paths[1]).lexically_normal(),
                  fs::path(fb::Session::standInPackDir() + "/").lexically_normal());
        EXPECT_EQ(fs::path(paths[2]).lexically_normal(),
                  fs::path(fb::Session::defaultAssetsDir() + "/").lexically_normal());
        EXPECT_EQ(eng::FileUtils::shared().fullPathFor("only_here.txt"), assets.path + "/only_here.txt");
    }
    // A folder that is not there stops the launch with an error; the search does not quietly fall
    // back on the other two.
    options.assetsDir = assets.path + "/missing";
    Harness h(options);
    auto started = h.startGame();
    EXPECT_FALSE(started);
    EXPECT_NE(std::string(started.message()).find("does not exist"), std::string::npos) << started.message();
}

TEST(HostSession, OneSessionAtATime) {
    Harness first;
    ASSERT_TRUE(first.enterScene(TouchProbe::scene));
    // Making a second session is allowed; it is the launch that is refused while another one runs,
    // and the first must go on undisturbed.
    fb::Session second;
    EXPECT_FALSE(second.launch(fb::makeApplication));
    EXPECT_EQ(second.error(), "another session is running");
    EXPECT_EQ(first.sceneName(), "TouchProbe");

    first.session().close();
    EXPECT_EQ(eng::Director::shared().getRunningScene(), nullptr);
    // A closed session cannot be started again; a new run needs a new session object.
    EXPECT_FALSE(first.startGame());
    EXPECT_EQ(first.session().error(), "the session has been closed");
    // The earlier refusal leaves no mark on the second session: once the first has closed, the
    // same object can launch.
    EXPECT_TRUE(second.launch(fb::makeApplication)) << second.error();
}

}  // namespace
