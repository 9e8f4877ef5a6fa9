#include "game/app/app_delegate.h"

#include <ctime>
#include <string>

#include "engine/base/clock.h"
#include "engine/director/director.h"
#include "engine/platform/audio.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "game/app/app_globals.h"
#include "game/app/mainscreen.h"
#include "game/bridge/host_bridge.h"
#include "host/session/start_scene.h"

eng::Size My_ScreenSize{0, 0};
int music = 1;
int effects = 1;

namespace {

constexpr float kDesignWidth = 1024;
constexpr float kDesignHeight = 768;
constexpr const char* kMusicFile = "music.mp3";

// Each guard is set once per installation; the keys under it are zeroed on that start only.
constexpr const char* kFindGuard = "IsFirstTimeFindp123";
const char* const kFindZeros[] = {"bestTimeFind", "bestTimeFastFind", "howmanyawards"};
constexpr const char* kFirstTimeGuard = "IsFirstTime";
const char* const kFirstTimeZeros[] = {"bestTimeBucket", "bestTimeHouseSave"};
constexpr int kMedalCount = 9;

// Bookkeeping keys rewritten at every start; nothing else reads them.
constexpr const char* kResetDataKey = "SpineResetData";
constexpr int kFirstBookkeepingKey = 1000;

constexpr const char* kLaunchGuard = "LaunchTime";

void zeroAndFlush(eng::UserDefaults& store, const std::string& key) {
    // A guard can go missing from a damaged store while the counts survive: a
    // stored medal count or best time is never zeroed.
    if (store.contains(key)) {
        eng::logf("start: \"%s\" is already stored; kept", key.c_str());
        return;
    }
    store.setInt(key, 0);
    store.flush();
}

void writeFirstRunDefaults(eng::UserDefaults& store) {
    // The two guards are independent: a store may hold either one alone.
    if (!store.getBool(kFindGuard)) {
        store.setBool(kFindGuard, true);
        for (const char* key : kFindZeros) zeroAndFlush(store, key);
    }
    if (!store.getBool(kFirstTimeGuard)) {
        store.setBool(kFirstTimeGuard, true);
        for (const char* key : kFirstTimeZeros) zeroAndFlush(store, key);
        for (int medal = 1; medal <= kMedalCount; ++medal) zeroAndFlush(store, "giveAward_" + std::to_string(medal));
    }
}

void rewriteBookkeeping(eng::UserDefaults& store) {
    // Every start stores 1000 here, so a first start reads 0 and a later one
    // resets one key. A larger number can only come from a damaged store and
    // would run (and flush) once per number up to it.
    int last = store.getInt(kResetDataKey);
    if (last > kFirstBookkeepingKey) {
        eng::logf("start: \"%s\" holds %d, more than any start writes; only key %d is reset", kResetDataKey, last,
                  kFirstBookkeepingKey);
        last = kFirstBookkeepingKey;
    }
    for (int i = kFirstBookkeepingKey; i <= last; ++i) {
        std::string name = store.getString(std::to_string(i));
        store.setBool("SpineDataFlag_" + name, false);
        store.flush();
    }
    store.setInt("SpineIndex", 1);
    store.flush();
    store.setBool("IsAppOpenFirsTime_Spine", false);
    store.flush();
    store.setInt(kResetDataKey, kFirstBookkeepingKey);
    store.flush();
    store.setFloat("Scale_Ratio", 1.0f);
    store.flush();
    store.setBool("Ad_Gravity_Bottom", true);
    store.flush();
}

// The review request of the title screen counts from this date.
void recordFirstLaunch(eng::UserDefaults& store) {
    if (store.getBool(kLaunchGuard)) return;
    store.setBool(kLaunchGuard, true);
    std::tm now = eng::WallClock::shared().localCalendar();
    store.setInt("FirstHour", now.tm_year);  // years since 1900, whatever the key says
    store.setInt("FirstDate", now.tm_yday);
    store.setInt("FirstMail", 0);
    store.flush();
}

}  // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    // The director already has the host's view: the renderer start-up gave it the frame size.
    eng::Director& director = eng::Director::shared();
    My_ScreenSize = eng::Size(kDesignWidth, kDesignHeight);
    director.setDesignResolution(My_ScreenSize);

    eng::AudioEngine::shared().playBackgroundMusic(kMusicFile, true);
    eng::AudioEngine::shared().setBackgroundMusicVolume(1.0f);

    eng::UserDefaults& store = eng::UserDefaults::shared();
    writeFirstRunDefaults(store);
    rewriteBookkeeping(store);

    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    recordFirstLaunch(store);

    director.runWithScene(fb::firstScene(Mainscreen::scene));
    demoClass::Initialize_AdmobBanner();
    demoClass::LoadOKUPromotion();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::shared().stopAnimation();
    eng::AudioEngine::shared().setBackgroundMusicVolume(0.0f);
    eng::AudioEngine::shared().setEffectsVolume(0.0f);
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::shared().startAnimation();
    if (music == 1) eng::AudioEngine::shared().setBackgroundMusicVolume(1.0f);
    if (effects == 1) eng::AudioEngine::shared().setEffectsVolume(1.0f);
}
