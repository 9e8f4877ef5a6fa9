package com.velmorant.tarvix.jni;

import java.io.File;

import org.firebrigade.engine.DesktopHost;

// The bridge between the game's library and the host: the library calls the
// static method, the host calls the four natives (exported by the library).
public class AndroidJNI {
    public native void ScaleMyView(String value);

    public native void saveShareCallback();

    public native void isAdColonyAdAvailable();

    public native void AdColonyVideoShown();

    // The settings panel saved its screenshot under this name in the engine's
    // writable folder. The desktop has no share sheet: it says where the file
    // is and, after a moment, answers as a closed sheet would.
    public static void SaveImageAndroidJNI(String fileName) {
        File picture = DesktopHost.writableFile(fileName == null ? "" : fileName);
        String where = picture.isFile() ? "saved at " + picture.getPath()
                                        : "expected at " + picture.getPath() + ", but there is no such file";
        long delay = DesktopHost.shareAnswerMillis();
        if (delay < 0) {
            DesktopHost.log("share: " + fileName + " " + where + "; the share sheet is left open");
            return;
        }
        DesktopHost.log("share: " + fileName + " " + where + "; the share sheet closes in " + delay + " ms");
        Thread sheet = new Thread(() -> closeSheetAfter(delay), "share-sheet");
        sheet.setDaemon(true);
        sheet.start();
    }

    private static void closeSheetAfter(long delay) {
        try {
            Thread.sleep(delay);
        } catch (InterruptedException stopped) {
            Thread.currentThread().interrupt();
            return;
        }
        try {
            new AndroidJNI().saveShareCallback();
        } catch (UnsatisfiedLinkError notRegistered) {
            DesktopHost.log("share: the game's library did not register saveShareCallback; no answer sent");
        }
    }
}
