package com.example.probe;

import java.io.File;
import java.net.MalformedURLException;
import java.net.URL;
import java.net.URLClassLoader;

// Static methods of several signatures for the native bridge tests. Every call
// is noted, with its arguments, so that a test can see exactly what reached Java.
public final class Probe {
    private static final StringBuilder calls = new StringBuilder();

    public static synchronized void note(String call) {
        if (calls.length() > 0) calls.append(';');
        calls.append(call);
    }

    // The calls noted since the last time, separated by ';'.
    public static synchronized String takeCalls() {
        String taken = calls.toString();
        calls.setLength(0);
        return taken;
    }

    public static void ping() {
        note("ping");
    }

    public static void mixed(boolean z, byte b, char c, short s, int i, long j, float f, double d, String text) {
        note("mixed " + z + " " + b + " " + (int) c + " " + s + " " + i + " " + j + " " + f + " " + d + " " + text);
    }

    public static boolean isAbove(int value, int limit) {
        note("isAbove " + value + " " + limit);
        return value > limit;
    }

    public static Probe make() {
        note("make");
        return new Probe();
    }

    public static void takeObject(Object value) {
        note("takeObject " + (value == null ? "null" : value.getClass().getName()));
    }

    public static String echo(String text) {
        note("echo");
        return text;
    }

    // The code points of the text in hex, separated by blanks, as Java sees them.
    public static String codePoints(String text) {
        StringBuilder out = new StringBuilder();
        text.codePoints().forEach(cp -> {
            if (out.length() > 0) out.append(' ');
            out.append(Integer.toHexString(cp));
        });
        return out.toString();
    }

    public static void fail(String message) {
        note("fail");
        throw new IllegalStateException(message);
    }

    public static boolean failBool() {
        note("failBool");
        throw new UnsupportedOperationException("no answer");
    }

    public static void whereAmI() {
        Thread current = Thread.currentThread();
        note("whereAmI " + current.getName() + " daemon=" + current.isDaemon());
    }

    public static int threadsNamed(String name) {
        int count = 0;
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            if (thread.getName().equals(name)) count++;
        }
        return count;
    }

    // Busy work that gets compiled and meets null checks, allocation and
    // safepoints: the JVM handles SIGSEGV for these itself, which a native test
    // process (with its sanitizers) has to leave to it.
    public static long churn(int rounds) {
        long sum = 0;
        Object[] keep = new Object[64];
        for (int i = 0; i < rounds; i++) {
            keep[i & 63] = new int[16];
            String text = (i % 7 == 0) ? null : "x";
            try {
                sum += text.length();
            } catch (NullPointerException e) {
                sum -= 1;
            }
        }
        System.gc();
        return sum + keep.length - 64;
    }

    // A loader for classes kept in a folder outside the class path, as a host might use.
    public static ClassLoader loaderFor(String folder) throws MalformedURLException {
        return new URLClassLoader(new URL[] {new File(folder).toURI().toURL()}, Probe.class.getClassLoader());
    }
}
