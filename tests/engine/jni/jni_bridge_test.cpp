/*
 * Runs the JNI bridge against a real Java VM and checks lookups, argument conversion, strings,
 * exceptions, threads and class loaders. A Java probe class notes the calls that reach it, and
 * takeCalls reads and empties those notes, which shows what really ran in Java. On the native side
 * an event sink collects the bridge's host and log events, which show what it reported. The
 * fixture sets the VM and the sink before a test and undoes both afterwards, since the bridge's
 * state is shared by the whole process.
 */
#include "engine/platform/jni/jni_bridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/events.h"
#include "support/jvm.h"

namespace {

using eng::JniBridge;
using eng::JniMethodInfo;

// JNI class paths use slashes; the bridge is also tested with the dotted form.
constexpr const char* kProbe = "com/example/probe/Probe";
// This class is not on the VM's class path, so it can be found just while a suitable class loader
// is registered.
constexpr const char* kPlugin = "com/example/plugin/Plugin";

struct Recorded {
    std::string type;
    nlohmann::json fields;
};

class JniBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        JavaVM* vm = eng_test::sharedJvm();
        ASSERT_NE(vm, nullptr) << "no Java VM for the test";
        JniBridge::setJavaVM(vm);
        // The sink captures the fixture, so it must not stay installed once the fixture is gone;
        // TearDown puts the previous one back.
        previousSink_ = eng::setEventSink([this](const std::string& type, const nlohmann::json& fields) {
            events_.push_back({type, fields});
        });
        takeCalls();  // whatever an earlier test left behind
    }

    void TearDown() override {
        eng::setEventSink(std::move(previousSink_));
        JniBridge::setJavaVM(nullptr);
    }

    // Calls a String-returning static method of the probe straight through JNI,
    // so that the check does not depend on the bridge's helpers or add events.
    std::string probeString(const char* method, const char* signature, jobject arg = nullptr) {
        // A JNIEnv belongs to one thread, so it is fetched anew for the calling thread instead of
        // being kept in the fixture.
        JNIEnv* env = JniBridge::env();
        jclass cls = env->FindClass(kProbe);
        jmethodID id = env->GetStaticMethodID(cls, method, signature);
        auto answer = static_cast<jstring>(arg ? env->CallStaticObjectMethod(cls, id, arg)
                                               : env->CallStaticObjectMethod(cls, id));
        EXPECT_FALSE(env->ExceptionCheck()) << method;
        std::string text = JniBridge::toStdString(answer);
        // The test's thread does not return to Java, which would free local references by itself,
        // so they are released by hand to keep them from piling up.
        env->DeleteLocalRef(answer);
        env->DeleteLocalRef(cls);
        return text;
    }

    // Calls come back in order, joined by semicolons. Reading also empties the record, so a second
    // call returns just what happened since the first.
    std::string takeCalls() { return probeString("takeCalls", "()Ljava/lang/String;"); }

    // Also used from a worker thread, where fetching the env attaches that thread if it is not
    // attached yet.
    int threadsNamed(const char* name) {
        JNIEnv* env = JniBridge::env();
        jclass cls = env->FindClass(kProbe);
        jmethodID id = env->GetStaticMethodID(cls, "threadsNamed", "(Ljava/lang/String;)I");
        jstring text = env->NewStringUTF(name);
        const jint count = env->CallStaticIntMethod(cls, id, text);
        EXPECT_FALSE(env->ExceptionCheck());
        env->DeleteLocalRef(text);
        env->DeleteLocalRef(cls);
        return count;
    }

    std::vector<nlohmann::json> eventsOf(const std::string& type) const {
        std::vector<nlohmann::json> found;
        for (const auto& event : events_) {
            if (event.type == type) found.push_back(event.fields);
        }
        return found;
    }

    // Joins the log events since the test began or since events_ was last cleared. An empty result
    // therefore means that nothing was logged in that time.
    std::string allLogText() const {
        std::string text;
        for (const auto& fields : eventsOf("log")) text += fields["text"].get<std::string>() + "\n";
        return text;
    }

    // Looks without clearing, so a pending exception stays pending for the next check.
    bool exceptionPending() { return JniBridge::env()->ExceptionCheck() == JNI_TRUE; }

    // Grows over the whole test; tests that count events per case clear it at the start of each
    // case.
    std::vector<Recorded> events_;
    eng::EventSink previousSink_;
};

TEST_F(JniBridgeTest, FoundMethodsGetTheirArgumentsConvertedToTheSignature) {
    struct Case {
        const char* name;
        std::function<bool()> call;
        const char* expectedCalls;
    };
    // The expected text is what the probe noted after Java received the arguments, so a wrong
    // conversion shows up as a wrong value and not just as a failed call.
    const Case cases[] = {
        {"no arguments", [] { return JniBridge::callStaticVoid(kProbe, "ping", "()V"); }, "ping"},
        {"every primitive and a string",
         [] {
             // The char 0xE9 is noted as its number, 233. The cast to jlong comes before the shift
             // because 1 << 40 does not fit an int; the result is 1099511627776.
             return JniBridge::callStaticVoid(kProbe, "mixed", "(ZBCSIJFDLjava/lang/String;)V", true,
                                              static_cast<jbyte>(-5), static_cast<jchar>(0xE9),
                                              static_cast<jshort>(-300), 123456, static_cast<jlong>(1) << 40, 1.5f,
                                              -2.25, std::string("text"));
         },
         "mixed true -5 233 -300 123456 1099511627776 1.5 -2.25 text"},
        // Plain ints where the signature wants a long, a float and a double must
        // arrive as those values, not as whatever bytes a variadic call would read.
        {"ints widened to long, float and double",
         [] {
             return JniBridge::callStaticVoid(kProbe, "mixed", "(ZBCSIJFDLjava/lang/String;)V", false, 1, 65, 2, -7, 7,
                                              3, 4, "Grüße");
         },
         "mixed false 1 65 2 -7 7 3.0 4.0 Grüße"},
        {"null object",
         [] { return JniBridge::callStaticVoid(kProbe, "takeObject", "(Ljava/lang/Object;)V", nullptr); },
         "takeObject null"},
        {"text for an Object parameter",
         [] { return JniBridge::callStaticVoid(kProbe, "takeObject", "(Ljava/lang/Object;)V", "x"); },
         "takeObject java.lang.String"},
        {"returned object dropped",
         [] { return JniBridge::callStaticObject(kProbe, "make", "()Lcom/example/probe/Probe;"); }, "make"},
        {"dotted class path", [] { return JniBridge::callStaticVoid("com.example.probe.Probe", "ping", "()V"); },
         "ping"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.call());
        EXPECT_EQ(takeCalls(), c.expectedCalls);
        EXPECT_FALSE(exceptionPending());
    }
    // None of the successful calls may log anything, and the events were not cleared between
    // cases, so one check covers them all.
    EXPECT_EQ(allLogText(), "");
}

TEST_F(JniBridgeTest, AnswersAreRead) {
    struct Case {
        int value;
        int limit;
        bool expected;
    };
    // The pair of equal values shows that isAbove is strict: -1 is not above -1.
    for (const Case& c : {Case{5, 3, true}, Case{2, 3, false}, Case{-1, -1, false}}) {
        SCOPED_TRACE(c.value);
        // Starts as the opposite of the expected answer, so a call that forgot to write its result
        // would fail the check.
        bool answer = !c.expected;
        EXPECT_TRUE(JniBridge::callStaticBool(&answer, kProbe, "isAbove", "(II)Z", c.value, c.limit));
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(takeCalls(), "isAbove " + std::to_string(c.value) + " " + std::to_string(c.limit));
    }

    // An object answer through the raw lookup, as callers with their own needs use it.
    JniMethodInfo info;
    // A successful lookup hands the caller a local reference to the class, which the caller must
    // release. The method id is not a reference and needs no release.
    ASSERT_TRUE(JniBridge::findStaticMethod(info, kProbe, "echo", "(Ljava/lang/String;)Ljava/lang/String;"));
    ASSERT_NE(info.env, nullptr);
    ASSERT_NE(info.cls, nullptr);
    ASSERT_NE(info.id, nullptr);
    jstring sent = JniBridge::newString("siren");
    auto answer = static_cast<jstring>(info.env->CallStaticObjectMethod(info.cls, info.id, sent));
    ASSERT_FALSE(exceptionPending());
    EXPECT_EQ(JniBridge::toStdString(answer), "siren");
    JniBridge::releaseLocal(answer);
    JniBridge::releaseLocal(sent);
    JniBridge::releaseLocal(info.cls);
}

TEST_F(JniBridgeTest, MissingClassesAndMethodsAreSkippedSilently) {
    struct Case {
        const char* name;
        const char* classPath;
        const char* method;
        const char* signature;
    };
    // Each row fails during lookup for its own reason. hashCode exists with that signature but is
    // not static, so a static lookup must not find it.
    const Case cases[] = {
        {"missing class", "com/example/probe/Missing", "ping", "()V"},
        {"missing method", kProbe, "nope", "()V"},
        {"wrong signature", kProbe, "ping", "(I)V"},
        {"instance method", "java/lang/Object", "hashCode", "()I"},
        {"malformed signature", kProbe, "ping", "("},
        {"empty class path", "", "ping", "()V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events_.clear();
        JniMethodInfo info;
        EXPECT_FALSE(JniBridge::findStaticMethod(info, c.classPath, c.method, c.signature));
        // A failed lookup leaves all three fields null, so a caller cannot mistake a half-filled
        // result for a usable one.
        EXPECT_EQ(info.env, nullptr);
        EXPECT_EQ(info.cls, nullptr);
        EXPECT_EQ(info.id, nullptr);
        EXPECT_FALSE(exceptionPending());

        // Must still be true afterwards: a call that was not made leaves the caller's variable
        // alone.
        bool answer = true;
        EXPECT_FALSE(JniBridge::callStaticVoid(c.classPath, c.method, c.signature));
        // Most signatures here do not return a boolean either, but the lookup fails first, so no
        // complaint about the return type is logged.
        EXPECT_FALSE(JniBridge::callStaticBool(&answer, c.classPath, c.method, c.signature));
        EXPECT_FALSE(JniBridge::callStaticObject(c.classPath, c.method, c.signature));
        EXPECT_TRUE(answer);
        EXPECT_FALSE(exceptionPending());

        const nlohmann::json expected = {
            {"class", c.classPath}, {"method", c.method}, {"signature", c.signature}, {"found", false}};
        const auto hosts = eventsOf("host");
        // One event from findStaticMethod and one from each of the three call helpers. The class
        // path is reported as it was passed in, even when it is empty.
        ASSERT_EQ(hosts.size(), 4u);
        for (const auto& fields : hosts) EXPECT_EQ(fields, expected);
        EXPECT_EQ(allLogText(), "");
    }
    // The machine is still usable afterwards.
    EXPECT_TRUE(JniBridge::callStaticVoid(kProbe, "ping", "()V"));
    EXPECT_EQ(takeCalls(), "ping");
}

TEST_F(JniBridgeTest, EveryLookupReportsOneHostEvent) {
    EXPECT_TRUE(JniBridge::callStaticVoid(kProbe, "ping", "()V"));
    bool answer = false;
    EXPECT_TRUE(JniBridge::callStaticBool(&answer, kProbe, "isAbove", "(II)Z", 2, 1));
    EXPECT_FALSE(JniBridge::callStaticVoid(kProbe, "absent", "()V"));
    // Found and missing methods are reported alike, in the order of the lookups, and the arguments
    // are not part of the event.
    const std::vector<nlohmann::json> expected = {
        {{"class", kProbe}, {"method", "ping"}, {"signature", "()V"}, {"found", true}},
        {{"class", kProbe}, {"method", "isAbove"}, {"signature", "(II)Z"}, {"found", true}},
        {{"class", kProbe}, {"method", "absent"}, {"signature", "()V"}, {"found", false}},
    };
    EXPECT_EQ(eventsOf("host"), expected);
}

TEST_F(JniBridgeTest, ExceptionsFromTheCallAreClearedAndLogged) {
    // The result is true although Java threw: it says that the method was found and called, not
    // that it finished normally.
    EXPECT_TRUE(JniBridge::callStaticVoid(kProbe, "fail", "(Ljava/lang/String;)V", "boom"));
    EXPECT_FALSE(exceptionPending());
    // The log line names the method with its signature and then the exception with its message, so
    // the text is enough to tell which call failed.
    EXPECT_NE(allLogText().find("Probe.fail(Ljava/lang/String;)V threw java.lang.IllegalStateException: boom"),
              std::string::npos)
        << allLogText();

    bool answer = true;
    EXPECT_TRUE(JniBridge::callStaticBool(&answer, kProbe, "failBool", "()Z"));
    EXPECT_TRUE(answer) << "a call that threw must not write a result";
    EXPECT_FALSE(exceptionPending());
    EXPECT_NE(allLogText().find("java.lang.UnsupportedOperationException: no answer"), std::string::npos);
    EXPECT_EQ(takeCalls(), "fail;failBool");

    // An exception other code left pending is cleared before the lookup, and logged.
    JNIEnv* env = JniBridge::env();
    jclass illegal = env->FindClass("java/lang/IllegalArgumentException");
    // Leaves the exception pending on this thread, as native code does when it calls Java and does
    // not check.
    env->ThrowNew(illegal, "left over");
    // Deleting a local reference is among the few JNI calls allowed while an exception is pending;
    // a class or method lookup is not, which is why the bridge has to clear it first.
    env->DeleteLocalRef(illegal);
    EXPECT_TRUE(JniBridge::callStaticVoid(kProbe, "ping", "()V"));
    EXPECT_FALSE(exceptionPending());
    EXPECT_NE(allLogText().find("IllegalArgumentException: left over"), std::string::npos);
    EXPECT_EQ(takeCalls(), "ping");
}

TEST_F(JniBridgeTest, ArgumentsThatDoNotFitTheSignatureCallNothing) {
    struct Case {
        const char* name;
        std::function<bool()> call;
        const char* logged;
    };
    // Arguments are checked against the signature before Java is entered, and positions in the
    // messages count from 1. A real number is refused for an int even when it is whole, as 1.0 is.
    // The last two rows pass fitting arguments and fail on the return type alone.
    const Case cases[] = {
        {"too few", [] { return JniBridge::callStaticBool(nullptr, kProbe, "isAbove", "(II)Z", 1); },
         "takes 2 arguments, 1 given"},
        {"too many", [] { return JniBridge::callStaticVoid(kProbe, "ping", "()V", 1); }, "takes 0 arguments, 1 given"},
        {"number for an object",
         [] { return JniBridge::callStaticVoid(kProbe, "takeObject", "(Ljava/lang/Object;)V", 3); }, "argument 1 of"},
        {"text for an int", [] { return JniBridge::callStaticBool(nullptr, kProbe, "isAbove", "(II)Z", 1, "2"); },
         "argument 2 of"},
        {"real for an int", [] { return JniBridge::callStaticBool(nullptr, kProbe, "isAbove", "(II)Z", 1.0, 2); },
         "argument 1 of"},
        {"void call of a bool method", [] { return JniBridge::callStaticVoid(kProbe, "isAbove", "(II)Z", 1, 2); },
         "does not return what the call expects"},
        {"object call of a void method", [] { return JniBridge::callStaticObject(kProbe, "ping", "()V"); },
         "does not return what the call expects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log text must come from this case, since several rows expect the same message.
        events_.clear();
        EXPECT_FALSE(c.call());
        // The lookup succeeded, so an empty record is what proves that the method was not entered.
        EXPECT_EQ(takeCalls(), "");
        EXPECT_NE(allLogText().find(c.logged), std::string::npos) << allLogText();
        EXPECT_FALSE(exceptionPending());
    }
}

TEST_F(JniBridgeTest, StringsRoundTrip) {
    struct Case {
        const char* name;
        std::string text;
        const char* codePoints;  // as Java sees them
    };
    // The last two rows are where JNI's modified UTF-8 differs from the standard form. It writes a
    // nul as two bytes, and U+1F692 as the surrogates D83D and DE92 with three bytes each instead
    // of one sequence of four. The explicit length 3 keeps the text from ending at the nul.
    const Case cases[] = {
        {"empty", "", ""},
        {"ascii", "Fire", "46 69 72 65"},
        {"latin", "Grüße", "47 72 fc df 65"},
        {"cjk", "消防", "6d88 9632"},
        {"symbols", "€☃", "20ac 2603"},
        {"embedded nul", std::string("a\0b", 3), "61 0 62"},
        {"outside the basic plane", "🚒", "1f692"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jstring made = JniBridge::newString(c.text);
        ASSERT_NE(made, nullptr);
        // Java's own view is checked before the round trip, because two conversions with matching
        // mistakes would cancel out in the echo.
        EXPECT_EQ(probeString("codePoints", "(Ljava/lang/String;)Ljava/lang/String;", made), c.codePoints);
        EXPECT_EQ(probeString("echo", "(Ljava/lang/String;)Ljava/lang/String;", made), c.text);
        JniBridge::releaseLocal(made);
    }
    // A null Java string reads as empty text.
    EXPECT_EQ(JniBridge::toStdString(nullptr), "");
}

TEST_F(JniBridgeTest, CallsFromAnotherThreadAttachItAsADaemonAndDetachAtItsEnd) {
    JNIEnv* mainEnv = JniBridge::env();
    bool called = false;
    bool sameEnvTwice = false;
    JNIEnv* threadEnv = nullptr;
    int namedWhileRunning = 0;
    // The worker stores its findings in locals that are checked after the join. The sink also
    // appends to events_ from this thread, which needs no lock because the main thread is waiting
    // meanwhile.
    std::thread worker([&] {
        threadEnv = JniBridge::env();
        // Asking twice must give the same env, so the thread is attached once and then reused.
        sameEnvTwice = threadEnv != nullptr && JniBridge::env() == threadEnv;
        called = JniBridge::callStaticVoid(kProbe, "whereAmI", "()V");
        namedWhileRunning = threadsNamed("engine-native");
    });
    // The thread detaches as it ends, so the count of 0 below can be expected only after the join.
    worker.join();
    EXPECT_TRUE(called);
    EXPECT_TRUE(sameEnvTwice);
    // The worker's env is no longer valid here; it is compared as a pointer and not used.
    EXPECT_NE(threadEnv, mainEnv);
    EXPECT_EQ(namedWhileRunning, 1);
    // As a daemon the thread would not keep the VM from shutting down.
    EXPECT_EQ(takeCalls(), "whereAmI engine-native daemon=true");
    EXPECT_EQ(threadsNamed("engine-native"), 0) << "the ended thread is still attached";
    EXPECT_EQ(JniBridge::env(), mainEnv);
}

TEST_F(JniBridgeTest, AClassLoaderRegisteredByTheHostFindsItsClasses) {
    // Shows the starting state, without which the later success would not prove that the loader
    // made the difference.
    EXPECT_FALSE(JniBridge::callStaticVoid(kPlugin, "hello", "(I)V", 1)) << "the plugin is not on the class path";

    JniMethodInfo info;
    // The probe builds a loader for the folder that holds the plugin's classes; the raw lookup is
    // used because the returned object itself is needed.
    ASSERT_TRUE(JniBridge::findStaticMethod(info, kProbe, "loaderFor", "(Ljava/lang/String;)Ljava/lang/ClassLoader;"));
    jstring folder = JniBridge::newString(FB_JAVA_TEST_LOADER_CLASSES);
    jobject loader = info.env->CallStaticObjectMethod(info.cls, info.id, folder);
    ASSERT_FALSE(exceptionPending());
    ASSERT_NE(loader, nullptr);
    JniBridge::releaseLocal(folder);
    JniBridge::releaseLocal(info.cls);

    JniBridge::setClassLoader(loader);
    JniBridge::releaseLocal(loader);  // the bridge keeps its own reference
    EXPECT_TRUE(JniBridge::callStaticVoid(kPlugin, "hello", "(I)V", 7));
    // The dotted form must work through a registered loader too, not just through the VM's own
    // lookup.
    EXPECT_TRUE(JniBridge::callStaticVoid("com.example.plugin.Plugin", "hello", "(I)V", 8));
    // With a loader in place, a missing method or class still fails quietly. The exception the
    // loader throws for an unknown class must not stay pending.
    EXPECT_FALSE(JniBridge::callStaticVoid(kPlugin, "goodbye", "()V"));
    EXPECT_FALSE(JniBridge::callStaticVoid("com/example/plugin/Missing", "hello", "(I)V", 9));
    EXPECT_EQ(takeCalls(), "plugin hello 7;plugin hello 8");
    EXPECT_FALSE(exceptionPending());

    // Something that is not a loader is refused and leaves no loader behind.
    jstring notALoader = JniBridge::newString("loader");
    // A string is a valid object but no loader. The one registered before stays in use, which is
    // why hello 10 still arrives.
    JniBridge::setClassLoader(notALoader);
    JniBridge::releaseLocal(notALoader);
    EXPECT_NE(allLogText().find("not a java.lang.ClassLoader"), std::string::npos);
    EXPECT_TRUE(JniBridge::callStaticVoid(kPlugin, "hello", "(I)V", 10)) << "a refused loader keeps the old one";

    // Null takes the loader away again, so hello 11 finds no class and just hello 10 is in the
    // record.
    JniBridge::setClassLoader(nullptr);
    EXPECT_FALSE(JniBridge::callStaticVoid(kPlugin, "hello", "(I)V", 11));
    EXPECT_EQ(takeCalls(), "plugin hello 10");
}

// Guards the test process's set-up: the JVM takes SIGSEGV on purpose (null
// checks in compiled code, safepoint polls), so its handlers must win over
// the sanitizers' in the same process.
TEST_F(JniBridgeTest, CompiledJavaCodeRunsInsideTheTestProcess) {
    JniMethodInfo info;
    ASSERT_TRUE(JniBridge::findStaticMethod(info, kProbe, "churn", "(I)J"));
    // Enough rounds for the VM to compile the method while it runs.
    const jint rounds = 2000000;
    const jlong nulls = (rounds + 6) / 7;  // every i divisible by 7
    // For 2000000 rounds the multiples of 7 from 0 up number 2000006 / 7 = 285715. The expected
    // result is 2000000 - 2 * 285715 = 1428570, the same as one up for an ordinary round and one
    // down for a null round.
    EXPECT_EQ(info.env->CallStaticLongMethod(info.cls, info.id, rounds), rounds - 2 * nulls);
    EXPECT_FALSE(exceptionPending());
    JniBridge::releaseLocal(info.cls);
}

TEST_F(JniBridgeTest, WithoutAVirtualMachineEverythingIsSkipped) {
    // Takes away the VM that SetUp set, as on a platform without Java.
    JniBridge::setJavaVM(nullptr);
    EXPECT_EQ(JniBridge::javaVM(), nullptr);
    EXPECT_EQ(JniBridge::env(), nullptr);
    JniMethodInfo info;
    EXPECT_FALSE(JniBridge::findStaticMethod(info, kProbe, "ping", "()V"));
    bool answer = true;
    EXPECT_FALSE(JniBridge::callStaticVoid(kProbe, "ping", "()V"));
    EXPECT_FALSE(JniBridge::callStaticBool(&answer, kProbe, "isAbove", "(II)Z", 1, 2));
    EXPECT_FALSE(JniBridge::callStaticObject(kProbe, "make", "()Lcom/example/probe/Probe;"));
    EXPECT_TRUE(answer);
    EXPECT_EQ(JniBridge::newString("text"), nullptr);
    EXPECT_EQ(JniBridge::toStdString(nullptr), "");
    // Releasing null must do nothing, even with no VM to ask.
    JniBridge::releaseLocal(nullptr);
    // Lookups are reported as not found even without a VM, so the events still show what the
    // program tried to call. The string helpers report nothing.
    const std::vector<nlohmann::json> expected = {
        {{"class", kProbe}, {"method", "ping"}, {"signature", "()V"}, {"found", false}},
        {{"class", kProbe}, {"method", "ping"}, {"signature", "()V"}, {"found", false}},
        {{"class", kProbe}, {"method", "isAbove"}, {"signature", "(II)Z"}, {"found", false}},
        {{"class", kProbe}, {"method", "make"}, {"signature", "()Lcom/example/probe/Probe;"}, {"found", false}},
    };
    EXPECT_EQ(eventsOf("host"), expected);

    // The bridge works again as soon as a VM is set. The record then holds this one ping, which
    // shows that none of the earlier calls got through.
    JniBridge::setJavaVM(eng_test::sharedJvm());
    EXPECT_TRUE(JniBridge::callStaticVoid(kProbe, "ping", "()V"));
    EXPECT_EQ(takeCalls(), "ping");
}

}  // namespace
