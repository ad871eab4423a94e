// The hold of a window for a picture, shared by the scenes that
// scripts/screenshots and the README's pictures are taken from (the
// disabled ScreenshotScenes tests, which the suite does not run). The script
// sets TAVLORA_SHOT_DIR to a folder where a scene writes "<name>.ready" with
// its window's rectangle ("x y width height") and then waits for
// "<name>.done".
#pragma once

#include <windows.h>

#include <string>

// The folder the environment variable aName names; empty when it is not set.
std::wstring FolderFromEnvironment(const wchar_t* aName);
// The folder TAVLORA_SHOT_DIR names; empty when it is not set.
std::wstring ShotDir();

// Announces aWindow as aName and returns when the picture is taken, or
// false after 30 s. With aPump the calling thread handles its messages
// meanwhile (for a window of its own); without, the caller is a thread
// other than the window's, which keeps painting. The rectangle announced is
// the window's with aMargin pixels around it.
bool HoldForPicture(HWND aWindow, const std::wstring& aName, bool aPump, int aMargin = 0);
