/*
 * Reaches static Java methods from C++ and checks each argument against the textual JNI signature
 * before the call. callStatic looks the method up through findStaticMethod, splits the signature
 * with parseDescriptor, turns the arguments into jvalues with convertArg, and only then calls. The
 * environment comes from env(), which attaches an unknown thread on demand, so setJavaVM has to
 * run before lookups can succeed. The machine pointer is atomic, while the class loader and its
 * method id form a pair guarded by one mutex.
 */
#include "engine/platform/jni/jni_bridge.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/platform/events.h"
#include "engine/platform/jni/utf16.h"
#include "engine/platform/log.h"

namespace eng {

namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;

std::atomic<JavaVM*> g_vm{nullptr};

// The host's class loader, as a global reference, with ClassLoader.loadClass.
std::mutex g_loaderMutex;
// The two are replaced together under the mutex, and loadWithHostLoader treats either one being
// null as having no loader.
jobject g_loader = nullptr;
jmethodID g_loadClass = nullptr;

// A thread that env() attached is detached again when it ends, so that the
// machine does not keep a record of a thread that no longer exists.
struct ThreadAttachment {
    // Stays null on threads that env() did not attach itself, so the destructor leaves a thread
    // owned by the host attached.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

std::string withSeparator(std::string path, char from, char to) {
    std::replace(path.begin(), path.end(), from, to);
    return path;
}

// "Throwable.toString()" of a caught exception, for the log.
std::string describeThrowable(JNIEnv* env, jthrowable thrown) {
    // Remains the answer when toString cannot be found, throws or returns null.
    std::string text = "an exception";
    jclass cls = env->GetObjectClass(thrown);
    jmethodID toString = cls ? env->GetMethodID(cls, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        // The exception check comes first because toStdString makes JNI calls that are not allowed
        // while an exception is pending.
        if (!env->ExceptionCheck() && described) text = JniBridge::toStdString(described);
        if (described) env->DeleteLocalRef(described);
    }
    env->ExceptionClear();
    if (cls) env->DeleteLocalRef(cls);
    return text;
}

// Clears a pending exception, logging what it was; returns whether there was one.
bool clearException(JNIEnv* env, const std::string& where) {
    if (!env->ExceptionCheck()) return false;
    // The reference must be taken before ExceptionClear forgets the exception, and the clearing
    // must come before describeThrowable, which calls into Java.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    logf("jni: %s threw %s", where.c_str(), describeThrowable(env, thrown).c_str());
    env->DeleteLocalRef(thrown);
    return true;
}

// Returns a local reference the caller must release, or null when no loader is registered or
// loadClass throws.
jclass loadWithHostLoader(JNIEnv* env, const std::string& classPath) {
    jobject loader = nullptr;
    jmethodID loadClass = nullptr;
    {
        // The local reference keeps the loader alive if setClassLoader deletes the global one
        // meanwhile. The lock ends before loadClass runs, since that Java code may come back into
        // the bridge.
        std::lock_guard<std::mutex> lock(g_loaderMutex);
        if (g_loader) loader = env->NewLocalRef(g_loader);
        loadClass = g_loadClass;
    }
    if (!loader || !loadClass) return nullptr;
    // loadClass wants the dotted name, "com.example.app.Host", where FindClass wants slashes.
    jstring name = JniBridge::newString(withSeparator(classPath, '/', '.'));
    jobject cls = name ? env->CallObjectMethod(loader, loadClass, name) : nullptr;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();  // ClassNotFoundException: the host does not have it
        cls = nullptr;
    }
    if (name) env->DeleteLocalRef(name);
    env->DeleteLocalRef(loader);
    return static_cast<jclass>(cls);
}

// On a thread attached from native code FindClass has no Java caller to take a loader from and
// uses the system one, which may not know the application's classes. That is when the host's
// loader is needed.
jclass findClass(JNIEnv* env, const std::string& classPath) {
    jclass cls = env->FindClass(withSeparator(classPath, '.', '/').c_str());
    if (cls) return cls;
    env->ExceptionClear();  // NoClassDefFoundError
    return loadWithHostLoader(env, classPath);
}

// The parts of a method descriptor such as "(ILjava/lang/String;)Z".
struct Descriptor {
    std::vector<std::string> params;
    std::string result;
};

// Reads one type at sig[i], array brackets included, and moves i past it; out is written only on
// success. In "[Ljava/lang/String;I" from 0, out becomes "[Ljava/lang/String;" and i stops at 19,
// on the 'I'.
bool parseType(const std::string& sig, size_t& i, std::string& out) {
    const size_t start = i;
    while (i < sig.size() && sig[i] == '[') ++i;
    if (i >= sig.size()) return false;
    if (sig[i] == 'L') {
        const size_t end = sig.find(';', i);
        if (end == std::string::npos) return false;
        i = end + 1;
    } else if (std::string("ZBCSIJFDV").find(sig[i]) != std::string::npos) {
        ++i;
    } else {
        return false;
    }
    out = sig.substr(start, i - start);
    return true;
}

// Succeeds only if the whole text is used up: "(IZ)V" gives the parameters "I" and "Z" and the
// result "V", while "(I)VX" fails on the trailing character.
bool parseDescriptor(const std::string& sig, Descriptor& out) {
    if (sig.empty() || sig[0] != '(') return false;
    size_t i = 1;
    while (i < sig.size() && sig[i] != ')') {
        std::string type;
        if (!parseType(sig, i, type) || type == "V") return false;
        out.params.push_back(type);
    }
    // The loop also stops at the end of the text, which means the closing parenthesis is missing.
    if (i >= sig.size()) return false;
    ++i;
    return parseType(sig, i, out.result) && i == sig.size();
}

// A Java string can be passed for these three types, because String implements CharSequence and
// extends Object.
bool acceptsText(const std::string& type) {
    return type == "Ljava/lang/String;" || type == "Ljava/lang/CharSequence;" || type == "Ljava/lang/Object;";
}

// Converts one argument to the parameter type; Java strings made for text are
// added to madeStrings so that the caller releases them after the call.
bool convertArg(const JniArg& arg, const std::string& type, jvalue& out, std::vector<jobject>& madeStrings) {
    using Kind = JniArg::Kind;
    // parseType never yields an empty type. A first character of 'L' or '[' matches neither group
    // below and reaches the object part.
    const char code = type[0];
    if (std::string("ZBCSIJ").find(code) != std::string::npos) {
        // A real number is refused here rather than cut to a whole one. A Boolean carries 1 or 0
        // in integer().
        if (arg.kind() != Kind::Integer && arg.kind() != Kind::Boolean) return false;
        const int64_t value = arg.integer();
        switch (code) {
            case 'Z':
                out.z = value != 0 ? JNI_TRUE : JNI_FALSE;
                break;
            case 'B':
                // The narrowing casts keep the low bits of a value outside the range: 300 for a
                // byte arrives as 44.
                out.b = static_cast<jbyte>(value);
                break;
            case 'C':
                out.c = static_cast<jchar>(value);
                break;
            case 'S':
                out.s = static_cast<jshort>(value);
                break;
            case 'I':
                out.i = static_cast<jint>(value);
                break;
            default:
                out.j = static_cast<jlong>(value);
                break;
        }
        return true;
    }
    if (code == 'F' || code == 'D') {
        // Whole numbers are welcome for a float or double, so a caller may write 1 instead of 1.0;
        // booleans are not.
        if (arg.kind() != Kind::Real && arg.kind() != Kind::Integer) return false;
        const double value = arg.kind() == Kind::Real ? arg.real() : static_cast<double>(arg.integer());
        if (code == 'F') {
            out.f = static_cast<jfloat>(value);
        } else {
            out.d = value;
        }
        return true;
    }
    // An object or an array.
    if (arg.kind() == Kind::Object) {
        // The reference goes through as given, a null one included; its class is not compared with
        // the type.
        out.l = arg.object();
        return true;
    }
    if (arg.kind() != Kind::Text || !acceptsText(type)) return false;
    out.l = JniBridge::newString(arg.text());
    if (!out.l) return false;
    madeStrings.push_back(out.l);
    return true;
}

}  // namespace

void JniBridge::setJavaVM(JavaVM* vm) {
    // Setting the same machine again returns early and keeps the registered loader.
    JavaVM* old = g_vm.exchange(vm);
    if (old == vm) return;
    // The loader belongs to the old machine; give it back while that machine knows this thread.
    std::lock_guard<std::mutex> lock(g_loaderMutex);
    JNIEnv* oldEnv = nullptr;
    // Asks the old machine directly, because env() would already use the new one.
    if (g_loader && old && old->GetEnv(reinterpret_cast<void**>(&oldEnv), kJniVersion) == JNI_OK) {
        oldEnv->DeleteGlobalRef(g_loader);
    }
    g_loader = nullptr;
    g_loadClass = nullptr;
}

JavaVM* JniBridge::javaVM() { return g_vm.load(); }

JNIEnv* JniBridge::env() {
    JavaVM* vm = javaVM();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    // GetEnv only asks and never attaches, so a thread already known to the machine takes the
    // short way out.
    const jint status = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (status == JNI_OK) return env;
    if (status != JNI_EDETACHED) {
        logf("jni: the Java VM does not offer JNI 1.6 (status %d)", static_cast<int>(status));
        return nullptr;
    }
    char name[] = "engine-native";
    JavaVMAttachArgs attachArgs{kJniVersion, name, nullptr};
    // A daemon, so that the machine's shutdown does not wait for the engine's threads.
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &attachArgs) != JNI_OK) {
        logLine("jni: could not attach this thread to the Java VM");
        return nullptr;
    }
    t_attachment.vm = vm;
    return env;
}

// The new reference and method id are complete before the lock is taken. An object that is refused
// leaves the earlier loader registered; only a null argument clears it.
void JniBridge::setClassLoader(jobject loader) {
    JNIEnv* e = env();
    if (!e) {
        if (loader) logLine("jni: no Java VM, the class loader is ignored");
        return;
    }
    jobject global = nullptr;
    jmethodID loadClass = nullptr;
    if (loader) {
        jclass loaderClass = e->FindClass("java/lang/ClassLoader");
        if (loaderClass && e->IsInstanceOf(loader, loaderClass)) {
            loadClass = e->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
            // The caller's reference may be local, valid only on its thread and until its native
            // call returns, so a global one is kept.
            if (loadClass) global = e->NewGlobalRef(loader);
        } else {
            logLine("jni: the object given as class loader is not a java.lang.ClassLoader; ignored");
        }
        // A failed FindClass or GetMethodID leaves an exception pending.
        e->ExceptionClear();
        if (loaderClass) e->DeleteLocalRef(loaderClass);
        if (!global) return;
    }
    std::lock_guard<std::mutex> lock(g_loaderMutex);
    if (g_loader) e->DeleteGlobalRef(g_loader);
    g_loader = global;
    g_loadClass = loadClass;
}

bool JniBridge::findStaticMethod(JniMethodInfo& info, const std::string& classPath, const std::string& method,
                                 const std::string& signature) {
    // Reset first, so a failed lookup leaves null members instead of those of an earlier one.
    info = JniMethodInfo{};
    bool found = false;
    if (JNIEnv* e = env()) {
        // JNI calls are not allowed with an exception pending; one left by other code ends here.
        clearException(e, "code before looking up " + classPath + "." + method);
        if (jclass cls = findClass(e, classPath)) {
            jmethodID id = e->GetStaticMethodID(cls, method.c_str(), signature.c_str());
            if (id) {
                // The environment and the local class reference belong to this thread, so info
                // must not be used on another.
                info = JniMethodInfo{e, cls, id};
                found = true;
            } else {
                e->ExceptionClear();  // NoSuchMethodError
                e->DeleteLocalRef(cls);
            }
        }
    }
    emitEvent("host", {{"class", classPath}, {"method", method}, {"signature", signature}, {"found", found}});
    return found;
}

jstring JniBridge::newString(const std::string& text) {
    JNIEnv* e = env();
    if (!e) return nullptr;
    const std::u16string units = utf8ToUtf16(text);
    // The length is passed explicitly, so a NUL inside the text does not end the string.
    jstring made = e->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (!made) clearException(e, "NewString");
    return made;
}

void JniBridge::releaseLocal(jobject ref) {
    if (!ref) return;
    if (JNIEnv* e = env()) e->DeleteLocalRef(ref);
}

std::string JniBridge::toStdString(jstring text) {
    if (!text) return {};
    JNIEnv* e = env();
    if (!e) return {};
    const jsize length = e->GetStringLength(text);
    // With length 0, &units[0] still points at the string's terminator, so the empty case needs no
    // branch.
    std::u16string units(static_cast<size_t>(length), u'\0');
    e->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(&units[0]));
    return utf16ToUtf8(units);
}

// The result says whether the call was made, not whether it went well: a method that throws still
// gives true.
bool JniBridge::callStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                           ReturnKind kind, const std::vector<JniArg>& args, bool* boolResult) {
    JniMethodInfo info;
    if (!findStaticMethod(info, classPath, method, signature)) return false;
    JNIEnv* e = info.env;
    if (!e) return false;
    const std::string where = classPath + "." + method + signature;

    Descriptor descriptor;
    const bool parsed = parseDescriptor(signature, descriptor);
    const std::string& result = descriptor.result;
    // JNI does not check that the call variant matches the method's return type, so it is compared
    // here. The Object kind takes arrays too, since "[I" is also an object.
    const bool returnFits = parsed && (kind == ReturnKind::Void      ? result == "V"
                                       : kind == ReturnKind::Boolean ? result == "Z"
                                                                     : result[0] == 'L' || result[0] == '[');
    if (!returnFits) {
        logf("jni: %s does not return what the call expects; not called", where.c_str());
        e->DeleteLocalRef(info.cls);
        return false;
    }
    // The call reads as many values as the signature names, so a shorter array would be read past
    // its end.
    if (descriptor.params.size() != args.size()) {
        logf("jni: %s takes %zu arguments, %zu given; not called", where.c_str(), descriptor.params.size(),
             args.size());
        e->DeleteLocalRef(info.cls);
        return false;
    }
    std::vector<jvalue> values(args.size() + 1);  // never empty, so data() is a real array
    std::vector<jobject> madeStrings;
    bool fits = true;
    // Stops at the first misfit; strings made for earlier arguments are still released below.
    for (size_t i = 0; i < args.size() && fits; ++i) {
        fits = convertArg(args[i], descriptor.params[i], values[i], madeStrings);
        if (!fits) logf("jni: argument %zu of %s does not fit its type; not called", i + 1, where.c_str());
    }
    if (fits) {
        switch (kind) {
            case ReturnKind::Void:
                e->CallStaticVoidMethodA(info.cls, info.id, values.data());
                clearException(e, where);
                break;
            case ReturnKind::Boolean: {
                const jboolean answer = e->CallStaticBooleanMethodA(info.cls, info.id, values.data());
                // After an exception the returned value means nothing, so the exception is tested
                // before the answer is stored.
                if (!clearException(e, where) && boolResult) *boolResult = answer == JNI_TRUE;
                break;
            }
            case ReturnKind::Object: {
                jobject answer = e->CallStaticObjectMethodA(info.cls, info.id, values.data());
                clearException(e, where);
                if (answer) e->DeleteLocalRef(answer);
                break;
            }
        }
    }
    // A natively attached thread has no returning Java call to free its local references, so they
    // would pile up until it detaches.
    for (jobject made : madeStrings) e->DeleteLocalRef(made);
    e->DeleteLocalRef(info.cls);
    return fits;
}

}  // namespace eng
