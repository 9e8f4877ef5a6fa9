#pragma once
// The functions the host's bridge class calls back. The host may call them
// from its own thread: they only store a value or queue work for the main loop.
#include <jni.h>

#include <string>

extern "C" {
// The banner's value as text: ScalePixels becomes that number + 1 and the
// running scene is told to follow it.
JNIEXPORT void JNICALL Java_com_velmorant_tarvix_jni_AndroidJNI_ScaleMyView(JNIEnv* env, jobject thiz, jstring value);
// The share sheet closed: isSharing is cleared.
JNIEXPORT void JNICALL Java_com_velmorant_tarvix_jni_AndroidJNI_saveShareCallback(JNIEnv* env, jobject thiz);
// A video ad became available / was shown: a message box and the stored flag
// "isAdColonyAdAvailable", both on the main loop in the next frame.
JNIEXPORT void JNICALL Java_com_velmorant_tarvix_jni_AndroidJNI_isAdColonyAdAvailable(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL Java_com_velmorant_tarvix_jni_AndroidJNI_AdColonyVideoShown(JNIEnv* env, jobject thiz);
}

namespace fb {

// The banner text read as a decimal int the way the C library's atoi reads
// it (leading blanks, a sign, digits up to the first other character; no
// digits give 0), plus one. Out-of-range values stop at the int's limits.
int bannerValueFromText(const std::string& text);
// What the banner export does once it has the text; hosts without a Java VM
// call it directly.
void receiveBannerText(const std::string& text);

}  // namespace fb
