#include "game/bridge/host_exports.h"

#include <cctype>
#include <climits>

#include "engine/platform/message_box.h"
#include "engine/platform/settings.h"
#include "game/bridge/host_bridge.h"
#include "game/bridge/main_loop_queue.h"

namespace fb {

namespace {

constexpr const char* kVideoAdKey = "isAdColonyAdAvailable";

// Runs on the main loop: nothing of the engine is touched from the host's thread.
void noteVideoAd(const char* message, bool available) {
    runOnMainLoop([message, available] {
        eng::messageBox(message, message);
        eng::UserDefaults::shared().setBool(kVideoAdKey, available);
        eng::UserDefaults::shared().flush();
    });
}

}  // namespace

int bannerValueFromText(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Stops growing once past every int, so that no length of digits overflows.
    long long magnitude = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        if (magnitude <= INT_MAX) magnitude = magnitude * 10 + (text[i] - '0');
    }
    long long value = negative ? -magnitude : magnitude;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    int read = static_cast<int>(value);
    return read == INT_MAX ? INT_MAX : read + 1;
}

void receiveBannerText(const std::string& text) {
    ScalePixels.store(static_cast<float>(bannerValueFromText(text)));
    // After the value, so that a scene that sees the flag sees the value too.
    IsScaleWithAnimation.store(true);
}

}  // namespace fb

extern "C" {

JNIEXPORT void JNICALL Java_com_velmorant_tarvix_jni_AndroidJNI_ScaleMyView(JNIEnv* env, jobject, jstring value) {
    std::string text;
    if (env && value) {
        if (const char* chars = env->GetStringUTFChars(value, nullptr)) {
            text = chars;
            env->ReleaseStringUTFChars(value, chars);
        }
    }
    fb::receiveBannerText(text);
}

JNIEXPORT void JNICALL Java_com_velmorant_tarvix_jni_AndroidJNI_saveShareCallback(JNIEnv*, jobject) {
    isSharing.store(false);
}

JNIEXPORT void JNICALL Java_com_velmorant_tarvix_jni_AndroidJNI_isAdColonyAdAvailable(JNIEnv*, jobject) {
    fb::noteVideoAd("AdColony ad Available", true);
}

JNIEXPORT void JNICALL Java_com_velmorant_tarvix_jni_AndroidJNI_AdColonyVideoShown(JNIEnv*, jobject) {
    fb::noteVideoAd("AdColony Video Compelte", false);
}

}  // extern "C"
