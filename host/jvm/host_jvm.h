#pragma once
// The Java side of a host process: the JVM with the host classes (the main
// activity, the bridge class, the engine's view and renderer) and the natives
// those classes call, bound to functions of this process.
//
// One JVM per process: start() creates it, or joins the one the process
// already has (a test binary's) and then reaches the host classes through a
// class loader of their own, which the caller hands to the engine's JNI
// bridge. Knows nothing of the engine, so that this shared library holds no
// second copy of the engine's state; what it has to say goes to a log hook.
//
//   fb::jvm::HostJvm::Start started = fb::jvm::HostJvm::start(classesDir);
//   if (!started.vm) { log(started.error); run without Java }
//   eng::JniBridge::setJavaVM(started.vm); eng::JniBridge::setClassLoader(started.loader);
//   fb::jvm::HostJvm::registerNatives(fb::jvm::gameNatives());
#include <jni.h>

#include <functional>
#include <string>
#include <vector>

namespace fb::jvm {

// One Java native method and the C function behind it (JNI's RegisterNatives).
struct NativeMethod {
    std::string name;
    std::string signature;
    void* function = nullptr;  // null: left alone (the function is not in this process)
};

struct NativeClass {
    std::string classPath;  // "com/example/Host"
    std::vector<NativeMethod> methods;
};

class HostJvm {
public:
    struct Start {
        JavaVM* vm = nullptr;      // null: no JVM; `error` says why
        jobject loader = nullptr;  // a global reference; null when the classes are on the class path
        bool created = false;      // false: an existing JVM was joined
        std::string error;
    };

    // Starts or joins the JVM with the host classes (a folder or a jar). Later
    // calls return what the first one did, whatever path they give.
    static Start start(const std::string& hostClasses);
    static const Start& started();

    // The calling thread's environment (attached as a daemon if needed); null without a JVM.
    static JNIEnv* env();
    // A class of the host classes as a local reference, or null (no exception left pending).
    static jclass findClass(JNIEnv* env, const std::string& classPath);

    // Binds each method with a function; false, with `error`, when the class or
    // a method is missing. Methods without a function are skipped.
    static bool registerNatives(const NativeClass& natives, std::string& error);

    // Where the log lines of the host classes go (from any thread); unset: standard error.
    using LogHook = std::function<void(const std::string& line)>;
    // Told when the game switches the view's multi-touch.
    using MultiTouchHook = std::function<void(bool on)>;
    static void setLogHook(LogHook hook);
    static void setMultiTouchHook(MultiTouchHook hook);

    // Tells the host classes the engine's writable folder and how long the
    // pretend share sheet stays open before it answers (negative: it never does).
    static bool configure(const std::string& writablePath, long long shareAnswerMillis);
    // The renderer's surface was created (again): the engine's renderer class
    // passes the size on to the game's library. False when it could not be called.
    static bool surfaceCreated(int width, int height);
    // The view's multi-touch switch as the host classes hold it.
    static bool multiTouchOn();

    // Calls a static void or object method of the host classes; false when it
    // is missing or threw (the exception is cleared and goes to the log hook).
    static bool callStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                           const std::vector<jvalue>& args = {});
};

}  // namespace fb::jvm
