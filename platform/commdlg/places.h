// The places a Linux user starts from, listed where the period's dialog listed drives:
// the file system root, the home folder, and each volume mounted under /media or /mnt.
// Internal to the common dialogs.
#pragma once

#include <string>
#include <vector>

namespace w16::commdlg {

enum class PlaceKind { Root, Home, Volume };

struct Place {
  PlaceKind kind = PlaceKind::Root;
  std::string path;  // absolute, on-disk bytes
};

// The places, root first, then home, then the volumes of the mount table `mounts` (in
// the format of /proc/self/mounts) in its order, each path once.
std::vector<Place> ListPlaces(const char* mounts = "/proc/self/mounts");

// The place whose folder holds `dir` most closely (the root at worst).
std::size_t PlaceOf(const std::vector<Place>& places, const std::string& dir);

}  // namespace w16::commdlg
