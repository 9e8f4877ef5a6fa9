package com.example.plugin;

import com.example.probe.Probe;

// Compiled outside the test class path: only a registered class loader finds it.
public final class Plugin {
    public static void hello(int value) {
        Probe.note("plugin hello " + value);
    }
}
