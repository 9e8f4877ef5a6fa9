package com.mirobu.kids.toddlers.zuvikaPlayTown;

import org.firebrigade.engine.DesktopHost;

// The main activity as the game's library sees it: the home-screen state, the
// full-screen ad and the review prompt. The desktop shows none of them; it
// says in the log what a device would have done.
public class zuvikaplaytown {
    private static final zuvikaplaytown instance = new zuvikaplaytown();
    private static volatile boolean homeScreenShowing = false;

    public static zuvikaplaytown getInstance() {
        return instance;
    }

    public static zuvikaplaytown mainScreenTrue() {
        homeScreenShowing = true;
        DesktopHost.log("home screen: showing");
        return instance;
    }

    public static zuvikaplaytown mainScreenFalse() {
        homeScreenShowing = false;
        DesktopHost.log("home screen: not showing");
        return instance;
    }

    public static boolean isHomeScreenShowing() {
        return homeScreenShowing;
    }

    public static void displayInterstitial() {
        DesktopHost.log("full-screen ad: none on the desktop");
    }

    public static void requestReview() {
        DesktopHost.log("review prompt: none on the desktop");
    }
}
