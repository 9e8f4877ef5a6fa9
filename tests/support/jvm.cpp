#include "support/jvm.h"

#include <cstdio>
#include <string>
#include <vector>

namespace eng_test {

namespace {

JavaVM* createJvm() {
    JavaVM* existing = nullptr;
    jsize count = 0;
    if (JNI_GetCreatedJavaVMs(&existing, 1, &count) == JNI_OK && count > 0) return existing;

    std::vector<std::string> texts = {
        std::string("-Djava.class.path=") + FB_JAVA_TEST_CLASSPATH,
        "-Xrs",              // leave SIGINT, SIGTERM, SIGQUIT and SIGHUP to the process
        "-Xcheck:jni",       // misuse of JNI fails loudly in tests instead of corrupting state
        "-XX:+UseSerialGC",  // fewer VM threads
        "-XX:-UsePerfData",  // no shared-memory statistics file
        "-Xmx128m",
    };
    std::vector<JavaVMOption> options(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        options[i].optionString = texts[i].data();
        options[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const jint status = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (status != JNI_OK) {
        std::fprintf(stderr, "tests: could not create the Java VM (status %d)\n", static_cast<int>(status));
        return nullptr;
    }
    return vm;
}

}  // namespace

JavaVM* sharedJvm() {
    static JavaVM* const vm = createJvm();
    return vm;
}

}  // namespace eng_test
