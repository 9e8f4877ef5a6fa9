#pragma once
// The game's side of the border with the host application: the calls the
// scenes make to it, and the values its callbacks leave for the main loop.
#include <atomic>

// Written by the host's callbacks, possibly from the host's own thread; read
// on the main loop.
// The game view's height in percent of the screen; negative: the view keeps
// its bottom edge and the band opens at the top. 100 at start.
extern std::atomic<float> ScalePixels;
// A new ScalePixels waits to be applied; the running scene clears it.
extern std::atomic<bool> IsScaleWithAnimation;
// A screenshot share is under way; only the host's share callback clears it.
extern std::atomic<bool> isSharing;

// Static calls to the host. Each looks its Java method up through the
// engine's JNI bridge; a method the host lacks is skipped without a word.
class demoClass {
public:
    static constexpr const char* kMainActivityClass = "com/mirobu/kids/toddlers/zuvikaPlayTown/zuvikaplaytown";
    static constexpr const char* kBridgeClass = "com/velmorant/tarvix/jni/AndroidJNI";
    static constexpr const char* kSurfaceViewClass = "org/firebrigade/engine/EngineSurfaceView";
    // What the main activity's instance getters return.
    static constexpr const char* kActivitySignature = "()Lcom/mirobu/kids/toddlers/zuvikaPlayTown/zuvikaplaytown;";
    // The screenshot the settings panel saves for sharing, in the writable folder.
    static constexpr const char* kShareFile = "Image_Save.png";

    // Whether the title screen is showing (mainScreenTrue / mainScreenFalse).
    static void OKUPromotion_ShowHomeScreenPopup(bool shown);
    // A full-screen ad (displayInterstitial).
    static void ShowFullScreenAd();
    // The share sheet for the saved screenshot (SaveImageAndroidJNI); the
    // host answers through the share callback. False when the host's method
    // could not be reached (nothing was called, no answer will come).
    static bool Open_Share_Sheet();
    // Multi-touch of the host's view (multitouchon / multitouchoff).
    static void setMultiTouchOn(bool on);
    // The main activity's instance; the answer is not used.
    static void getInstance();

    // Nothing to do on this platform.
    static void OKUPromotion_ShowMoreButton() {}
    static void OKUPromotion_HideMoreButton() {}
    static void Initialize_AdmobBanner() {}
    static void LoadOKUPromotion() {}
};
