package com.tallowpine.GlimmerFete;

import java.util.ArrayList;
import java.util.List;

/**
 * Stand-in for the host activity in the JNI tests: the four static methods the game calls, with
 * the signatures the real activity has, each recording the call instead of showing an ad or
 * saving a picture. The tests read the record back through takeCalls().
 */
public final class AppActivity {
    private static final List<String> calls = new ArrayList<>();

    /** Set by a test: the next showInterstitial throws, as a failing ad network might. */
    static boolean failNextShow;

    private AppActivity() {}

    private static synchronized void record(String call) {
        calls.add(call);
    }

    public static void cacheInterstitial() {
        record("cacheInterstitial");
    }

    public static void showInterstitial() {
        record("showInterstitial");
        if (failNextShow) {
            failNextShow = false;
            throw new IllegalStateException("ad network down");
        }
    }

    /**
     * Set by a test: a rewarded video counts as watched as soon as it is asked for, and the
     * answer goes back through the game's store, as the real activity's ad callback does.
     */
    static boolean answerVideos;

    public static void ApplovinInterstitial() {
        record("ApplovinInterstitial");
        if (answerVideos) nativeSetStoredBool("AllowApplovin", true);
    }

    public static void SaveImageAndroidJNI(boolean flag) {
        record(flag ? "SaveImageAndroidJNI true" : "SaveImageAndroidJNI false");
    }

    /** The game library's answers channel, as the real activity declares it (see host_store.h). */
    static native void nativeSetStoredBool(String key, boolean value);

    static native boolean nativeGetStoredBool(String key, boolean fallback);

    /** The game library's scripted play (main/android/game_library.cpp); 0 when it all passed. */
    static native int nativePlayScript(String filesDir, String assetDir, String scriptPath);

    /** Every call since the last take, in order; the record starts empty again. */
    static synchronized String[] takeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    /** How many calls are recorded, without taking them (cheap after 100,000 calls). */
    static synchronized int callCount() {
        return calls.size();
    }

    /** Live Java threads of that name: a native thread still attached to the VM shows up here. */
    static int liveThreadsNamed(String name) {
        int count = 0;
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            if (thread.getName().equals(name)) count++;
        }
        return count;
    }

    /** Loads a native library the way the real activity loads the game: from this class. */
    static void loadLibrary(String path) {
        System.load(path);
    }
}
