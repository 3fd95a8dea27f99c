/*
 * Describes a menu that can be read and edited item by item, such as the one CefContextMenuHandler
 * receives before a context menu is shown. Most operations come in pairs, one taking a command id
 * and one, ending in At, taking an index. Submenus are models of the same type, so a menu forms a
 * tree that is edited with the same calls at each level.
 */
#ifndef CEF_INCLUDE_CEF_MENU_MODEL_H_
#define CEF_INCLUDE_CEF_MENU_MODEL_H_
#pragma once

#include "include/cef_base.h"

// A menu: items addressed by command id or by index. Methods that take an
// id act on the first item with that id and answer false/-1 if there is none.
/*--cef(source=library)--*/
class CefMenuModel : public virtual CefBase {
 public:
  typedef cef_menu_item_type_t MenuItemType;

  // In a context menu, this removes CEF's default items, so call it before adding your own.
  virtual bool Clear() = 0;
  virtual int GetCount() = 0;
  virtual bool AddSeparator() = 0;
  virtual bool AddItem(int command_id, const CefString& label) = 0;
  virtual bool AddCheckItem(int command_id, const CefString& label) = 0;
  // Radio items that share a group id belong together, and checking one unchecks the others in its
  // group.
  virtual bool AddRadioItem(int command_id, const CefString& label, int group_id) = 0;
  // Returns the new, empty submenu; add its items through that pointer, not through this model.
  virtual CefRefPtr<CefMenuModel> AddSubMenu(int command_id, const CefString& label) = 0;
  // The item now at this index and those after it move up by one, so indexes obtained earlier must
  // be looked up again.
  virtual bool InsertSeparatorAt(int index) = 0;
  virtual bool InsertItemAt(int index, int command_id, const CefString& label) = 0;
  virtual bool InsertCheckItemAt(int index, int command_id, const CefString& label) = 0;
  virtual bool InsertRadioItemAt(int index, int command_id, const CefString& label, int group_id) = 0;
  virtual CefRefPtr<CefMenuModel> InsertSubMenuAt(int index, int command_id, const CefString& label) = 0;
  virtual bool Remove(int command_id) = 0;
  // Later items move down by one. To remove several by index, go from the highest to the lowest:
  // removing 1 and then 2 from four items takes out the original items 1 and 3.
  virtual bool RemoveAt(int index) = 0;
  // Turns an id into an index for the At methods; test for -1 first. With ids 10, 20, 20 in order,
  // asking for 20 gives 1, so the item at 2 can be reached by index alone.
  virtual int GetIndexOf(int command_id) = 0;
  virtual int GetCommandIdAt(int index) = 0;
  virtual bool SetCommandIdAt(int index, int command_id) = 0;
  virtual CefString GetLabel(int command_id) = 0;
  virtual CefString GetLabelAt(int index) = 0;
  virtual bool SetLabel(int command_id, const CefString& label) = 0;
  virtual bool SetLabelAt(int index, const CefString& label) = 0;
  virtual MenuItemType GetType(int command_id) = 0;
  virtual MenuItemType GetTypeAt(int index) = 0;
  virtual int GetGroupId(int command_id) = 0;
  virtual int GetGroupIdAt(int index) = 0;
  virtual bool SetGroupId(int command_id, int group_id) = 0;
  virtual bool SetGroupIdAt(int index, int group_id) = 0;
  virtual CefRefPtr<CefMenuModel> GetSubMenu(int command_id) = 0;
  virtual CefRefPtr<CefMenuModel> GetSubMenuAt(int index) = 0;
  // Visible and enabled are separate states: a disabled item still takes up its place in the menu,
  // a hidden one does not.
  virtual bool IsVisible(int command_id) = 0;
  virtual bool IsVisibleAt(int index) = 0;
  virtual bool SetVisible(int command_id, bool visible) = 0;
  virtual bool SetVisibleAt(int index, bool visible) = 0;
  virtual bool IsEnabled(int command_id) = 0;
  virtual bool IsEnabledAt(int index) = 0;
  virtual bool SetEnabled(int command_id, bool enabled) = 0;
  virtual bool SetEnabledAt(int index, bool enabled) = 0;
  virtual bool IsChecked(int command_id) = 0;
  virtual bool IsCheckedAt(int index) = 0;
  // Has a use just for check and radio items.
  virtual bool SetChecked(int command_id, bool checked) = 0;
  virtual bool SetCheckedAt(int index, bool checked) = 0;
  virtual bool HasAccelerator(int command_id) = 0;
  virtual bool HasAcceleratorAt(int index) = 0;
  virtual bool SetAccelerator(int command_id,
                              int key_code,
                              bool shift_pressed,
                              bool ctrl_pressed,
                              bool alt_pressed) = 0;
  virtual bool SetAcceleratorAt(int index, int key_code, bool shift_pressed, bool ctrl_pressed, bool alt_pressed) = 0;
  virtual bool RemoveAccelerator(int command_id) = 0;
  virtual bool RemoveAcceleratorAt(int index) = 0;
  // The key and modifiers come back through the references; use them only when the result is true.
  virtual bool GetAccelerator(int command_id,
                              int& key_code,
                              bool& shift_pressed,
                              bool& ctrl_pressed,
                              bool& alt_pressed) = 0;
  virtual bool GetAcceleratorAt(int index,
                                int& key_code,
                                bool& shift_pressed,
                                bool& ctrl_pressed,
                                bool& alt_pressed) = 0;
};

#endif  // CEF_INCLUDE_CEF_MENU_MODEL_H_
