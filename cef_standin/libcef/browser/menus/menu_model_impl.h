// CefMenuModel of the runtime: an ordered list of items (commands, check
// and radio items, separators, sub-menus) that a context menu is built from.
// UI thread.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_MENUS_MENU_MODEL_IMPL_H_
#define CEF_STANDIN_LIBCEF_BROWSER_MENUS_MENU_MODEL_IMPL_H_
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "include/cef_menu_model.h"
#include "libcef/browser/browser_objects.h"

namespace cef_standin {

// Items live in one vector, so an item's index is its place in the menu and shifts when items
// before it come or go. An index here counts hidden items, while the built popup leaves them out:
// with three items and the middle one hidden, the last is index 2 in the model but position 1 in
// the popup. The vector has no lock, which is why the calls belong on one thread.
class MenuModelImpl : public CefMenuModel {
 public:
  MenuModelImpl() = default;

  // A popup menu of the visible items (disabled, checked and sub-menus as
  // they are); the caller destroys it.
  HMENU BuildPopupMenu();

  bool Clear() override;
  // Counts hidden items and separators too, so the result can be larger than the number of entries
  // in the popup. Valid indexes run from 0 to this value minus one.
  int GetCount() override { return static_cast<int>(items_.size()); }
  bool AddSeparator() override;
  bool AddItem(int command_id, const CefString& label) override;
  bool AddCheckItem(int command_id, const CefString& label) override;
  bool AddRadioItem(int command_id, const CefString& label, int group_id) override;
  CefRefPtr<CefMenuModel> AddSubMenu(int command_id, const CefString& label) override;
  bool InsertSeparatorAt(int index) override;
  bool InsertItemAt(int index, int command_id, const CefString& label) override;
  bool InsertCheckItemAt(int index, int command_id, const CefString& label) override;
  bool InsertRadioItemAt(int index, int command_id, const CefString& label, int group_id) override;
  CefRefPtr<CefMenuModel> InsertSubMenuAt(int index, int command_id, const CefString& label) override;
  bool Remove(int command_id) override;
  bool RemoveAt(int index) override;
  int GetIndexOf(int command_id) override;
  int GetCommandIdAt(int index) override;
  bool SetCommandIdAt(int index, int command_id) override;
  CefString GetLabel(int command_id) override;
  CefString GetLabelAt(int index) override;
  bool SetLabel(int command_id, const CefString& label) override;
  bool SetLabelAt(int index, const CefString& label) override;
  MenuItemType GetType(int command_id) override;
  MenuItemType GetTypeAt(int index) override;
  int GetGroupId(int command_id) override;
  int GetGroupIdAt(int index) override;
  bool SetGroupId(int command_id, int group_id) override;
  bool SetGroupIdAt(int index, int group_id) override;
  CefRefPtr<CefMenuModel> GetSubMenu(int command_id) override;
  CefRefPtr<CefMenuModel> GetSubMenuAt(int index) override;
  bool IsVisible(int command_id) override;
  bool IsVisibleAt(int index) override;
  bool SetVisible(int command_id, bool visible) override;
  bool SetVisibleAt(int index, bool visible) override;
  bool IsEnabled(int command_id) override;
  bool IsEnabledAt(int index) override;
  bool SetEnabled(int command_id, bool enabled) override;
  bool SetEnabledAt(int index, bool enabled) override;
  bool IsChecked(int command_id) override;
  bool IsCheckedAt(int index) override;
  bool SetChecked(int command_id, bool checked) override;
  bool SetCheckedAt(int index, bool checked) override;
  bool HasAccelerator(int command_id) override;
  bool HasAcceleratorAt(int index) override;
  bool SetAccelerator(int command_id, int key_code, bool shift_pressed, bool ctrl_pressed, bool alt_pressed) override;
  bool SetAcceleratorAt(int index, int key_code, bool shift_pressed, bool ctrl_pressed, bool alt_pressed) override;
  bool RemoveAccelerator(int command_id) override;
  bool RemoveAcceleratorAt(int index) override;
  bool GetAccelerator(int command_id,
                      int& key_code,
                      bool& shift_pressed,
                      bool& ctrl_pressed,
                      bool& alt_pressed) override;
  bool GetAcceleratorAt(int index, int& key_code, bool& shift_pressed, bool& ctrl_pressed, bool& alt_pressed) override;

 private:
  // One struct serves for all kinds of item, with type telling them apart. A new Item starts out
  // visible, enabled and unchecked, without an accelerator.
  struct Item {
    MenuItemType type = MENUITEMTYPE_NONE;
    // Stays -1 until an id is assigned.
    int command_id = -1;
    std::wstring label;
    int group_id = -1;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    // Tells whether an accelerator is set; key_code and the three modifier flags below carry a
    // meaning only while this is true, since their defaults look like ordinary values.
    bool has_accelerator = false;
    int key_code = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    // Holds a reference, so the sub-menu lives at least as long as the item. It has the concrete
    // type because BuildPopupMenu() is not part of the CefMenuModel interface.
    CefRefPtr<MenuModelImpl> submenu;
  };

  bool InsertAt(int index, const Item& item);
  // The item at |index|, or null when out of range.
  Item* At(int index);

  // A pointer from At() points into this vector, so it must not be kept across an insertion or
  // removal, which can move or destroy the items.
  std::vector<Item> items_;
  BrowserObjectCounter<BrowserObjectKind::kMenuModel> counter_;

  IMPLEMENT_REFCOUNTING(MenuModelImpl);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_MENUS_MENU_MODEL_IMPL_H_
