package org.firebrigade.engine;

// The engine's renderer. When its drawing surface is created, and again each
// time the surface is made anew, it hands the surface size in pixels to the
// game's library, which starts the game the first time and restores its
// drawing state afterwards.
public class EngineRenderer {
    private static EngineRenderer current;

    private native void nativeInit(int width, int height);

    public static synchronized void surfaceCreated(int width, int height) {
        if (current == null) {
            current = new EngineRenderer();
        }
        current.nativeInit(width, height);
    }
}
