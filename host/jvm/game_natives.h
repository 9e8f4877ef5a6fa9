#pragma once
// The natives of the host classes that the game's library exports: on a
// device the JVM finds them by name in the loaded library; here the library
// is linked into the host process, so the host binds them by address.
//
// Until the game is part of the build they are weak references and resolve
// to null, which registerNatives skips; FB_HAVE_GAME makes them ordinary
// references, so that the linker fails loudly if one goes missing.
#include <jni.h>

#include <vector>

#include "host/jvm/host_jvm.h"

#ifdef FB_HAVE_GAME
#define FB_GAME_EXPORT
#else
#define FB_GAME_EXPORT __attribute__((weak))
#endif

extern "C" {
FB_GAME_EXPORT jint JNI_OnLoad(JavaVM* vm, void* reserved);
FB_GAME_EXPORT void Java_org_firebrigade_engine_EngineRenderer_nativeInit(JNIEnv* env, jobject self, jint width,
                                                                          jint height);
FB_GAME_EXPORT void Java_com_velmorant_tarvix_jni_AndroidJNI_ScaleMyView(JNIEnv* env, jobject self, jstring value);
FB_GAME_EXPORT void Java_com_velmorant_tarvix_jni_AndroidJNI_saveShareCallback(JNIEnv* env, jobject self);
FB_GAME_EXPORT void Java_com_velmorant_tarvix_jni_AndroidJNI_isAdColonyAdAvailable(JNIEnv* env, jobject self);
FB_GAME_EXPORT void Java_com_velmorant_tarvix_jni_AndroidJNI_AdColonyVideoShown(JNIEnv* env, jobject self);
}

namespace fb::jvm {

inline std::vector<NativeClass> gameNatives() {
    auto fn = [](auto* function) { return reinterpret_cast<void*>(function); };
    return {
        {"org/firebrigade/engine/EngineRenderer",
         {{"nativeInit", "(II)V", fn(&Java_org_firebrigade_engine_EngineRenderer_nativeInit)}}},
        {"com/velmorant/tarvix/jni/AndroidJNI",
         {{"ScaleMyView", "(Ljava/lang/String;)V", fn(&Java_com_velmorant_tarvix_jni_AndroidJNI_ScaleMyView)},
          {"saveShareCallback", "()V", fn(&Java_com_velmorant_tarvix_jni_AndroidJNI_saveShareCallback)},
          {"isAdColonyAdAvailable", "()V", fn(&Java_com_velmorant_tarvix_jni_AndroidJNI_isAdColonyAdAvailable)},
          {"AdColonyVideoShown", "()V", fn(&Java_com_velmorant_tarvix_jni_AndroidJNI_AdColonyVideoShown)}}},
    };
}

}  // namespace fb::jvm
