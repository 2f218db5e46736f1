package com.tallowpine.GlimmerFete;

import android.app.Activity;
import android.content.ContentResolver;
import android.os.Handler;
import android.os.Looper;
import android.util.Log;
import java.io.File;
import java.text.SimpleDateFormat;
import java.util.Date;
import java.util.Locale;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.function.Consumer;
import org.libsdl.app.SDLActivity;

/**
 * The host activity of Glimmer Fete. The game reaches it only through the four static methods
 * below, looked up from native code by name and signature; it hears back only through the game's
 * persistent store ("AllowApplovin", "rectads"). Written for Android 10 (API 29) and later.
 *
 * <p>The static methods are called on the game's thread and return at once: nothing here may
 * block the game, and nothing may throw back into it.
 */
public class AppActivity extends SDLActivity {
    private static final String TAG = "GlimmerFete";
    private static final String CAPTURED_PICTURE = "Image.png";
    private static final long RECT_AD_POLL_MS = 500;

    private static volatile AppActivity current;
    private static volatile AdNetwork ads = AdNetwork.NONE;
    // One at a time, in order: two quick captures give two album entries, the later one last.
    private static final ExecutorService albumWriter = Executors.newSingleThreadExecutor();

    private final Handler ui = new Handler(Looper.getMainLooper());
    private boolean rectAdShown;

    /** Native side of the game library (host/jni/host_store.cpp). */
    static native void nativeSetStoredBool(String key, boolean value);

    static native boolean nativeGetStoredBool(String key, boolean fallback);

    /**
     * Plays a play script headless against this activity as the host (the game library's
     * scripted entry, main/android/game_library.cpp): for instrumented tests on a device. Returns
     * 0 when every check passed, 1 when one failed, 2 when the script cannot run.
     */
    static native int nativePlayScript(String filesDir, String assetDir, String scriptPath);

    /** Plugs in the publisher's ad network; null means none. */
    public static void setAdNetwork(AdNetwork network) {
        ads = network != null ? network : AdNetwork.NONE;
    }

    @Override
    protected String[] getLibraries() {
        // The game library last: SDL runs its SDL_main, and the VM calls its JNI_OnLoad from here,
        // inside this activity's class loader.
        return new String[] {"SDL2", "SDL2_image", "SDL2_mixer", "glimmerfete"};
    }

    @Override
    protected void onResume() {
        super.onResume();
        current = this;
        ui.post(pollRectAd);
    }

    @Override
    protected void onPause() {
        ui.removeCallbacks(pollRectAd);
        super.onPause();
    }

    @Override
    protected void onDestroy() {
        if (current == this) current = null;
        super.onDestroy();
    }

    // The game says through "rectads" when the loading screen or the exit popup is up.
    private final Runnable pollRectAd =
            new Runnable() {
                @Override
                public void run() {
                    boolean wanted = nativeGetStoredBool("rectads", false);
                    if (wanted != rectAdShown) {
                        rectAdShown = wanted;
                        final boolean visible = wanted;
                        guarded(activity -> ads.setRectangleAdVisible(activity, visible));
                    }
                    ui.postDelayed(this, RECT_AD_POLL_MS);
                }
            };

    public static void cacheInterstitial() {
        onUiThread(activity -> ads.prepareInterstitial(activity));
    }

    public static void showInterstitial() {
        onUiThread(activity -> ads.showInterstitial(activity));
    }

    public static void ApplovinInterstitial() {
        onUiThread(
                activity ->
                        ads.showRewardedVideo(
                                activity, () -> nativeSetStoredBool("AllowApplovin", true)));
    }

    /** Called once Image.png is complete in the game's writable directory (getFilesDir()). */
    public static void SaveImageAndroidJNI(boolean copyToAlbum) {
        AppActivity activity = current;
        if (!copyToAlbum || activity == null) return;
        File picture = new File(activity.getFilesDir(), CAPTURED_PICTURE);
        ContentResolver resolver = activity.getApplicationContext().getContentResolver();
        String name =
                "GlimmerFete-"
                        + new SimpleDateFormat("yyyyMMdd-HHmmss", Locale.US).format(new Date())
                        + ".png";
        albumWriter.execute(() -> AlbumCopy.copy(resolver, picture, name));
    }

    private static void onUiThread(Consumer<Activity> action) {
        AppActivity activity = current;
        if (activity == null) return;
        activity.runOnUiThread(() -> guarded(action));
    }

    // An ad SDK that throws must not take the game down with it.
    private static void guarded(Consumer<Activity> action) {
        AppActivity activity = current;
        if (activity == null || activity.isFinishing()) return;
        try {
            action.accept(activity);
        } catch (RuntimeException e) {
            Log.w(TAG, "ad network failed", e);
        }
    }
}
