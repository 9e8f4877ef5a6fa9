#pragma once
// The engine's side of the border with a Java host. The library's load hook
// hands over the virtual machine; game code then reaches the host's static
// methods by class path ("com/example/app/Host"), name and JNI signature.
// A class or method the host does not have is skipped: the lookup reports
// found=false, logs nothing and leaves no Java exception pending. Every lookup
// is reported as a "host" event with class, method, signature and found.
#include <jni.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace eng {

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass cls = nullptr;  // a local reference: give it back with JniBridge::releaseLocal
    jmethodID id = nullptr;
};

// One argument of a convenience call. It keeps what kind of C++ value it was
// given, and the call converts it to the type the signature names: JNI's
// variadic calls would silently misread an int passed for a long or a float.
// Text (std::string, const char*) becomes a Java string for the call only.
class JniArg {
public:
    enum class Kind { Boolean, Integer, Real, Object, Text };

    JniArg(bool value) : kind_(Kind::Boolean), integer_(value ? 1 : 0) {}  // NOLINT: implicit by design
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    JniArg(T value) : kind_(Kind::Integer), integer_(static_cast<int64_t>(value)) {}  // NOLINT
    template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    JniArg(T value) : kind_(Kind::Real), real_(static_cast<double>(value)) {}  // NOLINT
    template <class T,
              std::enable_if_t<std::is_pointer_v<T> && std::is_base_of_v<_jobject, std::remove_pointer_t<T>>, int> = 0>
    JniArg(T value) : kind_(Kind::Object), object_(value) {}                  // NOLINT
    JniArg(std::nullptr_t) : kind_(Kind::Object) {}                           // NOLINT
    JniArg(const char* text) : kind_(Kind::Text), text_(text ? text : "") {}  // NOLINT
    JniArg(const std::string& text) : kind_(Kind::Text), text_(text) {}       // NOLINT

    Kind kind() const { return kind_; }
    int64_t integer() const { return integer_; }
    double real() const { return real_; }
    jobject object() const { return object_; }
    const std::string& text() const { return text_; }

private:
    Kind kind_;
    int64_t integer_ = 0;
    double real_ = 0.0;
    jobject object_ = nullptr;
    std::string text_;
};

class JniBridge {
public:
    // Kept from the load hook; nullptr forgets the machine (every lookup then fails).
    static void setJavaVM(JavaVM* vm);
    static JavaVM* javaVM();
    // The calling thread's environment, attaching the thread (as a daemon, detached
    // again when the thread ends) if the machine does not know it yet; nullptr
    // without a machine.
    static JNIEnv* env();

    // Hosts that load their classes through their own loader register it here;
    // classes FindClass cannot see are then asked of loader.loadClass. nullptr clears.
    static void setClassLoader(jobject loader);

    // Fills info and returns true when the class and the static method exist.
    static bool findStaticMethod(JniMethodInfo& info, const std::string& classPath, const std::string& method,
                                 const std::string& signature);

    // A new local Java string from UTF-8 text; nullptr without a machine.
    static jstring newString(const std::string& text);
    static void releaseLocal(jobject ref);
    // UTF-8 text of a Java string; empty for nullptr.
    static std::string toStdString(jstring text);

    // Find and call a static method in one step. Each returns true when the
    // method was found and called. A Java exception thrown by the call is
    // cleared and logged; arguments that do not fit the signature are logged
    // and nothing is called.
    template <class... Args>
    static bool callStaticVoid(const std::string& classPath, const std::string& method, const std::string& signature,
                               const Args&... args) {
        return callStatic(classPath, method, signature, ReturnKind::Void, {JniArg(args)...}, nullptr);
    }
    // *result receives the method's answer; it is left alone when nothing was
    // called or the call threw.
    template <class... Args>
    static bool callStaticBool(bool* result, const std::string& classPath, const std::string& method,
                               const std::string& signature, const Args&... args) {
        return callStatic(classPath, method, signature, ReturnKind::Boolean, {JniArg(args)...}, result);
    }
    // For host methods whose returned object the caller does not need: it is
    // released straight away.
    template <class... Args>
    static bool callStaticObject(const std::string& classPath, const std::string& method, const std::string& signature,
                                 const Args&... args) {
        return callStatic(classPath, method, signature, ReturnKind::Object, {JniArg(args)...}, nullptr);
    }

private:
    enum class ReturnKind { Void, Boolean, Object };
    static bool callStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                           ReturnKind kind, const std::vector<JniArg>& args, bool* boolResult);
};

}  // namespace eng
