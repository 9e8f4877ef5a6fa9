// The game's start through the library's entry points: the settings written
// on a first and on a later start, background and foreground, the renderer
// start-up called again after the graphics context was lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/platform/jni/jni_bridge.h"
#include "engine/platform/notifications.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_system.h"
#include "game/app/app_delegate.h"
#include "game/app/app_globals.h"
#include "game/app/entry.h"
#include "support/jvm.h"
#include "tests/harness/harness.h"

namespace {

namespace fs = std::filesystem;
using fb_test::Harness;

// 10 March 2030: 130 years after 1900, day 68 of the year counted from 0.
constexpr fb::Date kFirstDay{2030, 3, 10};
// 2030 - 1900 = 130.
constexpr int kFirstDayYear = 130;
// 31 days of January, 28 of February (2030 is no leap year) and 9 full days of March: 31 + 28 + 9
// = 68.
constexpr int kFirstDayOfYear = 68;

// A settings folder that outlives a session, so that one test can start the game twice on the same
// store. Declare it before the Harness: locals go in reverse order, and the folder must be removed
// last.
struct TempDir {
    TempDir() {
        // mkdtemp writes the unique name over the six X in place, which is why the pattern is a
        // string of its own and not a constant.
        std::string pattern = (fs::temp_directory_path() / "fb-startup-test-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The error code keeps remove_all from throwing out of the destructor; a folder that can't
        // be removed is left behind.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

// Two sessions given the same folder share their stored settings; the date sets the day the game
// believes it is.
fb::SessionOptions optionsFor(const std::string& writable, fb::Date date = kFirstDay) {
    fb::SessionOptions options;
    options.writableDir = writable;
    options.date = date;
    return options;
}

// "key=value" for each settings write and "flush" for each flush, in order.
std::vector<std::string> storeTrail(const Harness& h) {
    std::vector<std::string> out;
    for (const auto& e : h.events()) {
        // The value is printed as JSON, so the expected lists must follow its form: 1 for an
        // integer, 1.0 for a float, true for a flag, and quotes around a string.
        if (e.type == "setting") out.push_back(e.fields["key"].get<std::string>() + "=" + e.fields["value"].dump());
        if (e.type == "flush") out.push_back("flush");
    }
    return out;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Steps 4 and 5 of a first start, each key zeroed with a flush of its own.
std::vector<std::string> findGuardTrail() {
    // The guard flag has no flush of its own; it goes out with the first zeroed key.
    return {"IsFirstTimeFindp123=true", "bestTimeFind=0", "flush", "bestTimeFastFind=0", "flush",
            "howmanyawards=0",          "flush"};
}
std::vector<std::string> firstTimeGuardTrail() {
    std::vector<std::string> t = {"IsFirstTime=true", "bestTimeBucket=0", "flush", "bestTimeHouseSave=0", "flush"};
    // Nine awards, each a write and a flush: 18 entries after the 5 above.
    for (int i = 1; i <= 9; ++i) append(t, {"giveAward_" + std::to_string(i) + "=0", "flush"});
    return t;
}
// Written at every start.
std::vector<std::string> everyStartTrail() {
    // Five pairs of write and flush. The 1000 stored as SpineResetData is what the bookkeeping
    // loop of the next start works from.
    return {"SpineIndex=1",    "flush", "IsAppOpenFirsTime_Spine=false", "flush", "SpineResetData=1000", "flush",
            "Scale_Ratio=1.0", "flush", "Ad_Gravity_Bottom=true",        "flush"};
}
std::vector<std::string> launchDateTrail() {
    // Four writes share the one flush at the end. Despite their names, FirstHour takes the years
    // since 1900 and FirstDate the day of the year.
    return {"LaunchTime=true", "FirstHour=" + std::to_string(kFirstDayYear),
            "FirstDate=" + std::to_string(kFirstDayOfYear), "FirstMail=0", "flush"};
}

TEST(GameStart, FirstStartWritesEveryKeyInOrderWithItsFlushes) {
    TempDir dir;
    Harness h(optionsFor(dir.path));
    ASSERT_TRUE(h.startGame());

    // The order of the appends is the order of the start itself: 7 + 23 + 10 + 5 = 45 entries,
    // compared one by one.
    std::vector<std::string> expected = findGuardTrail();
    append(expected, firstTimeGuardTrail());
    append(expected, everyStartTrail());  // the bookkeeping loop does not run: nothing stored yet
    append(expected, launchDateTrail());
    EXPECT_EQ(storeTrail(h), expected);
    // Frame 0 means that the whole start is done before the first step.
    for (const auto& e : h.eventsOf("setting")) EXPECT_EQ(e.frame, 0u);

    // Music first, at full volume; the title scene last.
    std::vector<std::string> order;
    for (const auto& e : h.events()) {
        if (e.type == "music" || e.type == "music-volume" || e.type == "scene") order.push_back(e.type);
        // A run of writes becomes one entry. Music or a scene between two writes would add a
        // second "setting" and fail the comparison.
        if (e.type == "setting" && order.back() != "setting") order.push_back("setting");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"music", "music-volume", "setting", "scene"}));
    auto music = h.firstOf("music");
    EXPECT_EQ(music->fields["file"], "music.mp3");
    EXPECT_EQ(music->fields["loop"], true);
    EXPECT_EQ(h.firstOf("music-volume")->fields["value"], 1.0);
    EXPECT_EQ(h.sceneNames(), std::vector<std::string>{"Mainscreen"});

    eng::Director& director = eng::Director::shared();
    EXPECT_EQ(director.getWinSize().width, 1024);
    EXPECT_EQ(director.getWinSize().height, 768);
    EXPECT_EQ(My_ScreenSize.width, 1024);
    EXPECT_EQ(My_ScreenSize.height, 768);
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(h.settings().getInt("FirstHour"), kFirstDayYear);
    EXPECT_EQ(h.settings().getInt("FirstDate"), kFirstDayOfYear);
}

TEST(GameStart, LaterStartWritesOnlyTheBookkeepingAndKeepsWhatWasStored) {
    TempDir dir;
    {
        Harness h(optionsFor(dir.path));
        ASSERT_TRUE(h.startGame());
        // Values other than zero, so that a second run of the first-start zeros would show.
        h.settings().setInt("giveAward_3", 5);
        h.settings().setInt("bestTimeBucket", 42);
        // The values must be on disk before this session ends, as the next one reads them from the
        // folder.
        h.settings().flush();
    }
    // Two days later: too soon for the title screen's review request.
    Harness h(optionsFor(dir.path, fb::Date{2030, 3, 12}));
    ASSERT_TRUE(h.startGame());
    // The loop reads key "1000" (empty) once and clears the flag named after it.
    std::vector<std::string> expected = {"SpineDataFlag_=false", "flush"};
    append(expected, everyStartTrail());
    // Neither the guard keys nor the launch date appear: both were stored by the first start and
    // are not written again.
    EXPECT_EQ(storeTrail(h), expected);
    EXPECT_EQ(h.settings().getInt("giveAward_3"), 5);
    EXPECT_EQ(h.settings().getInt("bestTimeBucket"), 42);
    EXPECT_EQ(h.settings().getInt("FirstDate"), kFirstDayOfYear) << "the first launch date is kept";
    EXPECT_EQ(h.eventsOf("music").size(), 1u) << "the music starts on every start";
}

TEST(GameStart, TheGuardsAreIndependent) {
    TempDir dir;
    {
        // A store from a version that knew only the first guard.
        Harness h(optionsFor(dir.path));
        // An empty scene instead of startGame, so the store holds the one guard set below and
        // nothing that a start would write.
        ASSERT_TRUE(h.enterScene([] { return eng::Scene::create(); }));
        h.settings().setBool("IsFirstTime", true);
        h.settings().flush();
    }
    Harness h(optionsFor(dir.path));
    ASSERT_TRUE(h.startGame());
    // The find keys are written because their guard is missing. The bookkeeping loop adds nothing,
    // as no earlier start stored SpineResetData.
    std::vector<std::string> expected = findGuardTrail();
    append(expected, everyStartTrail());
    append(expected, launchDateTrail());
    EXPECT_EQ(storeTrail(h), expected);
    // The stored IsFirstTime guard skips the whole award step, so the key is absent and not merely
    // zero.
    EXPECT_FALSE(h.settings().contains("giveAward_1"));
}

// A damaged store can lose its guards and keep its counts: the first-run zeros
// then fill in only what is missing.
TEST(GameStart, FirstRunZerosNeverOverwriteStoredCounts) {
    TempDir dir;
    {
        Harness h(optionsFor(dir.path));
        ASSERT_TRUE(h.enterScene([] { return eng::Scene::create(); }));
        // The counts are stored without either guard, so the next start takes both first-run
        // branches.
        h.settings().setInt("giveAward_3", 7);
        h.settings().setString("giveAward_5", "4");  // a count that went in as text
        h.settings().setInt("bestTimeBucket", 25);
        h.settings().flush();
    }
    Harness h(optionsFor(dir.path));
    ASSERT_TRUE(h.startGame());
    EXPECT_EQ(h.settings().getInt("giveAward_3"), 7);
    // The text "4" still reads as a number, and counts as stored: the zero did not replace it.
    EXPECT_EQ(h.settings().getInt("giveAward_5"), 4);
    EXPECT_EQ(h.settings().getInt("bestTimeBucket"), 25);
    // The fallback of -1 tells a written 0 from a missing key.
    EXPECT_EQ(h.settings().getInt("giveAward_1", -1), 0);
    EXPECT_TRUE(h.settings().getBool("IsFirstTime"));
    bool logged = false;
    // One log line must name a count that was kept, so that the damage leaves a trace.
    for (const std::string& line : h.logLines()) logged = logged || line.find("giveAward_3") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(GameStart, DamagedBookkeepingCountResetsOneKeyOnly) {
    TempDir dir;
    {
        Harness h(optionsFor(dir.path));
        ASSERT_TRUE(h.startGame());
        // The loop is bounded by this stored number, so a damaged one could keep the start busy
        // for a very long time.
        h.settings().setInt("SpineResetData", 2000000000);
        // The loop takes the text under key "1000" as the end of the flag's name, hence
        // SpineDataFlag_abc in the trail below.
        h.settings().setString("1000", "abc");
        h.settings().flush();
    }
    Harness h(optionsFor(dir.path));
    ASSERT_TRUE(h.startGame());
    std::vector<std::string> expected = {"SpineDataFlag_abc=false", "flush"};
    append(expected, everyStartTrail());
    EXPECT_EQ(storeTrail(h), expected);
    std::vector<std::string> lines = h.logLines();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(),
                  "start: \"SpineResetData\" holds 2000000000, more than any start writes; only key 1000 is reset"),
        lines.end());
    // The writes of every start put 1000 back, so the store has mended itself for the next one.
    EXPECT_EQ(h.settings().getInt("SpineResetData"), 1000);
}

// The two switches, 1 for on and 0 for off, and the volumes expected once the game is back in the
// foreground.
struct VolumeCase {
    int music, effects;
    float musicAfter, effectsAfter;
};

TEST(GameStart, BackgroundSilencesAndForegroundFollowsTheSwitches) {
    // All four settings of the switches, so that a mix-up of music and effects shows in the two
    // uneven cases.
    const VolumeCase cases[] = {{1, 1, 1, 1}, {0, 1, 0, 1}, {1, 0, 1, 0}, {0, 0, 0, 0}};
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE("music " + std::to_string(c.music) + ", effects " + std::to_string(c.effects));
        Harness h;
        ASSERT_TRUE(h.startGame());
        h.step(10);
        // These are the game's own globals, set directly in place of using its switches.
        music = c.music;
        effects = c.effects;
        // From here on the events are those of going to the background alone.
        h.clearEvents();

        h.background();
        EXPECT_FALSE(eng::Director::shared().isAnimating());
        EXPECT_EQ(eng::AudioEngine::shared().getBackgroundMusicVolume(), 0);
        EXPECT_EQ(eng::AudioEngine::shared().getEffectsVolume(), 0);
        std::vector<std::string> silenced;
        // An event without a value is recorded as "null" instead of being left out, so a pause or
        // a stop would break the comparison too.
        for (const auto& e : h.events())
            silenced.push_back(e.type + "=" + e.fields.value("value", nlohmann::json()).dump());
        EXPECT_EQ(silenced, (std::vector<std::string>{"music-volume=0.0", "effects-volume=0.0"}))
            << "nothing is paused or stopped besides";

        // A second passes in the background, so coming back is tested after a real gap and not in
        // the same moment.
        h.stepSeconds(1);
        h.foreground();
        EXPECT_TRUE(eng::Director::shared().isAnimating());
        EXPECT_EQ(eng::AudioEngine::shared().getBackgroundMusicVolume(), c.musicAfter);
        EXPECT_EQ(eng::AudioEngine::shared().getEffectsVolume(), c.effectsAfter);
    }
}

TEST(GameStart, LaterRendererStartUpRestoresWithoutRebuilding) {
    Harness h;
    ASSERT_TRUE(h.startGame());
    // A graphics context, where the machine can make one, to see it restored.
    std::unique_ptr<eng::RenderSystem> render = eng::RenderSystem::startHeadless();
    eng::GlRenderer* gl = render->glRenderer();
    // gl is null where no graphics context can be made; the check of the generation is then left
    // out and the rest of the test still runs.
    uint64_t generation = gl ? gl->contextGeneration() : 0;

    h.stepSeconds(1);
    eng::Application* app = h.session().application();
    eng::Scene* scene = h.scene();
    int toldBack = 0;
    // The address of toldBack serves as the observer's identity, and the callback writes to this
    // local. It has to be removed before the function returns.
    eng::NotificationCenter::shared().addObserver(&toldBack, "event_come_to_foreground", [&] { ++toldBack; });
    h.clearEvents();

    // The same entry point as the first start-up, with a size unlike 1024 x 768, so that taking it
    // over would show in the frame size.
    Java_org_firebrigade_engine_EngineRenderer_nativeInit(nullptr, nullptr, 640, 480);
    h.step();
    eng::NotificationCenter::shared().removeAllObservers(&toldBack);
    EXPECT_EQ(toldBack, 1);
    EXPECT_EQ(fb::runningApplication(), app) << "no second application";
    // The same pointers before and after: the application and the scene were kept, not built anew.
    EXPECT_EQ(h.scene(), scene);
    EXPECT_TRUE(h.eventsOf("scene").empty());
    EXPECT_TRUE(h.eventsOf("setting").empty()) << "the start did not run again";
    EXPECT_TRUE(h.eventsOf("music").empty());
    EXPECT_EQ(eng::Director::shared().getFrameSize().width, 1024) << "only the first start-up sets the frame";
    if (gl) {
        // A higher generation shows that the lost graphics objects were made again, though the
        // game itself went on.
        EXPECT_GT(gl->contextGeneration(), generation) << "the renderer rebuilt its objects";
    }
    render.reset();
}

TEST(GameStart, LoadHookKeepsTheJavaVmAndAsksForJni14) {
    // The virtual machine pointer is shared by the whole process. It is kept here and put back at
    // the end, so the null stored below does not reach later tests.
    JavaVM* before = eng::JniBridge::javaVM();
    JavaVM* vm = eng_test::sharedJvm();
    ASSERT_NE(vm, nullptr);
    EXPECT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_4);
    EXPECT_EQ(eng::JniBridge::javaVM(), vm);
    // A null machine is accepted as well: the version is still returned and the stored pointer
    // becomes null.
    EXPECT_EQ(JNI_OnLoad(nullptr, nullptr), JNI_VERSION_1_4);
    EXPECT_EQ(eng::JniBridge::javaVM(), nullptr);
    eng::JniBridge::setJavaVM(before);
}

}  // namespace
