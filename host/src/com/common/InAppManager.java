package com.common;

import com.tollavine.AppActivity;

/** Stands in for the host's purchase manager: it reports a finished purchase to the library. */
public final class InAppManager {
    static {
        AppActivity.loadNativeLibrary();
    }

    private InAppManager() {}

    public static native void nativeUpdateGoldOrGemsOnPurchase(int item);
}
