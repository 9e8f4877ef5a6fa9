package org.firebrigade.engine;

// The engine's drawing view. The game switches multi-touch through these two
// static methods; the desktop host passes extra fingers only while it is on.
public class EngineSurfaceView {
    private static volatile boolean multiTouch = false;

    public static void multitouchon() {
        set(true);
    }

    public static void multitouchoff() {
        set(false);
    }

    public static boolean isMultiTouchOn() {
        return multiTouch;
    }

    private static void set(boolean on) {
        multiTouch = on;
        DesktopHost.log("multi-touch " + (on ? "on" : "off"));
        DesktopHost.multiTouch(on);
    }
}
