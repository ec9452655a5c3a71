package hosttest;

/** Test-only: a native called from a Java thread of its own, and a method that throws. */
public final class EngineThreadProbe {
    private EngineThreadProbe() {}

    public static native void post(String text);

    /** Calls post(text) from a new Java thread and waits for that thread to end. */
    public static void postFromThread(String text) throws InterruptedException {
        Thread thread = new Thread(() -> post(text), "probe");
        thread.start();
        thread.join();
    }

    public static int fail() {
        throw new IllegalStateException("probe failure");
    }
}
