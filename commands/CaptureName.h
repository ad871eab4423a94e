// Where a captured page image is saved: its name from the image's address,
// the tick count that tells captures apart, and a free file claimed inside
// the module's own capture folder in the temporary folder. Which files are
// captures, and so may be deleted once they are sent. Narrow paths in the
// thread's ANSI code page.
#pragma once

#include <windows.h>

#include <string>

// The longest capture path, in bytes without the terminating zero.
constexpr size_t kLongestCapturePath = MAX_PATH - 1;

// The name part that a capture takes from its image's clean address (the
// source after PercentDecode and MakeSafeFileName): the text after the last
// '/' or '\' up to the last '.' behind it, or "img" when the address has no
// separator at all. A ':' becomes '_', so that the name can neither name a
// drive nor a stream. Empty for an empty address.
std::string CaptureBaseName(const std::string& aCleanAddress);

// The lower-case hexadecimal of aTick, without leading zeros ("0" for 0).
std::string TickText(DWORD aTick);

// aFolder + aBase + (aWithTick ? TickText(aTick) : "") + aExtension, with
// aBase shortened at a character boundary so that the path holds at most
// kLongestCapturePath bytes. Empty when the folder, the tick and the
// extension alone do not fit.
std::string CapturePath(const std::string& aFolder, const std::string& aBase, bool aWithTick,
                        DWORD aTick, const std::string& aExtension);

// Whether aPath names a file right inside aFolder, once both are made full
// paths (so no "..", drive or stream can lead elsewhere).
bool IsFileInFolder(const std::string& aFolder, const std::string& aPath);

// The folder of the module's captures: a folder of its own right inside the
// temporary folder (as GetTempPathA gives it), with a trailing backslash.
// Empty when the temporary folder is unknown or leaves no room.
std::string CaptureFolder();

// The capture folder, created when missing. Empty when it cannot be made,
// or when what stands under its name is no plain folder (a file, or a link
// that leads elsewhere).
std::string MakeCaptureFolder();

// Whether aPath names a capture: a regular file (no folder, no link) right
// inside the capture folder, which itself is a plain folder. The path is
// made full first, so no "..", drive, stream or other folder of the same
// name leads there; only such a file is ever deleted as a capture.
bool IsCaptureFile(const std::string& aPath);

// Claims the first free capture path for aBase from aTick on: tick aTick,
// then aTick + 1, ... (without the tick first when aWithTick is false),
// creating each candidate as a new empty file inside aFolder, so that no
// existing file is ever written over. Returns the path of the file created,
// or empty when none could be (an invalid name, a folder that leaves no
// room, or no free name after many tries).
std::string ClaimCapturePath(const std::string& aFolder, const std::string& aBase,
                             bool aWithTick, DWORD aTick, const std::string& aExtension);
