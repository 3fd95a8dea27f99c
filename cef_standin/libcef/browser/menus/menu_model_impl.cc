/*
 * Stores a menu as an ordered list of items that the client can edit, and builds a native popup
 * from it on request. Methods taking a command id turn it into an index with GetIndexOf and call
 * their At counterpart, where the checks are made. An unknown id becomes -1, which At refuses, so
 * getters return their empty value and setters return false. A submenu is another model of the
 * same class, held by its item.
 */
#include "libcef/browser/menus/menu_model_impl.h"

namespace cef_standin {

namespace {

// Returned when there is no item at the index asked for.
const int kNoGroup = -1;

}  // namespace

// Bounds check shared by the index methods. The pointer leads into the vector, so it must not be
// kept across an insertion or removal.
MenuModelImpl::Item* MenuModelImpl::At(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size()))
    return nullptr;
  return &items_[static_cast<size_t>(index)];
}

// Unlike At, this accepts an index equal to the size, which appends: with three items, 3 is valid
// and 4 is refused. The Add methods rely on this by passing the count as index.
bool MenuModelImpl::InsertAt(int index, const Item& item) {
  if (index < 0 || index > static_cast<int>(items_.size()))
    return false;
  items_.insert(items_.begin() + index, item);
  return true;
}

bool MenuModelImpl::Clear() {
  items_.clear();
  return true;
}

bool MenuModelImpl::AddSeparator() {
  return InsertSeparatorAt(GetCount());
}

bool MenuModelImpl::AddItem(int command_id, const CefString& label) {
  return InsertItemAt(GetCount(), command_id, label);
}

bool MenuModelImpl::AddCheckItem(int command_id, const CefString& label) {
  return InsertCheckItemAt(GetCount(), command_id, label);
}

bool MenuModelImpl::AddRadioItem(int command_id, const CefString& label, int group_id) {
  return InsertRadioItemAt(GetCount(), command_id, label, group_id);
}

CefRefPtr<CefMenuModel> MenuModelImpl::AddSubMenu(int command_id, const CefString& label) {
  return InsertSubMenuAt(GetCount(), command_id, label);
}

bool MenuModelImpl::InsertSeparatorAt(int index) {
  Item item;
  item.type = MENUITEMTYPE_SEPARATOR;
  return InsertAt(index, item);
}

bool MenuModelImpl::InsertItemAt(int index, int command_id, const CefString& label) {
  Item item;
  item.type = MENUITEMTYPE_COMMAND;
  item.command_id = command_id;
  item.label = label.ToWString();
  return InsertAt(index, item);
}

bool MenuModelImpl::InsertCheckItemAt(int index, int command_id, const CefString& label) {
  Item item;
  item.type = MENUITEMTYPE_CHECK;
  item.command_id = command_id;
  item.label = label.ToWString();
  return InsertAt(index, item);
}

bool MenuModelImpl::InsertRadioItemAt(int index, int command_id, const CefString& label, int group_id) {
  Item item;
  item.type = MENUITEMTYPE_RADIO;
  item.command_id = command_id;
  item.label = label.ToWString();
  item.group_id = group_id;
  return InsertAt(index, item);
}

// The stored copy of the item shares the submenu object, so what the caller adds through the
// returned pointer appears in this menu. When the index is refused the result is null and the new
// submenu is released.
CefRefPtr<CefMenuModel> MenuModelImpl::InsertSubMenuAt(int index, int command_id, const CefString& label) {
  Item item;
  item.type = MENUITEMTYPE_SUBMENU;
  item.command_id = command_id;
  item.label = label.ToWString();
  item.submenu = new MenuModelImpl();
  return InsertAt(index, item) ? item.submenu.get() : nullptr;
}

// An unknown id reaches RemoveAt as -1 and nothing is removed.
bool MenuModelImpl::Remove(int command_id) {
  return RemoveAt(GetIndexOf(command_id));
}

bool MenuModelImpl::RemoveAt(int index) {
  if (!At(index))
    return false;
  items_.erase(items_.begin() + index);
  return true;
}

// Separators are skipped so that their unused id can't match a lookup. With duplicate ids the
// first item wins, so the later ones can be reached only by index. Submenus are not searched:
// their ids must be looked up in their own model.
int MenuModelImpl::GetIndexOf(int command_id) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].type != MENUITEMTYPE_SEPARATOR && items_[i].command_id == command_id)
      return static_cast<int>(i);
  }
  return -1;
}

int MenuModelImpl::GetCommandIdAt(int index) {
  Item* item = At(index);
  return item ? item->command_id : -1;
}

// The new id is not compared with those of other items; if it repeats one, id lookups find
// whichever comes first.
bool MenuModelImpl::SetCommandIdAt(int index, int command_id) {
  Item* item = At(index);
  if (!item || item->type == MENUITEMTYPE_SEPARATOR)
    return false;
  item->command_id = command_id;
  return true;
}

CefString MenuModelImpl::GetLabel(int command_id) {
  return GetLabelAt(GetIndexOf(command_id));
}

CefString MenuModelImpl::GetLabelAt(int index) {
  Item* item = At(index);
  return item ? CefString(item->label) : CefString();
}

bool MenuModelImpl::SetLabel(int command_id, const CefString& label) {
  return SetLabelAt(GetIndexOf(command_id), label);
}

// Separators have no text, so they are refused here just as an index out of range is.
bool MenuModelImpl::SetLabelAt(int index, const CefString& label) {
  Item* item = At(index);
  if (!item || item->type == MENUITEMTYPE_SEPARATOR)
    return false;
  item->label = label.ToWString();
  return true;
}

CefMenuModel::MenuItemType MenuModelImpl::GetType(int command_id) {
  return GetTypeAt(GetIndexOf(command_id));
}

CefMenuModel::MenuItemType MenuModelImpl::GetTypeAt(int index) {
  Item* item = At(index);
  return item ? item->type : MENUITEMTYPE_NONE;
}

int MenuModelImpl::GetGroupId(int command_id) {
  return GetGroupIdAt(GetIndexOf(command_id));
}

int MenuModelImpl::GetGroupIdAt(int index) {
  Item* item = At(index);
  return item ? item->group_id : kNoGroup;
}

bool MenuModelImpl::SetGroupId(int command_id, int group_id) {
  return SetGroupIdAt(GetIndexOf(command_id), group_id);
}

// Only radio items belong to a group; other types keep the group they were created with.
bool MenuModelImpl::SetGroupIdAt(int index, int group_id) {
  Item* item = At(index);
  if (!item || item->type != MENUITEMTYPE_RADIO)
    return false;
  item->group_id = group_id;
  return true;
}

CefRefPtr<CefMenuModel> MenuModelImpl::GetSubMenu(int command_id) {
  return GetSubMenuAt(GetIndexOf(command_id));
}

// Null both for an index out of range and for an item that is not a submenu.
CefRefPtr<CefMenuModel> MenuModelImpl::GetSubMenuAt(int index) {
  Item* item = At(index);
  return item ? item->submenu.get() : nullptr;
}

bool MenuModelImpl::IsVisible(int command_id) {
  return IsVisibleAt(GetIndexOf(command_id));
}

// False can mean a hidden item or no item at all; GetTypeAt tells them apart, giving
// MENUITEMTYPE_NONE when there is none.
bool MenuModelImpl::IsVisibleAt(int index) {
  Item* item = At(index);
  return item && item->visible;
}

bool MenuModelImpl::SetVisible(int command_id, bool visible) {
  return SetVisibleAt(GetIndexOf(command_id), visible);
}

// Works on separators too, by index only, since GetIndexOf does not find them.
bool MenuModelImpl::SetVisibleAt(int index, bool visible) {
  Item* item = At(index);
  if (!item)
    return false;
  item->visible = visible;
  return true;
}

bool MenuModelImpl::IsEnabled(int command_id) {
  return IsEnabledAt(GetIndexOf(command_id));
}

bool MenuModelImpl::IsEnabledAt(int index) {
  Item* item = At(index);
  return item && item->enabled;
}

bool MenuModelImpl::SetEnabled(int command_id, bool enabled) {
  return SetEnabledAt(GetIndexOf(command_id), enabled);
}

bool MenuModelImpl::SetEnabledAt(int index, bool enabled) {
  Item* item = At(index);
  if (!item)
    return false;
  item->enabled = enabled;
  return true;
}

bool MenuModelImpl::IsChecked(int command_id) {
  return IsCheckedAt(GetIndexOf(command_id));
}

bool MenuModelImpl::IsCheckedAt(int index) {
  Item* item = At(index);
  return item && item->checked;
}

bool MenuModelImpl::SetChecked(int command_id, bool checked) {
  return SetCheckedAt(GetIndexOf(command_id), checked);
}

// Plain commands, submenus and separators can't carry a check mark and are refused.
bool MenuModelImpl::SetCheckedAt(int index, bool checked) {
  Item* item = At(index);
  if (!item || (item->type != MENUITEMTYPE_CHECK && item->type != MENUITEMTYPE_RADIO))
    return false;
  item->checked = checked;
  return true;
}

bool MenuModelImpl::HasAccelerator(int command_id) {
  return HasAcceleratorAt(GetIndexOf(command_id));
}

bool MenuModelImpl::HasAcceleratorAt(int index) {
  Item* item = At(index);
  return item && item->has_accelerator;
}

bool MenuModelImpl::SetAccelerator(int command_id,
                                   int key_code,
                                   bool shift_pressed,
                                   bool ctrl_pressed,
                                   bool alt_pressed) {
  return SetAcceleratorAt(GetIndexOf(command_id), key_code, shift_pressed, ctrl_pressed, alt_pressed);
}

// Setting an accelerator again overwrites the whole combination, modifiers included.
bool MenuModelImpl::SetAcceleratorAt(int index, int key_code, bool shift_pressed, bool ctrl_pressed, bool alt_pressed) {
  Item* item = At(index);
  if (!item || item->type == MENUITEMTYPE_SEPARATOR)
    return false;
  item->has_accelerator = true;
  item->key_code = key_code;
  item->shift = shift_pressed;
  item->ctrl = ctrl_pressed;
  item->alt = alt_pressed;
  return true;
}

bool MenuModelImpl::RemoveAccelerator(int command_id) {
  return RemoveAcceleratorAt(GetIndexOf(command_id));
}

// Only the flag is cleared. The old key and modifiers stay in the item, but GetAcceleratorAt tests
// the flag first and does not return them. A second removal returns false.
bool MenuModelImpl::RemoveAcceleratorAt(int index) {
  Item* item = At(index);
  if (!item || !item->has_accelerator)
    return false;
  item->has_accelerator = false;
  return true;
}

bool MenuModelImpl::GetAccelerator(int command_id,
                                   int& key_code,
                                   bool& shift_pressed,
                                   bool& ctrl_pressed,
                                   bool& alt_pressed) {
  return GetAcceleratorAt(GetIndexOf(command_id), key_code, shift_pressed, ctrl_pressed, alt_pressed);
}

// On false the output arguments are left untouched, so the caller must check the result before
// using them.
bool MenuModelImpl::GetAcceleratorAt(int index,
                                     int& key_code,
                                     bool& shift_pressed,
                                     bool& ctrl_pressed,
                                     bool& alt_pressed) {
  Item* item = At(index);
  if (!item || !item->has_accelerator)
    return false;
  key_code = item->key_code;
  shift_pressed = item->shift;
  ctrl_pressed = item->ctrl;
  alt_pressed = item->alt;
  return true;
}

// Builds a new native menu from the current items, so later changes to the model don't show in it.
// The caller owns the handle and must destroy it; submenus are built by recursion and, once
// attached, go with their parent.
HMENU MenuModelImpl::BuildPopupMenu() {
  HMENU menu = CreatePopupMenu();
  for (const Item& item : items_) {
    // Hidden items are left out of the native menu only, so positions there can differ from
    // indexes in the model. Choices are therefore matched by command id.
    if (!item.visible)
      continue;
    if (item.type == MENUITEMTYPE_SEPARATOR) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    // The states combine: a disabled, checked item is both greyed and ticked.
    UINT flags = MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED) | (item.checked ? MF_CHECKED : 0);
    UINT_PTR id = static_cast<UINT_PTR>(item.command_id);
    if (item.type == MENUITEMTYPE_SUBMENU && item.submenu) {
      flags |= MF_POPUP;
      // With MF_POPUP, AppendMenuW reads this argument as the submenu's handle instead of an id.
      // The submenu item's own command id is thus not in the native menu, and a choice inside it
      // yields the inner item's id.
      id = reinterpret_cast<UINT_PTR>(item.submenu->BuildPopupMenu());
    }
    AppendMenuW(menu, flags, id, item.label.c_str());
  }
  return menu;
}

}  // namespace cef_standin
