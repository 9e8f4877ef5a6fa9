package org.firebrigade.engine;

import java.io.File;

// What the desktop and headless hosts tell the host classes, and the two ways
// those classes report back: a log line and the multi-touch switch. The
// native side is registered by the host process; where it is not, lines go to
// standard error and the switch is only remembered.
public final class DesktopHost {
    private static volatile String writablePath = "";
    // Below zero: nobody answers a share here (the headless host's script does).
    private static volatile long shareAnswerMillis = -1;

    private DesktopHost() {}

    private static native void nativeLog(String line);

    private static native void nativeMultiTouch(boolean on);

    // writable: the engine's writable folder; shareAnswerMillis: how long the
    // pretend share sheet stays open, or -1 for none.
    public static void configure(String writable, long answerMillis) {
        writablePath = writable == null ? "" : writable;
        shareAnswerMillis = answerMillis;
    }

    public static long shareAnswerMillis() {
        return shareAnswerMillis;
    }

    // Where the engine put a file of that name.
    public static File writableFile(String name) {
        return new File(writablePath.isEmpty() ? "." : writablePath, name);
    }

    public static void log(String line) {
        try {
            nativeLog(line);
        } catch (UnsatisfiedLinkError notRegistered) {
            System.err.println("host: " + line);
        }
    }

    public static void multiTouch(boolean on) {
        try {
            nativeMultiTouch(on);
        } catch (UnsatisfiedLinkError notRegistered) {
            // No window to tell: the flag in the view is all there is.
        }
    }
}
