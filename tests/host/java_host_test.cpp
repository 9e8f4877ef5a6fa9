// The Java host classes in a real JVM (the test binary's), reached through the
// engine's JNI bridge with the class paths and signatures the game uses, and
// the natives of those classes bound to functions of this process.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/events.h"
#include "engine/platform/jni/jni_bridge.h"
#include "game/bridge/host_bridge.h"
#include "host/jvm/host_jvm.h"
#include "host/jvm/host_link.h"
#include "host/session/app_factory.h"
#include "support/jvm.h"

namespace {

using eng::JniBridge;
using fb::jvm::HostJvm;
using namespace std::chrono_literals;

// JNI writes class names with slashes, and the result type below repeats the same name between
// "()L" and ";". A change to one has to be made in the other, or the lookups by signature fail.
constexpr const char* kActivity = "com/mirobu/kids/toddlers/zuvikaPlayTown/zuvikaplaytown";
constexpr const char* kActivityResult = "()Lcom/mirobu/kids/toddlers/zuvikaPlayTown/zuvikaplaytown;";
constexpr const char* kBridge = "com/velmorant/tarvix/jni/AndroidJNI";
constexpr const char* kView = "org/firebrigade/engine/EngineSurfaceView";

// What the natives bound by the fixture were called with, from any thread.
class NativeCalls {
public:
    // The lock is let go before the notification, so a thread woken in waitFor can take it at
    // once.
    void add(const std::string& call) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            calls_.push_back(call);
        }
        changed_.notify_all();
    }
    // Hands over the calls so far and leaves the list empty, so it serves both to check the calls
    // and to forget them between steps.
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> taken;
        taken.swap(calls_);
        return taken;
    }
    // True once `call` arrived within `limit`.
    bool waitFor(const std::string& call, std::chrono::milliseconds limit) {
        // The list is searched under the lock before any waiting, so a call that came earlier
        // counts too. A match is not removed, and a later take() still returns it. When the limit
        // passes without a match the result is false.
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, limit, [&] {
            for (const std::string& c : calls_) {
                if (c == call) return true;
            }
            return false;
        });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> calls_;
};

// JNI binds plain function pointers, which cannot carry a fixture with them, so the functions
// below reach their recorder through this one object. It lives on from test to test, which is why
// SetUp empties it.
NativeCalls& calls() {
    static NativeCalls c;
    return c;
}

// The parameters have to agree with the descriptor given at registration, here
// (Ljava/lang/String;)V. The cast to void* there removes the compiler's check.
void JNICALL fakeScaleMyView(JNIEnv*, jobject, jstring value) {
    calls().add("ScaleMyView " + JniBridge::toStdString(value));
}
void JNICALL fakeShareCallback(JNIEnv*, jobject) { calls().add("saveShareCallback"); }
void JNICALL fakeAdAvailable(JNIEnv*, jobject) { calls().add("isAdColonyAdAvailable"); }
void JNICALL fakeVideoShown(JNIEnv*, jobject) { calls().add("AdColonyVideoShown"); }
// An instance native receives its object as the second argument. Recording whether it is null
// shows that the call came from a real renderer object, and width and height match the two ints of
// (II)V.
void JNICALL fakeNativeInit(JNIEnv*, jobject self, jint width, jint height) {
    calls().add("nativeInit " + std::to_string(width) + "x" + std::to_string(height) +
                (self ? " on a renderer" : " without a renderer"));
}

// Joins the JVM, routes events, log lines and multi-touch changes into the fixture, and binds the
// natives to the recording functions above. Each test then acts through JniBridge or HostJvm and
// reads back what arrived.
class JavaHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shared JVM has to exist before HostJvm::start, which then joins it; the checks on vm
        // and created rely on this order.
        JavaVM* vm = eng_test::sharedJvm();
        ASSERT_NE(vm, nullptr) << "no Java VM for the test";
        const HostJvm::Start& started = HostJvm::start(FB_HOST_CLASSES_DIR);
        ASSERT_EQ(started.vm, vm) << started.error;
        EXPECT_FALSE(started.created) << "the test binary's JVM is joined, not a second one made";
        ASSERT_NE(started.loader, nullptr) << "the host classes need their own loader in a joined JVM";
        JniBridge::setJavaVM(vm);
        // The bridge needs this loader as well as the VM: the joined JVM was not started for the
        // host classes, so a lookup without it would not find them.
        JniBridge::setClassLoader(started.loader);

        // The sink and the hooks below capture this fixture, so TearDown has to take them all out
        // before the object goes. The sink that was set before is kept and put back.
        previousSink_ = eng::setEventSink([this](const std::string& type, const nlohmann::json& fields) {
            if (type == "host") hostEvents_.push_back(fields);
        });
        HostJvm::setLogHook([this](const std::string& line) {
            // Guards the list against takeLines(), since a line may be written on a different
            // thread from the one that runs the test.
            std::lock_guard<std::mutex> lock(linesMutex_);
            lines_.push_back(line);
        });
        HostJvm::setMultiTouchHook([this](bool on) { multiTouch_.push_back(on); });

        std::string error;
        // Each entry is a name, a descriptor and a function. All the natives of one class are
        // passed in one call, and error says what could not be bound.
        const fb::jvm::NativeClass bridge{
            kBridge,
            {{"ScaleMyView", "(Ljava/lang/String;)V", reinterpret_cast<void*>(&fakeScaleMyView)},
             {"saveShareCallback", "()V", reinterpret_cast<void*>(&fakeShareCallback)},
             {"isAdColonyAdAvailable", "()V", reinterpret_cast<void*>(&fakeAdAvailable)},
             {"AdColonyVideoShown", "()V", reinterpret_cast<void*>(&fakeVideoShown)}}};
        ASSERT_TRUE(HostJvm::registerNatives(bridge, error)) << error;
        const fb::jvm::NativeClass renderer{"org/firebrigade/engine/EngineRenderer",
                                            {{"nativeInit", "(II)V", reinterpret_cast<void*>(&fakeNativeInit)}}};
        ASSERT_TRUE(HostJvm::registerNatives(renderer, error)) << error;

        // The test's name is part of the path, so each test has its own folder and a picture saved
        // by one is not found by another.
        writable_ = std::filesystem::temp_directory_path() /
                    ("fb-java-host-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(writable_);
        // An answer time of -1 leaves the share sheet open. Tests that want an answer call
        // configure again with a time of their own.
        ASSERT_TRUE(HostJvm::configure(writable_.string(), -1));
        // Drops calls left by an earlier test, such as a share answer that came late, so that a
        // test sees only its own.
        calls().take();
    }

    void TearDown() override {
        HostJvm::setLogHook(nullptr);
        HostJvm::setMultiTouchHook(nullptr);
        eng::setEventSink(std::move(previousSink_));
        // Takes the VM away from the bridge again, so the next test has to connect for itself.
        JniBridge::setJavaVM(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(writable_, ec);
    }

    // Swapping under the lock returns the lines since the last call and empties the list, so the
    // cases of a table do not see each other's lines.
    std::vector<std::string> takeLines() {
        std::lock_guard<std::mutex> lock(linesMutex_);
        std::vector<std::string> taken;
        taken.swap(lines_);
        return taken;
    }

    // Calls a native instance method of the bridge class straight through JNI,
    // as the host's own Java code would.
    void callBridgeNative(const char* method, const char* signature, const char* text = nullptr) {
        JNIEnv* env = JniBridge::env();
        jclass cls = HostJvm::findClass(env, kBridge);
        ASSERT_NE(cls, nullptr);
        // AllocObject makes the object without running a constructor, so the test does not depend
        // on which constructors the class has.
        jobject bridge = env->AllocObject(cls);
        jmethodID id = env->GetMethodID(cls, method, signature);
        ASSERT_NE(id, nullptr) << method;
        // Without a text the method is called with no argument. The signature must say the same,
        // because the variadic JNI call does not check its arguments against it.
        if (text) {
            jstring value = env->NewStringUTF(text);
            env->CallVoidMethod(bridge, id, value);
            env->DeleteLocalRef(value);
        } else {
            env->CallVoidMethod(bridge, id);
        }
        // A native that is not bound shows up here as a pending Java exception. It is cleared
        // afterwards, since most JNI calls are not allowed while one is pending.
        EXPECT_FALSE(env->ExceptionCheck()) << method;
        env->ExceptionClear();
        // This code was not called from Java, so no return to Java frees its local references;
        // they are deleted by hand.
        env->DeleteLocalRef(bridge);
        env->DeleteLocalRef(cls);
    }

    std::vector<nlohmann::json> hostEvents_;
    std::vector<bool> multiTouch_;
    std::filesystem::path writable_;

private:
    eng::EventSink previousSink_;
    std::mutex linesMutex_;
    std::vector<std::string> lines_;
};

TEST_F(JavaHostTest, EveryHostMethodIsFoundWithTheGamesSignatureAndSaysWhatItDid) {
    enum class Returns { Nothing, Activity };
    // One row is a call and all that it may cause: the lines logged and the multi-touch changes.
    // The return kind chooses between the object and the void call below, so it has to agree with
    // the end of the signature.
    struct Case {
        const char* classPath;
        const char* method;
        const char* signature;
        Returns returns;
        std::vector<std::string> lines;
        std::vector<bool> multiTouch;
    };
    const Case cases[] = {
        {kActivity, "mainScreenTrue", kActivityResult, Returns::Activity, {"home screen: showing"}, {}},
        {kActivity, "mainScreenFalse", kActivityResult, Returns::Activity, {"home screen: not showing"}, {}},
        {kActivity, "getInstance", kActivityResult, Returns::Activity, {}, {}},
        {kActivity, "displayInterstitial", "()V", Returns::Nothing, {"full-screen ad: none on the desktop"}, {}},
        {kActivity, "requestReview", "()V", Returns::Nothing, {"review prompt: none on the desktop"}, {}},
        {kView, "multitouchon", "()V", Returns::Nothing, {"multi-touch on"}, {true}},
        {kView, "multitouchoff", "()V", Returns::Nothing, {"multi-touch off"}, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // The cases share one fixture, so what the previous one recorded is cleared first;
        // takeLines() below empties the lines in the same way.
        hostEvents_.clear();
        multiTouch_.clear();
        const bool called = c.returns == Returns::Activity
                                ? JniBridge::callStaticObject(c.classPath, c.method, c.signature)
                                : JniBridge::callStaticVoid(c.classPath, c.method, c.signature);
        EXPECT_TRUE(called);
        // A call must report itself exactly once, with the class and signature it was looked up
        // by. The size is asserted because the next lines read the first element.
        ASSERT_EQ(hostEvents_.size(), 1u);
        EXPECT_EQ(hostEvents_[0]["class"], c.classPath);
        EXPECT_EQ(hostEvents_[0]["signature"], c.signature);
        EXPECT_EQ(hostEvents_[0]["found"], true);
        EXPECT_EQ(takeLines(), c.lines);
        EXPECT_EQ(multiTouch_, c.multiTouch);
    }
    EXPECT_TRUE(calls().take().empty()) << "no host call answers through a native";
}

TEST_F(JavaHostTest, TheActivityMethodsReturnTheOneActivity) {
    JNIEnv* env = JniBridge::env();
    eng::JniMethodInfo info;
    std::vector<jobject> answers;
    for (const char* method : {"getInstance", "mainScreenTrue", "mainScreenFalse"}) {
        ASSERT_TRUE(JniBridge::findStaticMethod(info, kActivity, method, kActivityResult)) << method;
        answers.push_back(env->CallStaticObjectMethod(info.cls, info.id));
        ASSERT_FALSE(env->ExceptionCheck()) << method;
        // Each lookup fills info with a new class reference, so it is released before the next
        // round overwrites it.
        JniBridge::releaseLocal(info.cls);
    }
    ASSERT_NE(answers[0], nullptr);
    // Two local references to one object may have different pointer values, so only IsSameObject
    // can tell whether the answers are the same activity.
    EXPECT_TRUE(env->IsSameObject(answers[0], answers[1]));
    EXPECT_TRUE(env->IsSameObject(answers[0], answers[2]));
    for (jobject answer : answers) JniBridge::releaseLocal(answer);
}

TEST_F(JavaHostTest, OtherSignaturesOfTheSameNamesAreNotFound) {
    struct Case {
        const char* classPath;
        const char* method;
        const char* signature;
    };
    // Each row is close to a real method but differs in one part: the parameters, the return type
    // or the case of the path. JNI matches the whole descriptor, so even getInstance declared to
    // return Object is not found.
    const Case cases[] = {
        {kActivity, "mainScreenTrue", "()V"},
        {kActivity, "getInstance", "()Ljava/lang/Object;"},
        {kActivity, "displayInterstitial", "(Z)V"},
        {kBridge, "SaveImageAndroidJNI", "()V"},
        {kView, "multitouchon", "(Z)V"},
        {"com/mirobu/kids/toddlers/zuvikaplaytown/zuvikaplaytown", "requestReview", "()V"},  // the path's case matters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + c.signature);
        eng::JniMethodInfo info;
        EXPECT_FALSE(JniBridge::findStaticMethod(info, c.classPath, c.method, c.signature));
        // A failed JNI lookup leaves an exception pending. The bridge has to clear it, or the next
        // lookup would run with it still set.
        EXPECT_FALSE(JniBridge::env()->ExceptionCheck());
    }
    EXPECT_TRUE(takeLines().empty());
}

TEST_F(JavaHostTest, AShareSaysWhereThePictureIsAndAnswersThroughTheNativeAfterAMoment) {
    // The stream closes at the end of the statement, so the picture is there before the share
    // looks for it.
    std::ofstream(writable_ / "Image_Save.png") << "picture";
    // Replaces the -1 from SetUp with 200 milliseconds, which is also the number expected in the
    // logged line.
    ASSERT_TRUE(HostJvm::configure(writable_.string(), 200));

    EXPECT_TRUE(JniBridge::callStaticVoid(kBridge, "SaveImageAndroidJNI", "(Ljava/lang/String;)V", "Image_Save.png"));
    // Read straight after the call and well within the 200 ms, so an answer given during the call
    // itself would be caught here.
    EXPECT_TRUE(calls().take().empty()) << "the sheet answers later, not during the call";
    const std::vector<std::string> lines = takeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("share: Image_Save.png saved at " + (writable_ / "Image_Save.png").string()),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find("closes in 200 ms"), std::string::npos) << lines[0];

    // Ten seconds is only the upper limit for a slow machine; the wait ends as soon as the answer
    // arrives.
    EXPECT_TRUE(calls().waitFor("saveShareCallback", 10s)) << "the share sheet never answered";
}

TEST_F(JavaHostTest, WithoutAnAnswerTimeTheShareSheetStaysOpenAndAMissingPictureIsNamed) {
    // No picture was written in this test and the answer time is still the -1 from SetUp, so one
    // line has to report both the missing file and the open sheet.
    EXPECT_TRUE(JniBridge::callStaticVoid(kBridge, "SaveImageAndroidJNI", "(Ljava/lang/String;)V", "Image_Save.png"));
    const std::vector<std::string> lines = takeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("there is no such file"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("left open"), std::string::npos) << lines[0];
    // Here success means that nothing comes, so the test takes the full 300 ms when it passes.
    EXPECT_FALSE(calls().waitFor("saveShareCallback", 300ms)) << "the headless host's script answers shares";
}

TEST_F(JavaHostTest, TheBridgeClassNativesReachTheBoundFunctions) {
    callBridgeNative("ScaleMyView", "(Ljava/lang/String;)V", "-91");
    callBridgeNative("isAdColonyAdAvailable", "()V");
    callBridgeNative("AdColonyVideoShown", "()V");
    callBridgeNative("saveShareCallback", "()V");
    // The natives run on the calling thread, so the record is complete without waiting and in the
    // order of the calls. The text "-91" must arrive unchanged, sign included.
    EXPECT_EQ(calls().take(), (std::vector<std::string>{"ScaleMyView -91", "isAdColonyAdAvailable",
                                                        "AdColonyVideoShown", "saveShareCallback"}));
}

TEST_F(JavaHostTest, EachRendererStartUpReachesNativeInitWithTheSurfaceSize) {
    EXPECT_TRUE(HostJvm::surfaceCreated(1280, 720));
    EXPECT_TRUE(HostJvm::surfaceCreated(640, 480));  // the context was made again
    // One take() covers both start-ups: two entries in order, each with its own size, show that
    // the second one is neither dropped nor given the first one's size.
    EXPECT_EQ(calls().take(),
              (std::vector<std::string>{"nativeInit 1280x720 on a renderer", "nativeInit 640x480 on a renderer"}));
}

TEST_F(JavaHostTest, AMissingNativeIsReportedNotBound) {
    std::string error;
    // The name exists but the descriptor does not: the method takes no argument, while (I)V asks
    // for an int. Registration has to fail, name the method in the error and leave no exception
    // pending.
    const fb::jvm::NativeClass wrong{kBridge,
                                     {{"saveShareCallback", "(I)V", reinterpret_cast<void*>(&fakeShareCallback)}}};
    EXPECT_FALSE(HostJvm::registerNatives(wrong, error));
    EXPECT_NE(error.find("saveShareCallback"), std::string::npos) << error;
    EXPECT_FALSE(JniBridge::env()->ExceptionCheck());

    // Here the class itself is missing, so the error must name the class instead of a method.
    const fb::jvm::NativeClass noClass{"com/example/NoSuchHost",
                                       {{"x", "()V", reinterpret_cast<void*>(&fakeShareCallback)}}};
    EXPECT_FALSE(HostJvm::registerNatives(noClass, error));
    EXPECT_NE(error.find("com/example/NoSuchHost"), std::string::npos) << error;
}

// The host process's own link: the game's exports bound as the natives, so
// that the host classes reach the game itself.
class HostLinkTest : public ::testing::Test {
protected:
    // The shared JVM is made first, so that connectHost finds one to join. Unlike the fixture
    // above, this one binds no recording functions; the tests look at the game's own variables
    // instead.
    void SetUp() override {
        ASSERT_NE(eng_test::sharedJvm(), nullptr);
        previousSink_ = eng::setEventSink([this](const std::string& type, const nlohmann::json& fields) {
            // Lines from the host classes arrive here as log events, and only their text is kept.
            if (type == "log") logs_.push_back(fields["text"].get<std::string>());
        });
        // A folder of this process's own: other test processes may run this fixture at the same time.
        writable_ = std::filesystem::temp_directory_path() / ("fb-host-link-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(writable_);
        fb::resetRunState();
    }
    void TearDown() override {
        // The run state is reset after a test as well as before it, so neither an earlier test nor
        // this one leaves its state to the next.
        fb::resetRunState();
        eng::setEventSink(std::move(previousSink_));
        eng::JniBridge::setJavaVM(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(writable_, ec);
    }

    std::vector<std::string> logs_;
    std::filesystem::path writable_;

private:
    eng::EventSink previousSink_;
};

TEST_F(HostLinkTest, TheShareSheetsAnswerReachesTheGameAndItsLinesReachTheLog) {
    fb::jvm::HostLinkOptions options;
    options.hostClasses = FB_HOST_CLASSES_DIR;
    options.writablePath = writable_.string();
    // Zero is a valid answer time, unlike -1: the sheet answers without delay.
    options.shareAnswerMillis = 0;
    ASSERT_TRUE(fb::jvm::connectHost(options));
    ASSERT_TRUE(fb::jvm::hostConnected());

    // The test sets the flag as if a share had begun. The only thing expected to clear it is the
    // game's own callback, reached through Java.
    isSharing = true;
    EXPECT_TRUE(JniBridge::callStaticVoid(kBridge, "SaveImageAndroidJNI", "(Ljava/lang/String;)V", "Image_Save.png"));
    // The answer need not come during the call, so the flag is polled every 5 ms. The deadline
    // turns a lost answer into a failed check after ten seconds instead of an endless loop.
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (isSharing && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(isSharing) << "the game's saveShareCallback was not reached";

    // Lines the host classes write on the calling thread are in the log at once.
    ASSERT_FALSE(logs_.empty());
    // A match at position 0 means that the line starts with this text. The "host: " in front marks
    // it as passed on by the link.
    EXPECT_EQ(logs_.back().rfind("host: share: Image_Save.png", 0), 0u) << logs_.back();

    // The state is switched on and then off, so a value stuck at either one fails one of the two
    // checks.
    EXPECT_TRUE(JniBridge::callStaticVoid(kView, "multitouchon", "()V"));
    EXPECT_TRUE(fb::jvm::multiTouchOn());
    EXPECT_TRUE(JniBridge::callStaticVoid(kView, "multitouchoff", "()V"));
    EXPECT_FALSE(fb::jvm::multiTouchOn());
}

TEST_F(HostLinkTest, TheBannerValueFromJavaReachesTheGame) {
    fb::jvm::HostLinkOptions options;
    // The writable path and the answer time keep their defaults, as nothing is shared or saved
    // here.
    options.hostClasses = FB_HOST_CLASSES_DIR;
    ASSERT_TRUE(fb::jvm::connectHost(options));
    JNIEnv* env = JniBridge::env();
    jclass cls = HostJvm::findClass(env, kBridge);
    ASSERT_NE(cls, nullptr);
    jobject bridge = env->AllocObject(cls);
    jmethodID scale = env->GetMethodID(cls, "ScaleMyView", "(Ljava/lang/String;)V");
    jstring value = env->NewStringUTF("89");
    env->CallVoidMethod(bridge, scale, value);
    EXPECT_FALSE(env->ExceptionCheck());
    // Cleared even after a failed check, so that an exception does not stay pending on this thread
    // for later tests.
    env->ExceptionClear();
    env->DeleteLocalRef(value);
    env->DeleteLocalRef(bridge);
    env->DeleteLocalRef(cls);
    // The text "89" must come out as 90, one more than was sent, so this checks the game's own
    // conversion and not just that the string was delivered.
    EXPECT_FLOAT_EQ(ScalePixels.load(), 90.0f);
    EXPECT_TRUE(IsScaleWithAnimation.load());
}

}  // namespace
