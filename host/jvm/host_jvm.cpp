/*
 * Starts or joins the process's single Java VM and calls into the host classes over JNI. start()
 * opens libjvm at run time, joins a VM it finds there or creates one, and keeps the outcome in
 * g_start, which started() and env() read afterwards. env() attaches the calling thread,
 * findClass() resolves a class with it, and registerNatives() and callStatic() build on both. Java
 * calls back through nativeLog and nativeMultiTouch, which run the hooks held under g_hookMutex.
 * Without a VM, env() gives null and the calls built on it return false.
 */
#include "host/jvm/host_jvm.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#ifndef FB_LIBJVM_PATH
// A bare name with no slash leaves the search to the dynamic loader's usual paths; the build can
// define a full path instead.
#define FB_LIBJVM_PATH "libjvm.so"
#endif

namespace fb::jvm {

namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;
constexpr const char* kDesktopHost = "org/firebrigade/engine/DesktopHost";
constexpr const char* kSurfaceView = "org/firebrigade/engine/EngineSurfaceView";
constexpr const char* kRenderer = "org/firebrigade/engine/EngineRenderer";

using CreateJavaVm = jint (*)(JavaVM**, void**, void*);
using GetCreatedJavaVms = jint (*)(JavaVM**, jsize, jsize*);

std::recursive_mutex g_startMutex;  // start() binds its own natives, which reads the state again
bool g_startDone = false;
HostJvm::Start g_start;

// Guards only the two hooks below. It is held just long enough to copy or replace one, never while
// a hook runs.
std::mutex g_hookMutex;
HostJvm::LogHook g_logHook;
HostJvm::MultiTouchHook g_multiTouchHook;

// The hook is copied under the lock and called after it is released, so a hook may log again or
// replace itself without a deadlock, and a slow hook does not block other threads.
void say(const std::string& line) {
    HostJvm::LogHook hook;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        hook = g_logHook;
    }
    if (hook) {
        hook(line);
    } else {
        std::fprintf(stderr, "host: %s\n", line.c_str());
    }
}

// libjvm is opened at run time rather than linked, so that a machine without
// a JDK still runs the game (without the host classes). A process that
// already has it (a test binary links it) gets that same copy.
struct JvmLibrary {
    CreateJavaVm create = nullptr;
    GetCreatedJavaVms created = nullptr;
    std::string error;
};

JvmLibrary openJvmLibrary() {
    JvmLibrary lib;
    // RTLD_NOLOAD loads nothing: it gives a handle only when libjvm.so is already in the process.
    // In that case the candidate loop below does not run at all.
    void* handle = dlopen("libjvm.so", RTLD_NOW | RTLD_NOLOAD);
    std::vector<std::string> candidates;
    if (const char* given = std::getenv("FB_LIBJVM")) candidates.emplace_back(given);
    if (const char* home = std::getenv("JAVA_HOME")) candidates.push_back(std::string(home) + "/lib/server/libjvm.so");
    candidates.emplace_back(FB_LIBJVM_PATH);
    std::string tried;
    // The first candidate that opens wins, in the order FB_LIBJVM, JAVA_HOME, built-in path.
    // Failures are joined for the error text, so two bad paths a and b read "a, b". The handle is
    // not closed, because the function pointers taken from it must stay valid.
    for (size_t i = 0; !handle && i < candidates.size(); ++i) {
        handle = dlopen(candidates[i].c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (!handle) tried += (tried.empty() ? "" : ", ") + candidates[i];
    }
    if (!handle) {
        lib.error = "no libjvm (tried " + tried + ")";
        return lib;
    }
    lib.create = reinterpret_cast<CreateJavaVm>(dlsym(handle, "JNI_CreateJavaVM"));
    lib.created = reinterpret_cast<GetCreatedJavaVms>(dlsym(handle, "JNI_GetCreatedJavaVMs"));
    if (!lib.create || !lib.created) lib.error = "libjvm lacks the JNI invocation functions";
    return lib;
}

// Expects no exception to be pending, since it calls into Java itself; takeException clears it
// first. If toString is missing, throws or returns null, the text stays "an exception", and
// whatever that attempt left pending is cleared at the end.
std::string describeThrowable(JNIEnv* env, jthrowable thrown) {
    std::string text = "an exception";
    jclass cls = env->GetObjectClass(thrown);
    jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
    if (toString) {
        auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (!env->ExceptionCheck() && described) {
            const char* chars = env->GetStringUTFChars(described, nullptr);
            if (chars) {
                text = chars;
                env->ReleaseStringUTFChars(described, chars);
            }
        }
        if (described) env->DeleteLocalRef(described);
    }
    env->ExceptionClear();
    env->DeleteLocalRef(cls);
    return text;
}

// Clears a pending exception; returns its description, or empty when there was none.
std::string takeException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return {};
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = describeThrowable(env, thrown);
    env->DeleteLocalRef(thrown);
    return text;
}

// A thread the VM already knows gets its environment straight away. Only JNI_EDETACHED leads to an
// attach; another status, such as an unsupported version, gives null. Attaching as a daemon keeps
// the thread from holding up a VM shutdown.
JNIEnv* attach(JavaVM* vm) {
    JNIEnv* env = nullptr;
    const jint status = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (status == JNI_OK) return env;
    if (status != JNI_EDETACHED) return nullptr;
    char name[] = "host-native";
    JavaVMAttachArgs args{kJniVersion, name, nullptr};
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    return env;
}

JavaVM* createJvm(const JvmLibrary& lib, const std::string& hostClasses, std::string& error) {
    std::vector<std::string> texts = {
        "-Djava.class.path=" + hostClasses,
        "-Xrs",  // the process keeps its own signal handling (Ctrl+C, the window's close)
        "-XX:+UseSerialGC",
        "-XX:-UsePerfData",
        "-Xmx64m",
    };
    // Each option borrows a pointer into texts, so texts must not grow or change after this point
    // and must live until lib.create returns.
    std::vector<JavaVMOption> options(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        options[i].optionString = texts[i].data();
        options[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = kJniVersion;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // With JNI_FALSE an option the VM does not know makes the creation fail with a status instead
    // of being dropped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const jint status = lib.create(&vm, reinterpret_cast<void**>(&env), &args);
    if (status != JNI_OK) {
        error = "JNI_CreateJavaVM failed (status " + std::to_string(status) + ")";
        return nullptr;
    }
    return vm;
}

// new URLClassLoader(new URL[] {new File(path).toURI().toURL()}, ClassLoader.getSystemClassLoader())
jobject makeClassLoader(JNIEnv* env, const std::string& path, std::string& error) {
    jobject result = nullptr;
    // The classes are looked up one by one and the local references are released by hand below,
    // because a native thread that stays attached has no returning Java frame to free them.
    jclass fileClass = env->FindClass("java/io/File");
    jclass uriClass = env->FindClass("java/net/URI");
    jclass urlClass = env->FindClass("java/net/URL");
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jclass urlLoaderClass = env->FindClass("java/net/URLClassLoader");
    jstring text = env->NewStringUTF(path.c_str());
    if (fileClass && uriClass && urlClass && loaderClass && urlLoaderClass && text) {
        jmethodID fileInit = env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V");
        jmethodID toUri = env->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;");
        jmethodID toUrl = env->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;");
        jmethodID systemLoader =
            env->GetStaticMethodID(loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
        jmethodID loaderInit = env->GetMethodID(urlLoaderClass, "<init>", "([Ljava/net/URL;Ljava/lang/ClassLoader;)V");
        // Each step runs only if the one before gave an object and left no exception. A failed
        // method lookup leaves an exception pending too, so the first failure turns all later
        // steps into null.
        jobject file = env->ExceptionCheck() ? nullptr : env->NewObject(fileClass, fileInit, text);
        jobject uri = file && !env->ExceptionCheck() ? env->CallObjectMethod(file, toUri) : nullptr;
        jobject url = uri && !env->ExceptionCheck() ? env->CallObjectMethod(uri, toUrl) : nullptr;
        jobjectArray urls = url && !env->ExceptionCheck() ? env->NewObjectArray(1, urlClass, url) : nullptr;
        jobject parent =
            urls && !env->ExceptionCheck() ? env->CallStaticObjectMethod(loaderClass, systemLoader) : nullptr;
        jobject loader =
            parent && !env->ExceptionCheck() ? env->NewObject(urlLoaderClass, loaderInit, urls, parent) : nullptr;
        // Only a global reference outlives this call and can be used from other threads; the local
        // one is deleted just below.
        if (loader && !env->ExceptionCheck()) result = env->NewGlobalRef(loader);
        for (jobject ref : {file, uri, url, static_cast<jobject>(urls), parent, loader}) {
            if (ref) env->DeleteLocalRef(ref);
        }
    }
    // Picks up the exception of whichever step failed, so the error can name the cause and the
    // caller gets the environment back with nothing pending.
    std::string thrown = takeException(env);
    if (!result) error = "could not make a class loader for " + path + (thrown.empty() ? "" : ": " + thrown);
    for (jobject ref :
         {static_cast<jobject>(fileClass), static_cast<jobject>(uriClass), static_cast<jobject>(urlClass),
          static_cast<jobject>(loaderClass), static_cast<jobject>(urlLoaderClass), static_cast<jobject>(text)}) {
        if (ref) env->DeleteLocalRef(ref);
    }
    return result;
}

// Copies the text so that the VM's buffer can be released at once. Null gives an empty string, and
// so does a failed GetStringUTFChars, whose pending exception is cleared.
std::string javaText(JNIEnv* env, jstring text) {
    if (!text) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear();
        return {};
    }
    std::string copy = chars;
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

// The natives of the desktop host class, called by the host classes on any thread.
void JNICALL nativeLog(JNIEnv* env, jclass, jstring line) { say(javaText(env, line)); }

void JNICALL nativeMultiTouch(JNIEnv*, jclass, jboolean on) {
    HostJvm::MultiTouchHook hook;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        hook = g_multiTouchHook;
    }
    if (hook) hook(on == JNI_TRUE);
}

}  // namespace

// Holds the lock for the whole start, so a second thread waits for the finished result rather than
// seeing half of it.
HostJvm::Start HostJvm::start(const std::string& hostClasses) {
    std::lock_guard<std::recursive_mutex> lock(g_startMutex);
    if (g_startDone) return g_start;
    // Set before the work begins, so a failed start is remembered as well: later calls return the
    // same error and do not try again.
    g_startDone = true;
    // Works on g_start itself, not on a copy: registerNatives at the end reaches the VM through
    // started(), so vm and loader must already be stored there.
    Start& s = g_start;

    std::error_code ec;
    if (hostClasses.empty() || !std::filesystem::exists(hostClasses, ec)) {
        s.error = "the host classes are missing (" + (hostClasses.empty() ? std::string("no path") : hostClasses) + ")";
        return s;
    }
    JvmLibrary lib = openJvmLibrary();
    if (!lib.error.empty()) {
        s.error = lib.error;
        return s;
    }
    JavaVM* existing = nullptr;
    jsize count = 0;
    // The process may already hold a VM, and JNI allows only one. Its class path is fixed by then,
    // so the host classes need their own loader; a VM created here has them on its class path and
    // leaves loader null.
    if (lib.created(&existing, 1, &count) == JNI_OK && count > 0) {
        JNIEnv* env = attach(existing);
        if (!env) {
            s.error = "could not attach to the process's Java VM";
            return s;
        }
        s.loader = makeClassLoader(env, hostClasses, s.error);
        if (!s.loader) return s;
        s.vm = existing;
    } else {
        s.vm = createJvm(lib, hostClasses, s.error);
        if (!s.vm) return s;
        s.created = true;
    }

    std::string error;
    const NativeClass own{kDesktopHost,
                          {{"nativeLog", "(Ljava/lang/String;)V", reinterpret_cast<void*>(&nativeLog)},
                           {"nativeMultiTouch", "(Z)V", reinterpret_cast<void*>(&nativeMultiTouch)}}};
    // A failed binding is only logged: the VM is still usable, and the caller sees a successful
    // start.
    if (!registerNatives(own, error)) say("the host's log and multi-touch hooks are not bound: " + error);
    return s;
}

const HostJvm::Start& HostJvm::started() {
    std::lock_guard<std::recursive_mutex> lock(g_startMutex);
    return g_start;
}

JNIEnv* HostJvm::env() {
    JavaVM* vm = started().vm;
    return vm ? attach(vm) : nullptr;
}

// Tries FindClass first, which is enough when the classes are on the class path. The failed lookup
// leaves an exception that must be cleared before the next JNI call; then the loader kept by
// start() is asked. A null env gives null, so callers may pass env() on unchecked.
jclass HostJvm::findClass(JNIEnv* env, const std::string& classPath) {
    if (!env) return nullptr;
    jclass cls = env->FindClass(classPath.c_str());
    if (cls) return cls;
    env->ExceptionClear();
    jobject loader = started().loader;
    if (!loader) return nullptr;
    std::string dotted = classPath;
    // loadClass wants the dotted name where FindClass wants slashes: "java/io/File" becomes
    // "java.io.File".
    for (char& c : dotted) {
        if (c == '/') c = '.';
    }
    jclass loaderClass = env->GetObjectClass(loader);
    jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    jstring name = env->NewStringUTF(dotted.c_str());
    jobject found = loadClass && name ? env->CallObjectMethod(loader, loadClass, name) : nullptr;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        found = nullptr;
    }
    if (name) env->DeleteLocalRef(name);
    env->DeleteLocalRef(loaderClass);
    return static_cast<jclass>(found);
}

bool HostJvm::registerNatives(const NativeClass& natives, std::string& error) {
    JNIEnv* e = env();
    if (!e) {
        error = "no Java VM";
        return false;
    }
    jclass cls = findClass(e, natives.classPath);
    if (!cls) {
        error = "no class " + natives.classPath;
        return false;
    }
    // The table borrows the character pointers of natives, which therefore has to stay alive and
    // unchanged until RegisterNatives returns.
    std::vector<JNINativeMethod> table;
    for (const NativeMethod& m : natives.methods) {
        if (!m.function) continue;
        table.push_back({const_cast<char*>(m.name.c_str()), const_cast<char*>(m.signature.c_str()), m.function});
    }
    bool ok = true;
    // When every method was skipped there is nothing to bind and the result is true, but the class
    // itself must still have been found.
    if (!table.empty()) {
        const jint status = e->RegisterNatives(cls, table.data(), static_cast<jint>(table.size()));
        const std::string thrown = takeException(e);
        if (status != JNI_OK) {
            error = natives.classPath + ": " + (thrown.empty() ? "RegisterNatives failed" : thrown);
            ok = false;
        }
    }
    e->DeleteLocalRef(cls);
    return ok;
}

void HostJvm::setLogHook(LogHook hook) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_logHook = std::move(hook);
}

void HostJvm::setMultiTouchHook(MultiTouchHook hook) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_multiTouchHook = std::move(hook);
}

// The result tells whether the call went through, not what the method answered. A missing class or
// method gives false without a log line, while a thrown exception is described to the log hook.
// The args must match the signature in number and type, as JNI does not check them.
bool HostJvm::callStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                         const std::vector<jvalue>& args) {
    JNIEnv* e = env();
    if (!e) return false;
    jclass cls = findClass(e, classPath);
    if (!cls) return false;
    bool called = false;
    jmethodID id = e->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (!id) {
        e->ExceptionClear();
    } else {
        std::vector<jvalue> values(args);
        values.push_back(jvalue{});  // never empty, so data() is a real array
        // The character after ')' is the result type: in "(II)V" the bracket is at index 3, so
        // index 4 gives 'V'. Results other than V and Z take the object call, so they must be
        // reference types.
        const char result = signature.empty() ? 'V' : signature[signature.find(')') + 1];
        if (result == 'V') {
            e->CallStaticVoidMethodA(cls, id, values.data());
        } else if (result == 'Z') {
            e->CallStaticBooleanMethodA(cls, id, values.data());
        } else {
            jobject answer = e->CallStaticObjectMethodA(cls, id, values.data());
            if (answer) e->DeleteLocalRef(answer);
        }
        const std::string thrown = takeException(e);
        if (!thrown.empty()) say(classPath + "." + method + " threw " + thrown);
        called = thrown.empty();
    }
    e->DeleteLocalRef(cls);
    return called;
}

bool HostJvm::configure(const std::string& writablePath, long long shareAnswerMillis) {
    JNIEnv* e = env();
    if (!e) return false;
    jvalue path{};
    path.l = e->NewStringUTF(writablePath.c_str());
    jvalue millis{};
    millis.j = static_cast<jlong>(shareAnswerMillis);
    // callStatic runs only if the string was made. The string is a local reference owned here, so
    // it is deleted after the call, and the final clear covers a failed NewStringUTF.
    const bool ok = path.l && callStatic(kDesktopHost, "configure", "(Ljava/lang/String;J)V", {path, millis});
    if (path.l) e->DeleteLocalRef(path.l);
    e->ExceptionClear();
    return ok;
}

bool HostJvm::surfaceCreated(int width, int height) {
    jvalue w{};
    w.i = width;
    jvalue h{};
    h.i = height;
    return callStatic(kRenderer, "surfaceCreated", "(II)V", {w, h});
}

// Asks the Java side directly instead of relying on the hook. No VM, a missing class or method, or
// an exception all read as off, and nothing is left pending.
bool HostJvm::multiTouchOn() {
    JNIEnv* e = env();
    jclass cls = findClass(e, kSurfaceView);
    if (!cls) return false;
    bool on = false;
    jmethodID id = e->GetStaticMethodID(cls, "isMultiTouchOn", "()Z");
    if (id) {
        on = e->CallStaticBooleanMethod(cls, id) == JNI_TRUE;
        if (e->ExceptionCheck()) on = false;
    }
    e->ExceptionClear();
    e->DeleteLocalRef(cls);
    return on;
}

}  // namespace fb::jvm
