/*
 * Implements a tree of values in which a ValueImpl holds a scalar or one binary, dictionary or
 * list, and the containers hold further ValueImpl objects. Copying runs down the tree: CopyOf
 * calls the typed setter, which deep-copies the container, which calls CopyOf for each child.
 * Equals descends in the same way. Because whatever goes into the tree is copied or newly made, no
 * node can come to contain itself, so these recursions end and reference counts can fall to zero.
 * Container setters mark what they store as owned, while copies handed to callers start unowned.
 */
#include "libcef/common/values_impl.h"

#include <cstring>

namespace cef_standin {

// ValueImpl -----------------------------------------------------------------

CefRefPtr<ValueImpl> ValueImpl::CopyOf(CefRefPtr<CefValue> value) {
  // The copy starts as a null value, and the types without a case of their own leave it so.
  CefRefPtr<ValueImpl> copy = Create();
  if (!value)
    return copy;
  switch (value->GetType()) {
    case VTYPE_BOOL:
      copy->SetBool(value->GetBool());
      break;
    case VTYPE_INT:
      copy->SetInt(value->GetInt());
      break;
    case VTYPE_DOUBLE:
      copy->SetDouble(value->GetDouble());
      break;
    case VTYPE_STRING:
      copy->SetString(value->GetString());
      break;
    case VTYPE_BINARY:
      copy->SetBinary(value->GetBinary());
      break;
    case VTYPE_DICTIONARY:
      // SetDictionary makes the deep copy itself, so passing the live object from the getter
      // shares nothing. The binary and list cases rely on the same thing.
      copy->SetDictionary(value->GetDictionary());
      break;
    case VTYPE_LIST:
      copy->SetList(value->GetList());
      break;
    default:
      break;
  }
  return copy;
}

// Clears the fields of all types, so at most one payload is set and the getters of other types
// find nothing. owned_ is kept, because changing the content does not take the value out of its
// container. After a reset to binary, dictionary or list, the caller must set the matching pointer
// at once, as Equals follows it unchecked.
void ValueImpl::Reset(CefValueType type) {
  type_ = type;
  bool_ = false;
  int_ = 0;
  double_ = 0;
  string_.clear();
  binary_ = nullptr;
  dictionary_ = nullptr;
  list_ = nullptr;
}

// Types must match before contents are compared, so the int 1 and the double 1.0 are not equal.
// Two null values are equal.
bool ValueImpl::Equals(ValueImpl* other) {
  if (!other || other->type_ != type_)
    return false;
  switch (type_) {
    case VTYPE_BOOL:
      return bool_ == other->bool_;
    case VTYPE_INT:
      return int_ == other->int_;
    case VTYPE_DOUBLE:
      return double_ == other->double_;
    case VTYPE_STRING:
      return string_ == other->string_;
    case VTYPE_BINARY:
      return binary_->IsEqual(other->binary_.get());
    case VTYPE_DICTIONARY:
      return dictionary_->Equals(other->dictionary_.get());
    case VTYPE_LIST:
      return list_->Equals(other->list_.get());
    default:
      return true;
  }
}

bool ValueImpl::IsEqual(CefRefPtr<CefValue> that) {
  // An object of another class casts to null, which Equals answers with false.
  return Equals(dynamic_cast<ValueImpl*>(that.get()));
}

// An int is widened, so a stored 3 reads as 3.0. GetInt does not convert the other way and gives 0
// for a stored double.
double ValueImpl::GetDouble() {
  if (type_ == VTYPE_DOUBLE)
    return double_;
  return type_ == VTYPE_INT ? int_ : 0;
}

// Null unless the value holds a binary, since Reset drops the pointer on each change of content.
// The same goes for the dictionary and list getters.
CefRefPtr<CefBinaryValue> ValueImpl::GetBinary() {
  return binary_.get();
}
CefRefPtr<CefDictionaryValue> ValueImpl::GetDictionary() {
  return dictionary_.get();
}
CefRefPtr<CefListValue> ValueImpl::GetList() {
  return list_.get();
}

bool ValueImpl::SetNull() {
  Reset(VTYPE_NULL);
  return true;
}

bool ValueImpl::SetBool(bool value) {
  Reset(VTYPE_BOOL);
  bool_ = value;
  return true;
}

bool ValueImpl::SetInt(int value) {
  Reset(VTYPE_INT);
  int_ = value;
  return true;
}

bool ValueImpl::SetDouble(double value) {
  Reset(VTYPE_DOUBLE);
  double_ = value;
  return true;
}

bool ValueImpl::SetString(const CefString& value) {
  Reset(VTYPE_STRING);
  string_ = value.ToWString();
  return true;
}

bool ValueImpl::SetBinary(CefRefPtr<CefBinaryValue> value) {
  BinaryValueImpl* source = dynamic_cast<BinaryValueImpl*>(value.get());
  // Null, or an object of another class, is refused before anything changes, so the old content
  // survives.
  if (!source)
    return false;
  CefRefPtr<BinaryValueImpl> copy = BinaryValueImpl::Create(source->bytes().data(), source->bytes().size());
  Reset(VTYPE_BINARY);
  binary_ = copy;
  binary_->set_owned(true);
  return true;
}

bool ValueImpl::SetDictionary(CefRefPtr<CefDictionaryValue> value) {
  DictionaryValueImpl* source = dynamic_cast<DictionaryValueImpl*>(value.get());
  if (!source)
    return false;
  // The copy must come before Reset: the source may be the dictionary held here, or one that has
  // this value inside it, and its content would be lost from the copy.
  CefRefPtr<DictionaryValueImpl> copy = source->DeepCopy(false);
  Reset(VTYPE_DICTIONARY);
  dictionary_ = copy;
  dictionary_->set_owned(true);
  return true;
}

bool ValueImpl::SetList(CefRefPtr<CefListValue> value) {
  ListValueImpl* source = dynamic_cast<ListValueImpl*>(value.get());
  if (!source)
    return false;
  CefRefPtr<ListValueImpl> copy = source->DeepCopy();
  // A list obtained earlier through GetList is cut off here; changes to it no longer show in this
  // value.
  Reset(VTYPE_LIST);
  list_ = copy;
  list_->set_owned(true);
  return true;
}

// BinaryValueImpl -------------------------------------------------------------

CefRefPtr<BinaryValueImpl> BinaryValueImpl::Create(const void* data, size_t size) {
  CefRefPtr<BinaryValueImpl> value = new BinaryValueImpl();
  // A null pointer or a zero size gives an empty binary, not a null reference.
  if (data && size > 0) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    value->bytes_.assign(bytes, bytes + size);
  }
  return value;
}

bool BinaryValueImpl::IsEqual(CefRefPtr<CefBinaryValue> that) {
  BinaryValueImpl* other = dynamic_cast<BinaryValueImpl*>(that.get());
  return other && other->bytes_ == bytes_;
}

// Copies what fits and returns the number of bytes written. With 10 bytes stored, offset 8 and a
// buffer of 4, that is 2. An offset at or past the end gives 0, so a caller can read in pieces
// until it gets 0.
size_t BinaryValueImpl::GetData(void* buffer, size_t buffer_size, size_t data_offset) {
  if (!buffer || data_offset >= bytes_.size())
    return 0;
  size_t count = bytes_.size() - data_offset;
  if (count > buffer_size)
    count = buffer_size;
  std::memcpy(buffer, bytes_.data() + data_offset, count);
  return count;
}

// DictionaryValueImpl --------------------------------------------------------

namespace {

// The inner pointers need no check, because a value has a container type only while it holds that
// container. Binaries and strings do not count as containers, even when empty.
bool IsEmptyContainer(ValueImpl* value) {
  CefValueType type = value->GetType();
  if (type == VTYPE_DICTIONARY)
    return value->GetDictionary()->GetSize() == 0;
  if (type == VTYPE_LIST)
    return value->GetList()->GetSize() == 0;
  return false;
}

}  // namespace

bool DictionaryValueImpl::Equals(DictionaryValueImpl* other) {
  if (!other || other->items_.size() != items_.size())
    return false;
  // With equal sizes, finding each of our keys in the other map proves that the key sets match, so
  // no second pass is needed.
  for (auto& item : items_) {
    auto found = other->items_.find(item.first);
    if (found == other->items_.end() || !item.second->Equals(found->second.get()))
      return false;
  }
  return true;
}

bool DictionaryValueImpl::IsEqual(CefRefPtr<CefDictionaryValue> that) {
  return Equals(dynamic_cast<DictionaryValueImpl*>(that.get()));
}

CefRefPtr<DictionaryValueImpl> DictionaryValueImpl::DeepCopy(bool exclude_empty_children) {
  CefRefPtr<DictionaryValueImpl> copy = Create();
  for (auto& item : items_) {
    // Only direct children are tested. Deeper levels are copied through ValueImpl::SetDictionary,
    // which asks for a full copy, so empty containers there are kept.
    if (exclude_empty_children && IsEmptyContainer(item.second.get()))
      continue;
    CefRefPtr<ValueImpl> value = ValueImpl::CopyOf(item.second.get());
    value->set_owned(true);
    copy->items_[item.first] = value;
  }
  return copy;
}

bool DictionaryValueImpl::Clear() {
  items_.clear();
  return true;
}

bool DictionaryValueImpl::HasKey(const CefString& key) {
  return items_.count(key.ToWString()) > 0;
}

// Replaces whatever the caller's vector held. Keys come out in the map's sorted order, not in the
// order they were added.
bool DictionaryValueImpl::GetKeys(KeyList& keys) {
  keys.clear();
  for (auto& item : items_)
    keys.push_back(item.first);
  return true;
}

bool DictionaryValueImpl::Remove(const CefString& key) {
  return items_.erase(key.ToWString()) > 0;
}

// The pointer carries no reference of its own and is good only while the entry stays in the map.
// Null means the key is absent, and the typed getters turn that into false, 0, an empty string or
// null.
ValueImpl* DictionaryValueImpl::Find(const CefString& key) {
  auto found = items_.find(key.ToWString());
  return found == items_.end() ? nullptr : found->second.get();
}

// Replaces the whole ValueImpl and does not reuse the old one, so a reference taken earlier with
// GetValue keeps its old content and leaves the dictionary. The returned raw pointer stays valid
// because the map now holds a reference.
ValueImpl* DictionaryValueImpl::Slot(const CefString& key) {
  CefRefPtr<ValueImpl> value = ValueImpl::Create();
  value->set_owned(true);
  items_[key.ToWString()] = value;
  return value.get();
}

CefValueType DictionaryValueImpl::GetType(const CefString& key) {
  ValueImpl* value = Find(key);
  return value ? value->GetType() : VTYPE_INVALID;
}

CefRefPtr<CefValue> DictionaryValueImpl::GetValue(const CefString& key) {
  // Hands out the stored value, so setting through it changes this dictionary.
  return Find(key);
}

bool DictionaryValueImpl::GetBool(const CefString& key) {
  ValueImpl* value = Find(key);
  return value && value->GetBool();
}

int DictionaryValueImpl::GetInt(const CefString& key) {
  ValueImpl* value = Find(key);
  return value ? value->GetInt() : 0;
}

double DictionaryValueImpl::GetDouble(const CefString& key) {
  ValueImpl* value = Find(key);
  return value ? value->GetDouble() : 0;
}

CefString DictionaryValueImpl::GetString(const CefString& key) {
  ValueImpl* value = Find(key);
  return value ? value->GetString() : CefString();
}

CefRefPtr<CefBinaryValue> DictionaryValueImpl::GetBinary(const CefString& key) {
  ValueImpl* value = Find(key);
  return value ? value->GetBinary() : nullptr;
}

CefRefPtr<CefDictionaryValue> DictionaryValueImpl::GetDictionary(const CefString& key) {
  ValueImpl* value = Find(key);
  return value ? value->GetDictionary() : nullptr;
}

CefRefPtr<CefListValue> DictionaryValueImpl::GetList(const CefString& key) {
  ValueImpl* value = Find(key);
  return value ? value->GetList() : nullptr;
}

// A null reference is refused, while a CefValue of type null is stored as an entry.
bool DictionaryValueImpl::SetValue(const CefString& key, CefRefPtr<CefValue> value) {
  if (!value)
    return false;
  CefRefPtr<ValueImpl> copy = ValueImpl::CopyOf(value);
  copy->set_owned(true);
  items_[key.ToWString()] = copy;
  return true;
}

bool DictionaryValueImpl::SetNull(const CefString& key) {
  return Slot(key)->SetNull();
}
bool DictionaryValueImpl::SetBool(const CefString& key, bool value) {
  return Slot(key)->SetBool(value);
}
bool DictionaryValueImpl::SetInt(const CefString& key, int value) {
  return Slot(key)->SetInt(value);
}
bool DictionaryValueImpl::SetDouble(const CefString& key, double value) {
  return Slot(key)->SetDouble(value);
}
bool DictionaryValueImpl::SetString(const CefString& key, const CefString& value) {
  return Slot(key)->SetString(value);
}
bool DictionaryValueImpl::SetBinary(const CefString& key, CefRefPtr<CefBinaryValue> value) {
  // Null is tested before Slot runs, because Slot would already have replaced the existing entry.
  return value && Slot(key)->SetBinary(value);
}
bool DictionaryValueImpl::SetDictionary(const CefString& key, CefRefPtr<CefDictionaryValue> value) {
  return value && Slot(key)->SetDictionary(value);
}
bool DictionaryValueImpl::SetList(const CefString& key, CefRefPtr<CefListValue> value) {
  return value && Slot(key)->SetList(value);
}

// ListValueImpl -------------------------------------------------------------

bool ListValueImpl::Equals(ListValueImpl* other) {
  if (!other || other->items_.size() != items_.size())
    return false;
  // Order counts: items are compared position by position.
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i]->Equals(other->items_[i].get()))
      return false;
  }
  return true;
}

bool ListValueImpl::IsEqual(CefRefPtr<CefListValue> that) {
  return Equals(dynamic_cast<ListValueImpl*>(that.get()));
}

CefRefPtr<ListValueImpl> ListValueImpl::DeepCopy() {
  CefRefPtr<ListValueImpl> copy = Create();
  for (auto& item : items_) {
    CefRefPtr<ValueImpl> value = ValueImpl::CopyOf(item.get());
    value->set_owned(true);
    copy->items_.push_back(value);
  }
  return copy;
}

// Shrinking drops items from the end. Growing adds a separate null value for each new position, so
// setting one does not alter another, and items_ never holds a null reference, which Equals and
// DeepCopy depend on.
bool ListValueImpl::SetSize(size_t size) {
  while (items_.size() > size)
    items_.pop_back();
  while (items_.size() < size) {
    CefRefPtr<ValueImpl> value = ValueImpl::Create();
    value->set_owned(true);
    items_.push_back(value);
  }
  return true;
}

bool ListValueImpl::Clear() {
  items_.clear();
  return true;
}

// Later items move down by one, so indexes above the removed one change.
bool ListValueImpl::Remove(size_t index) {
  if (index >= items_.size())
    return false;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

// An index past the end gives null and does not grow the list; only the setters grow it.
ValueImpl* ListValueImpl::At(size_t index) {
  return index < items_.size() ? items_[index].get() : nullptr;
}

ValueImpl* ListValueImpl::Slot(size_t index) {
  // Writing index 3 of a one-item list makes the size 4, with null values at 1 and 2.
  if (index >= items_.size())
    SetSize(index + 1);
  CefRefPtr<ValueImpl> value = ValueImpl::Create();
  value->set_owned(true);
  items_[index] = value;
  return value.get();
}

CefValueType ListValueImpl::GetType(size_t index) {
  ValueImpl* value = At(index);
  return value ? value->GetType() : VTYPE_INVALID;
}

CefRefPtr<CefValue> ListValueImpl::GetValue(size_t index) {
  return At(index);
}

bool ListValueImpl::GetBool(size_t index) {
  ValueImpl* value = At(index);
  return value && value->GetBool();
}

int ListValueImpl::GetInt(size_t index) {
  ValueImpl* value = At(index);
  return value ? value->GetInt() : 0;
}

double ListValueImpl::GetDouble(size_t index) {
  ValueImpl* value = At(index);
  return value ? value->GetDouble() : 0;
}

CefString ListValueImpl::GetString(size_t index) {
  ValueImpl* value = At(index);
  return value ? value->GetString() : CefString();
}

CefRefPtr<CefBinaryValue> ListValueImpl::GetBinary(size_t index) {
  ValueImpl* value = At(index);
  return value ? value->GetBinary() : nullptr;
}

CefRefPtr<CefDictionaryValue> ListValueImpl::GetDictionary(size_t index) {
  ValueImpl* value = At(index);
  return value ? value->GetDictionary() : nullptr;
}

CefRefPtr<CefListValue> ListValueImpl::GetList(size_t index) {
  ValueImpl* value = At(index);
  return value ? value->GetList() : nullptr;
}

bool ListValueImpl::SetValue(size_t index, CefRefPtr<CefValue> value) {
  if (!value)
    return false;
  // Copied before the list grows, since the value may itself contain this list and the copy should
  // show it as it was.
  CefRefPtr<ValueImpl> copy = ValueImpl::CopyOf(value);
  copy->set_owned(true);
  if (index >= items_.size())
    SetSize(index + 1);
  items_[index] = copy;
  return true;
}

bool ListValueImpl::SetNull(size_t index) {
  return Slot(index)->SetNull();
}
bool ListValueImpl::SetBool(size_t index, bool value) {
  return Slot(index)->SetBool(value);
}
bool ListValueImpl::SetInt(size_t index, int value) {
  return Slot(index)->SetInt(value);
}
bool ListValueImpl::SetDouble(size_t index, double value) {
  return Slot(index)->SetDouble(value);
}
bool ListValueImpl::SetString(size_t index, const CefString& value) {
  return Slot(index)->SetString(value);
}
bool ListValueImpl::SetBinary(size_t index, CefRefPtr<CefBinaryValue> value) {
  // A null argument ends here, before Slot could grow the list or replace an item.
  return value && Slot(index)->SetBinary(value);
}
bool ListValueImpl::SetDictionary(size_t index, CefRefPtr<CefDictionaryValue> value) {
  return value && Slot(index)->SetDictionary(value);
}
bool ListValueImpl::SetList(size_t index, CefRefPtr<CefListValue> value) {
  return value && Slot(index)->SetList(value);
}

}  // namespace cef_standin
