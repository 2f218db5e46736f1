package com.tallowpine.GlimmerFete;

import android.app.Activity;

/**
 * The advertising the game asks for, left to the ad network of the publisher's choice: wrap its
 * SDK in one of these and hand it to {@link AppActivity#setAdNetwork}. Every method is called on
 * the UI thread.
 */
public interface AdNetwork {
    /** Prepares an interstitial for a later {@link #showInterstitial}. */
    void prepareInterstitial(Activity activity);

    /** Shows the prepared interstitial over the game now; does nothing when none is ready. */
    void showInterstitial(Activity activity);

    /**
     * Shows a rewarded video. Runs {@code onWatched} (on any thread) once it has been watched to
     * the end, and never when it was skipped or failed.
     */
    void showRewardedVideo(Activity activity, Runnable onWatched);

    /** Shows or hides the rectangle ad the loading screen and the exit popup leave room for. */
    void setRectangleAdVisible(Activity activity, boolean visible);

    /** No advertising at all: the game runs, the rewarded video simply never completes. */
    AdNetwork NONE =
            new AdNetwork() {
                @Override
                public void prepareInterstitial(Activity activity) {}

                @Override
                public void showInterstitial(Activity activity) {}

                @Override
                public void showRewardedVideo(Activity activity, Runnable onWatched) {}

                @Override
                public void setRectangleAdVisible(Activity activity, boolean visible) {}
            };
}
