// The device-style native library: it loads on its own and exports exactly
// the entry points a host calls, nothing of the engine or the game.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>

#ifndef FB_NATIVE_LIBRARY
#error "FB_NATIVE_LIBRARY must name libfirebrigade.so"
#endif

namespace {

const char* const kExports[] = {
    "JNI_OnLoad",
    "Java_org_firebrigade_engine_EngineRenderer_nativeInit",
    "Java_com_velmorant_tarvix_jni_AndroidJNI_ScaleMyView",
    "Java_com_velmorant_tarvix_jni_AndroidJNI_saveShareCallback",
    "Java_com_velmorant_tarvix_jni_AndroidJNI_isAdColonyAdAvailable",
    "Java_com_velmorant_tarvix_jni_AndroidJNI_AdColonyVideoShown",
};

TEST(NativeLibrary, ExportsTheHostEntryPointsOnly) {
    void* library = dlopen(FB_NATIVE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name : kExports) EXPECT_NE(dlsym(library, name), nullptr) << name;
    // Engine and game code stay inside.
    EXPECT_EQ(dlsym(library, "_ZN3eng8Director6sharedEv"), nullptr);
    EXPECT_EQ(dlsym(library, "_ZN2fb14makeApplicationEv"), nullptr);

    using LoadHook = jint (*)(JavaVM*, void*);
    auto onLoad = reinterpret_cast<LoadHook>(dlsym(library, "JNI_OnLoad"));
    ASSERT_NE(onLoad, nullptr);
    EXPECT_EQ(onLoad(nullptr, nullptr), JNI_VERSION_1_4);
    dlclose(library);
}

}  // namespace
