// The game's side of the host border: the calls to the host with their Java
// classes, names and signatures, and what the host's callbacks change.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/jni/jni_bridge.h"
#include "game/bridge/host_bridge.h"
#include "game/bridge/host_exports.h"
#include "support/jvm.h"
#include "tests/harness/harness.h"

namespace {

using fb_test::Harness;

// Outgoing calls are checked through the "host" events they leave: one table of calls and expected
// lookups is run first with no VM, then with a VM that lacks the host's classes. Incoming calls go
// straight to the exported JNI functions or through the harness, on the test's own thread or a
// second one, and the tests then read the globals, settings and events they changed. The VM
// pointer and the banner and share flags are process-wide, so a test that sets them by hand must
// leave them fit for the next one.
constexpr const char* kActivity = "com/mirobu/kids/toddlers/zuvikaPlayTown/zuvikaplaytown";
constexpr const char* kActivityGetter = "()Lcom/mirobu/kids/toddlers/zuvikaPlayTown/zuvikaplaytown;";
constexpr const char* kBridge = "com/velmorant/tarvix/jni/AndroidJNI";
constexpr const char* kSurfaceView = "org/firebrigade/engine/EngineSurfaceView";

eng::Scene* emptyScene() { return eng::Scene::create(); }

struct HostCall {
    const char* name;
    std::function<void()> call;
    const char* cls;
    const char* method;
    const char* signature;
};

// JNI finds a method by name and signature together, so the strings must match to the character.
// Both home screen rows carry the activity as return type, the same signature as getInstance,
// while displayInterstitial takes and returns nothing.
const HostCall kHostCalls[] = {
    {"home screen shown", [] { demoClass::OKUPromotion_ShowHomeScreenPopup(true); }, kActivity, "mainScreenTrue",
     kActivityGetter},
    {"home screen gone", [] { demoClass::OKUPromotion_ShowHomeScreenPopup(false); }, kActivity, "mainScreenFalse",
     kActivityGetter},
    {"full-screen ad", [] { demoClass::ShowFullScreenAd(); }, kActivity, "displayInterstitial", "()V"},
    {"share sheet", [] { demoClass::Open_Share_Sheet(); }, kBridge, "SaveImageAndroidJNI", "(Ljava/lang/String;)V"},
    {"multi-touch on", [] { demoClass::setMultiTouchOn(true); }, kSurfaceView, "multitouchon", "()V"},
    {"multi-touch off", [] { demoClass::setMultiTouchOn(false); }, kSurfaceView, "multitouchoff", "()V"},
    {"instance", [] { demoClass::getInstance(); }, kActivity, "getInstance", kActivityGetter},
};

// A failing ASSERT returns from this function alone, so the caller still gets to put the VM
// pointer back.
void expectEachCallLooksUpItsMethod() {
    for (const HostCall& c : kHostCalls) {
        SCOPED_TRACE(c.name);
        // A fresh harness for every row keeps the event list free of earlier rows; the empty scene
        // adds no host call, so the single event is the row's own.
        Harness h;
        ASSERT_TRUE(h.enterScene(emptyScene));
        c.call();
        auto host = h.eventsOf("host");
        ASSERT_EQ(host.size(), 1u);
        EXPECT_EQ(host[0].fields["class"], c.cls);
        EXPECT_EQ(host[0].fields["method"], c.method);
        EXPECT_EQ(host[0].fields["signature"], c.signature);
        // The lookup is recorded even though there is no VM to ask, with found set to false.
        EXPECT_EQ(host[0].fields["found"], false);
        EXPECT_TRUE(h.logLines().empty()) << "a missing method is skipped silently";
    }
}

TEST(HostBridge, EachCallLooksUpItsJavaMethodWithoutAVm) {
    JavaVM* before = eng::JniBridge::javaVM();
    eng::JniBridge::setJavaVM(nullptr);
    expectEachCallLooksUpItsMethod();
    eng::JniBridge::setJavaVM(before);
}

TEST(HostBridge, AHostWithoutTheClassesIsSkippedSilently) {
    JavaVM* vm = eng_test::sharedJvm();
    ASSERT_NE(vm, nullptr);
    // Read before the harness exists. The harness dies at the end of the inner block, and the last
    // check compares the bridge with this value after that.
    JavaVM* before = eng::JniBridge::javaVM();
    {
        Harness h;
        // Has to come before startGame, which runs the load hook with this machine.
        h.session().setJavaVM(vm);
        ASSERT_TRUE(h.startGame());
        EXPECT_EQ(eng::JniBridge::javaVM(), vm) << "the load hook was given the session's machine";
        // Only the test class path: none of the host's classes.
        eng::JniBridge::setClassLoader(nullptr);
        for (const HostCall& c : kHostCalls) {
            SCOPED_TRACE(c.name);
            // One harness serves all rows here, so the events of startGame and of the previous row
            // are dropped before the call.
            h.clearEvents();
            c.call();
            auto host = h.eventsOf("host");
            ASSERT_EQ(host.size(), 1u);
            EXPECT_EQ(host[0].fields["class"], c.cls);
            EXPECT_EQ(host[0].fields["method"], c.method);
            EXPECT_EQ(host[0].fields["found"], false);
            EXPECT_TRUE(h.logLines().empty());
            // A failed class lookup in JNI leaves an exception pending, and most JNI calls are not
            // allowed until it is cleared, so the bridge has to clear it itself.
            JNIEnv* env = eng::JniBridge::env();
            ASSERT_NE(env, nullptr);
            EXPECT_FALSE(env->ExceptionCheck()) << "no Java exception is left behind";
        }
        // With a machine the session's banner goes through a Java string.
        h.banner(" -91");
        // The leading space is skipped, -91 is read and one is added, which gives -90.
        EXPECT_EQ(ScalePixels.load(), -90.0f);
    }
    EXPECT_EQ(eng::JniBridge::javaVM(), before) << "the session gives the bridge back as it found it";
}

TEST(HostBridge, PlatformlessCallsDoNothing) {
    Harness h;
    ASSERT_TRUE(h.enterScene(emptyScene));
    // Drops what entering the scene recorded, so the list checked below can hold nothing but
    // events of these four calls.
    h.clearEvents();
    demoClass::OKUPromotion_ShowMoreButton();
    demoClass::OKUPromotion_HideMoreButton();
    demoClass::Initialize_AdmobBanner();
    demoClass::LoadOKUPromotion();
    EXPECT_TRUE(h.events().empty());
}

// The value is the final result, after the added one and the clamping.
struct BannerCase {
    std::string text;
    int value;
};

// "  +12x" skips the blanks, takes the sign, stops at x and gives 12 + 1 = 13. In "+-3" the second
// sign ends the number before any digit, so it counts as 0 and gives 1. The number is held within
// int before one is added: -99999999999 becomes INT_MIN and then INT_MIN + 1, while at the top the
// sum stays at INT_MAX instead of overflowing.
const BannerCase kBannerCases[] = {
    {"89", 90},
    {"-91", -90},
    {"99", 100},
    {"-1", 0},
    {"abc", 1},
    {"", 1},
    {"  +12x", 13},
    {"\t\n 7", 8},
    {"007", 8},
    {"+-3", 1},
    {"- 3", 1},
    {"12 34", 13},
    {"2147483646", INT_MAX},
    {"2147483647", INT_MAX},
    {"99999999999", INT_MAX},
    {std::string(400, '9'), INT_MAX},
    {"-2147483648", INT_MIN + 1},
    {"-99999999999", INT_MIN + 1},
};

TEST(HostBridge, BannerTextIsReadLikeAtoiPlusOneAndSaturates) {
    for (const BannerCase& c : kBannerCases) {
        EXPECT_EQ(fb::bannerValueFromText(c.text), c.value) << "'" << c.text << "'";
    }
}

TEST(HostBridge, BannerReachesTheGlobalsThroughTheSession) {
    Harness h;
    ASSERT_TRUE(h.enterScene(emptyScene));
    EXPECT_EQ(ScalePixels.load(), 100.0f);
    for (const BannerCase& c : kBannerCases) {
        // Cleared before every banner, so the check below proves that this banner raised it and
        // not an earlier one.
        IsScaleWithAnimation = false;
        h.banner(c.text);
        // The expected int is cast in the same way as a float stores it: INT_MAX has no exact
        // float and becomes 2147483648.
        EXPECT_EQ(ScalePixels.load(), static_cast<float>(c.value)) << "'" << c.text << "'";
        EXPECT_TRUE(IsScaleWithAnimation.load());
    }
}

TEST(HostBridge, BannerExportReadsAJavaString) {
    JavaVM* vm = eng_test::sharedJvm();
    ASSERT_NE(vm, nullptr);
    JavaVM* before = eng::JniBridge::javaVM();
    eng::JniBridge::setJavaVM(vm);
    JNIEnv* env = eng::JniBridge::env();
    ASSERT_NE(env, nullptr);
    struct {
        const char* text;
        float value;
    } cases[] = {{"89", 90}, {" -91", -90}, {"x", 1}};
    for (const auto& c : cases) {
        IsScaleWithAnimation = false;
        // A local reference. This code was not called from Java, so no return to Java frees it and
        // it is released by hand.
        jstring text = eng::JniBridge::newString(c.text);
        Java_com_velmorant_tarvix_jni_AndroidJNI_ScaleMyView(env, nullptr, text);
        eng::JniBridge::releaseLocal(text);
        EXPECT_EQ(ScalePixels.load(), c.value) << c.text;
        EXPECT_TRUE(IsScaleWithAnimation.load());
    }
    // A null string reads as no digits.
    Java_com_velmorant_tarvix_jni_AndroidJNI_ScaleMyView(env, nullptr, nullptr);
    EXPECT_EQ(ScalePixels.load(), 1.0f);
    eng::JniBridge::setJavaVM(before);
    // No harness is used here, so the test puts back the values itself; 100 is what the session
    // test above expects on entry.
    ScalePixels = 100;
    IsScaleWithAnimation = false;
}

TEST(HostBridge, ShareCallbackOnlyClearsTheFlag) {
    Harness h;
    ASSERT_TRUE(h.enterScene(emptyScene));
    h.clearEvents();
    h.shareDone();
    EXPECT_FALSE(isSharing.load()) << "no share was under way: it stays clear";
    // Set by hand to stand for a share under way; 30 frames of the main loop must then leave it
    // alone.
    isSharing = true;
    h.step(30);
    EXPECT_TRUE(isSharing.load()) << "only the host clears it";
    h.shareDone();
    EXPECT_FALSE(isSharing.load());
    EXPECT_TRUE(h.events().empty());
}

// The last field is the value the callback writes to the isAdColonyAdAvailable setting: true when
// an ad is available, false once it was shown.
struct VideoAdCase {
    const char* name;
    void (*exported)(JNIEnv*, jobject);
    const char* message;
    bool stored;
};

const VideoAdCase kVideoAdCases[] = {
    {"available", Java_com_velmorant_tarvix_jni_AndroidJNI_isAdColonyAdAvailable, "AdColony ad Available", true},
    {"shown", Java_com_velmorant_tarvix_jni_AndroidJNI_AdColonyVideoShown, "AdColony Video Compelte", false},
};

// "type" or "type:detail" of every event of the frame.
std::vector<std::string> eventsOfFrame(const Harness& h, uint64_t frame) {
    std::vector<std::string> out;
    for (const auto& e : h.events()) {
        if (e.frame != frame) continue;
        // Other event types are passed over. A setting's value is dumped as JSON, so a bool comes
        // out as setting:key=true without quotes.
        if (e.type == "message-box")
            out.push_back("message-box:" + e.fields["title"].get<std::string>() + "|" +
                          e.fields["text"].get<std::string>());
        else if (e.type == "setting")
            out.push_back("setting:" + e.fields["key"].get<std::string>() + "=" + e.fields["value"].dump());
        else if (e.type == "flush") out.push_back("flush");
    }
    return out;
}

TEST(HostBridge, VideoAdCallbacksFromAnotherThreadRunOnTheMainLoopNextFrame) {
    for (const VideoAdCase& c : kVideoAdCases) {
        SCOPED_TRACE(c.name);
        Harness h;
        ASSERT_TRUE(h.startGame());
        h.step(3);
        h.clearEvents();
        // The callbacks are given a null environment and object, so they must work without either.
        // Joining before the check means the call has fully returned while no frame has run.
        std::thread host([&] { c.exported(nullptr, nullptr); });
        host.join();
        EXPECT_TRUE(h.events().empty()) << "nothing happens on the host's thread";

        h.step();
        // The order within the frame counts too: the message box, then the setting, then the
        // flush.
        EXPECT_EQ(eventsOfFrame(h, h.frame()),
                  (std::vector<std::string>{
                      std::string("message-box:") + c.message + "|" + c.message,
                      std::string("setting:isAdColonyAdAvailable=") + (c.stored ? "true" : "false"), "flush"}));
        // The default is the opposite of the expected value, so a setting that was not written
        // fails the check.
        EXPECT_EQ(h.settings().getBool("isAdColonyAdAvailable", !c.stored), c.stored);
        h.clearEvents();
        h.step(5);
        EXPECT_TRUE(h.eventsOf("message-box").empty()) << "applied once";
    }
}

TEST(HostBridge, VideoAdCallbacksWaitWhileTheGameIsInTheBackground) {
    Harness h;
    ASSERT_TRUE(h.startGame());
    h.background();
    std::thread host([] { Java_com_velmorant_tarvix_jni_AndroidJNI_isAdColonyAdAvailable(nullptr, nullptr); });
    host.join();
    h.stepSeconds(1);
    EXPECT_TRUE(h.eventsOf("message-box").empty());
    h.foreground();
    // No step is made after foreground(), so the held callback must already have been applied by
    // the frame it runs.
    auto boxes = h.eventsOf("message-box");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].frame, h.frame()) << "the first frame back";
}

TEST(HostBridge, CallbacksRacingTheMainLoopAreAllAppliedInOrder) {
    Harness h;
    ASSERT_TRUE(h.startGame());
    constexpr int kCalls = 200;
    std::thread host([] {
        for (int i = 0; i < kCalls; ++i) {
            if (i % 2 == 0) Java_com_velmorant_tarvix_jni_AndroidJNI_isAdColonyAdAvailable(nullptr, nullptr);
            else Java_com_velmorant_tarvix_jni_AndroidJNI_AdColonyVideoShown(nullptr, nullptr);
            Java_com_velmorant_tarvix_jni_AndroidJNI_ScaleMyView(nullptr, nullptr, nullptr);
        }
    });
    for (int i = 0; i < 20; ++i) h.step();
    host.join();
    // Callbacks queued after the last of the 20 racing frames are still waiting when the thread
    // ends; this frame takes them in.
    h.step();
    auto boxes = h.eventsOf("message-box");
    ASSERT_EQ(boxes.size(), static_cast<size_t>(kCalls));
    for (int i = 0; i < kCalls; ++i) {
        EXPECT_EQ(boxes[i].fields["title"], i % 2 == 0 ? "AdColony ad Available" : "AdColony Video Compelte") << i;
    }
    // The last call has i = 199, which is odd, so AdColonyVideoShown stores false over the true
    // from i = 198.
    EXPECT_FALSE(h.settings().getBool("isAdColonyAdAvailable", true)) << "the last one wins";
}

}  // namespace
