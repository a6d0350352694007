// The resource registry: dialog and menu templates by name, without regard to case.
#include "platform/user/resources.h"

#include <strings.h>

#include <cstdint>
#include <memory>

namespace w16 {
namespace {

// Holds copies of registered dialog and menu templates in two tables shared by the whole program.
// Registering and finding both compare names without regard to case, and ResourceKey first turns
// integer ids into names.
template <typename T>
struct Table {
  // Rows are allocated one by one, so pointers handed out stay valid when the vector grows.
  std::vector<std::unique_ptr<T>> rows;

  T* Find(const std::string& key) {
    if (key.empty()) return nullptr;
    for (auto& r : rows)
      if (strcasecmp(r->name.c_str(), key.c_str()) == 0) return r.get();
    return nullptr;
  }

  void Put(const T& row) {
    // Copied before anything is replaced, so row may even refer to the stored entry it replaces.
    auto copy = std::make_unique<T>(row);
    for (auto& r : rows) {
      if (strcasecmp(r->name.c_str(), row.name.c_str()) == 0) {
        r = std::move(copy);
        return;
      }
    }
    rows.push_back(std::move(copy));
  }
};

Table<DialogTemplate>& Dialogs() {
  static Table<DialogTemplate> t;
  return t;
}

Table<MenuTemplate>& Menus() {
  static Table<MenuTemplate> t;
  return t;
}

}  // namespace

std::string ResourceKey(LPCSTR name) {
  if (!name) return {};
  auto bits = reinterpret_cast<std::uintptr_t>(name);
  // A value below 65536 is an id packed into the pointer and must not be read as text: 5 becomes
  // "#5".
  if (bits < 0x10000) return "#" + std::to_string(bits);
  return name;
}

void RegisterDialogTemplate(const DialogTemplate& dialog) {
  if (dialog.name.empty()) return;
  Dialogs().Put(dialog);
}

void RegisterMenuTemplate(const MenuTemplate& menu) {
  if (menu.name.empty()) return;
  Menus().Put(menu);
}

const DialogTemplate* FindDialogTemplate(LPCSTR name) {
  return Dialogs().Find(ResourceKey(name));
}

const MenuTemplate* FindMenuTemplate(LPCSTR name) {
  return Menus().Find(ResourceKey(name));
}

void ClearResourceTemplates() {
  Dialogs().rows.clear();
  Menus().rows.clear();
}

}  // namespace w16
