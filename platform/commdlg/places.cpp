// Places from the home folder and the mount table.
#include "platform/commdlg/places.h"

#include <mntent.h>

#include <algorithm>

#include "platform/commdlg/paths.h"

namespace w16::commdlg {
namespace {

bool Under(const std::string& path, const std::string& dir) {
  // The root needs its own case: the test below would look for a '/' at path[1], which "/home"
  // does not have.
  if (dir == "/") return true;
  // The '/' after the prefix keeps "/mnt/usb2" from counting as under "/mnt/usb".
  return path == dir || (path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
                         path[dir.size()] == '/');
}

}  // namespace

std::vector<Place> ListPlaces(const char* mounts) {
  std::vector<Place> places{{PlaceKind::Root, "/"}};
  // Normalised, so that a HOME of "/home/u/" compares equal to "/home/u" in the duplicate test and
  // in PlaceOf.
  std::string home = ResolvePath("/", HomeDirectory());
  if (home != "/") places.push_back({PlaceKind::Home, home});
  if (FILE* f = setmntent(mounts, "r")) {
    // getmntent decodes the table's octal escapes (a space is "\040").
    while (mntent* m = getmntent(f)) {
      std::string dir = m->mnt_dir ? m->mnt_dir : "";
      if (dir.rfind("/media/", 0) != 0 && dir.rfind("/mnt/", 0) != 0 && dir != "/mnt") continue;
      dir = ResolvePath("/", dir);
      // A mount table can name one folder several times, and home may itself be a mount.
      bool known =
          std::any_of(places.begin(), places.end(), [&](const Place& p) { return p.path == dir; });
      if (!known) places.push_back({PlaceKind::Volume, dir});
    }
    endmntent(f);
  }
  return places;
}

std::size_t PlaceOf(const std::vector<Place>& places, const std::string& dir) {
  std::size_t best = 0, bestLength = 0;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const std::string& p = places[i].path;
    // The longest match wins: for "/mnt/usb/x", "/mnt/usb" (8) beats "/" (1).
    if (Under(dir, p) && p.size() > bestLength) {
      best = i;
      bestLength = p.size();
    }
  }
  return best;
}

}  // namespace w16::commdlg
