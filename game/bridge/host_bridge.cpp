/*
 * Turns the scenes' requests into static Java calls through the JNI bridge, and holds the atomics
 * through which the host's callbacks answer on their own thread.
 */
#include "game/bridge/host_bridge.h"

#include "engine/platform/jni/jni_bridge.h"

std::atomic<float> ScalePixels{100.0f};
std::atomic<bool> IsScaleWithAnimation{false};
std::atomic<bool> isSharing{false};

void demoClass::OKUPromotion_ShowHomeScreenPopup(bool shown) {
    eng::JniBridge::callStaticObject(kMainActivityClass, shown ? "mainScreenTrue" : "mainScreenFalse",
                                     kActivitySignature);
}

void demoClass::ShowFullScreenAd() { eng::JniBridge::callStaticVoid(kMainActivityClass, "displayInterstitial", "()V"); }

// The result matters to a caller that waits on isSharing: after false no share callback will come
// to clear it.
bool demoClass::Open_Share_Sheet() {
    // The bridge makes the Java string for the call and releases it after.
    return eng::JniBridge::callStaticVoid(kBridgeClass, "SaveImageAndroidJNI", "(Ljava/lang/String;)V",
                                          std::string(kShareFile));
}

void demoClass::setMultiTouchOn(bool on) {
    eng::JniBridge::callStaticVoid(kSurfaceViewClass, on ? "multitouchon" : "multitouchoff", "()V");
}

void demoClass::getInstance() {
    eng::JniBridge::callStaticObject(kMainActivityClass, "getInstance", kActivitySignature);
}
