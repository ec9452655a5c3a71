package com.tollavine;

import com.common.InAppManager;
import java.util.ArrayList;
import java.util.List;

/**
 * Stands in for the host activity: every static method the game library calls, at its exact
 * signature, and the natives the library exports. Each call is recorded; queries are answered
 * from system properties, read on every call so a running VM can be reconfigured:
 *
 *   host.version          getCurrentVersion() (11)
 *   host.days             getDaysSpentSinceLastEgg(..) until the first reset of this run (0)
 *   host.rewardAvailable  isRewardVideoAvailable() (1)
 *   host.admobShowing     isCurrentlyAdMobShowing() (0)
 *   host.rewardComplete   showRewardedVideo() completes the video (true)
 *   host.rewardDelayMs    ... after this many milliseconds (1000)
 *   host.purchaseFail     startInAppPurchaseWithSku(..) is refused (false)
 *   host.purchaseDelayMs  ... otherwise completes after this many milliseconds (1000)
 *   host.nativeLibrary    the library with the natives, loaded as the device loads it
 *   host.echo             print each call to stderr (false)
 */
public final class AppActivity {
    private static final List<String> calls = new ArrayList<>();
    private static boolean nativeLibraryLoaded;
    /** When the daily gold box was last emptied in this run; -1 before the first reset. */
    private static long eggResetMillis = -1;

    static {
        loadNativeLibrary();
    }

    private AppActivity() {}

    // ---- natives exported by the game library ----

    public static native void saveScore(Object unused, String accountId, String scoreList);

    public static native void saveAchievement(Object unused, String achievementList);

    public static native void saveAchievementStatus(Object unused, String statusList);

    public static native void savePowersAndGoldEgg(Object unused, String powerList, int gold);

    public static native void nativeSetLoggedIn(boolean loggedIn);

    public static native void onRewardVideoCompleted();

    // ---- advertising ----

    public static void showAdBanner() {
        record("showAdBanner");
    }

    public static void hideAdBanner() {
        record("hideAdBanner");
    }

    public static void showRectAd(float x, float y) {
        record("showRectAd", x, y);
    }

    public static void hideRectAd() {
        record("hideRectAd");
    }

    public static void showInterstitialAd(int index) {
        record("showInterstitialAd", index);
    }

    public static void showChartBoost() {
        record("showChartBoost");
    }

    public static int isCurrentlyAdMobShowing() {
        record("isCurrentlyAdMobShowing");
        return intProperty("host.admobShowing", 0);
    }

    public static int isRewardVideoAvailable() {
        record("isRewardVideoAvailable");
        return intProperty("host.rewardAvailable", 1);
    }

    public static void showRewardedVideo() {
        record("showRewardedVideo");
        if (boolProperty("host.rewardComplete", true)) {
            later("host.rewardDelayMs", AppActivity::onRewardVideoCompleted);
        } else {
            System.err.println("host: the reward video was not completed");
        }
    }

    // ---- purchases ----

    public static void startInAppPurchaseWithSku(int item) {
        record("startInAppPurchaseWithSku", item);
        if (boolProperty("host.purchaseFail", false)) {
            System.err.println("host: the purchase of item " + item + " was refused");
        } else {
            later("host.purchaseDelayMs", () -> InAppManager.nativeUpdateGoldOrGemsOnPurchase(item));
        }
    }

    // ---- analytics, app data ----

    public static void changeScreenName(String name) {
        record("changeScreenName", name);
    }

    public static void setEvent(String category, String action, String label) {
        record("setEvent", category, action, label);
    }

    public static int getCurrentVersion() {
        record("getCurrentVersion");
        return intProperty("host.version", 11);
    }

    /**
     * Whole days since the daily gold box was last emptied: host.days until the game first
     * restarts the count (reset 1), then whole days of this host's clock since the last restart.
     * A reset call answers the count it ends.
     */
    public static int getDaysSpentSinceLastEgg(int reset) {
        record("getDaysSpentSinceLastEgg", reset);
        synchronized (AppActivity.class) {
            long now = System.currentTimeMillis();
            int days = eggResetMillis < 0 ? intProperty("host.days", 0)
                                          : (int) Math.min(Integer.MAX_VALUE, (now - eggResetMillis) / 86_400_000L);
            if (reset == 1) {
                eggResetMillis = now;
            }
            return days;
        }
    }

    public static void startVibration() {
        record("startVibration");
    }

    // ---- game service ----

    public static void gameServicesSignIn() {
        record("gameServicesSignIn");
    }

    public static void updateTopScoreLeaderboard(String id, int score) {
        record("updateTopScoreLeaderboard", id, score);
    }

    // ---- outside pages ----

    public static void openAdGameLink(String link) {
        record("openAdGameLink", link);
    }

    public static void openUrl(String url) {
        record("openUrl", url);
    }

    public static void openRateUsLink() {
        record("openRateUsLink");
    }

    public static void openFacebookLikePage() {
        record("openFacebookLikePage");
    }

    public static void openGooglePlusLink() {
        record("openGooglePlusLink");
    }

    public static void fetchProfilePicture(String id) {
        record("fetchProfilePicture", id);
    }

    // ---- the record ----

    /** The calls recorded since the last take, oldest first, as name(args) with texts quoted. */
    public static synchronized String[] takeCalls() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }

    private static void record(String method, Object... args) {
        StringBuilder text = new StringBuilder(method).append('(');
        for (int k = 0; k < args.length; ++k) {
            if (k > 0) {
                text.append(", ");
            }
            if (args[k] instanceof String) {
                text.append('"').append(args[k]).append('"');
            } else {
                text.append(args[k]);
            }
        }
        String line = text.append(')').toString();
        synchronized (AppActivity.class) {
            calls.add(line);
        }
        if (boolProperty("host.echo", false)) {
            System.err.println("host: " + line);
        }
    }

    // ---- natives and callbacks ----

    /** Loads the natives' library once, when host.nativeLibrary names it. */
    public static synchronized void loadNativeLibrary() {
        String path = System.getProperty("host.nativeLibrary");
        if (nativeLibraryLoaded || path == null || path.isEmpty()) {
            return;
        }
        try {
            System.load(path);
            nativeLibraryLoaded = true;
        } catch (UnsatisfiedLinkError e) {
            System.err.println("host: could not load " + path + ": " + e.getMessage());
        }
    }

    /** Runs a native callback from a host thread after the delay the property names. */
    private static void later(String delayProperty, Runnable callback) {
        long delay = Math.max(0, intProperty(delayProperty, 1000));
        Thread thread = new Thread(() -> {
            try {
                Thread.sleep(delay);
                callback.run();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            } catch (RuntimeException | LinkageError e) {
                System.err.println("host: callback failed: " + e);
            }
        }, "host-callback");
        thread.setDaemon(true);
        thread.start();
    }

    private static int intProperty(String name, int fallback) {
        String value = System.getProperty(name);
        if (value == null) {
            return fallback;
        }
        try {
            return Integer.parseInt(value.trim());
        } catch (NumberFormatException e) {
            System.err.println("host: " + name + " is not a number (\"" + value + "\"), using " + fallback);
            return fallback;
        }
    }

    private static boolean boolProperty(String name, boolean fallback) {
        String value = System.getProperty(name);
        if (value == null) {
            return fallback;
        }
        String v = value.trim();
        if (v.equalsIgnoreCase("true") || v.equals("1")) {
            return true;
        }
        if (v.equalsIgnoreCase("false") || v.equals("0")) {
            return false;
        }
        System.err.println("host: " + name + " is not true or false (\"" + value + "\"), using " + fallback);
        return fallback;
    }
}
