#pragma once
// The stand-in of Android's media scanner, "android.media.MediaScannerConnection": a
// constructor (Context, MediaScannerConnectionClient) and the static
// "scanFile"(Context, String[] paths, String[] mimeTypes, OnScanCompletedListener),
// which records the paths as scanned (the phone's gallery would list them).

#include <string>
#include <vector>

namespace java::StandInMedia {

inline constexpr const char* kMediaScannerClass = "android.media.MediaScannerConnection";

// Registers the class as a registry definer. Once.
void Install();

// Every path scanned so far, in order.
std::vector<std::string> ScannedPaths();
void ResetRecords();

}  // namespace java::StandInMedia
