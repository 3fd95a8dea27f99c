// CefValue, CefBinaryValue, CefDictionaryValue and CefListValue. Setting a
// value into a container stores a copy; getting a dictionary, list or binary
// out of one gives the stored object itself, so changes through it show in
// the container.
#ifndef CEF_STANDIN_LIBCEF_COMMON_VALUES_IMPL_H_
#define CEF_STANDIN_LIBCEF_COMMON_VALUES_IMPL_H_
#pragma once

#include <map>
#include <string>
#include <vector>

#include "include/cef_values.h"
#include "libcef/common/live_objects.h"

namespace cef_standin {

// ValueImpl refers to these classes before they are defined. Its getters that return them as base
// interfaces are defined in the .cc file, because that pointer conversion needs the complete
// types.
class BinaryValueImpl;
class DictionaryValueImpl;
class ListValueImpl;

// A variant: type_ says which one of the payload fields counts. Each setter replaces type and
// content together, and a getter for a type other than the stored one gives a default, with no
// error.
class ValueImpl : public CefValue {
 public:
  static CefRefPtr<ValueImpl> Create() { return new ValueImpl(); }
  // A deep copy of |value| (null gives a null value).
  static CefRefPtr<ValueImpl> CopyOf(CefRefPtr<CefValue> value);

  // Set by the container that stores this value. It is only reported through IsOwned and does not
  // block changes or control lifetime.
  void set_owned(bool owned) { owned_ = owned; }
  // Compares by content with a concrete object; null is unequal. IsEqual is the interface's way in
  // and casts first.
  bool Equals(ValueImpl* other);

  bool IsValid() override { return true; }
  bool IsOwned() override { return owned_; }
  bool IsReadOnly() override { return false; }
  // Tests identity, not content: a copy is equal to its source but not the same.
  bool IsSame(CefRefPtr<CefValue> that) override { return that.get() == this; }
  bool IsEqual(CefRefPtr<CefValue> that) override;
  // Wrapping this in a reference adds a count and drops it again, so the object must already be
  // held by a CefRefPtr when Copy is called. The result starts out unowned.
  CefRefPtr<CefValue> Copy() override { return CopyOf(this).get(); }
  CefValueType GetType() override { return type_; }
  // False can mean a stored false or a value of another type; GetType tells them apart.
  bool GetBool() override { return type_ == VTYPE_BOOL && bool_; }
  int GetInt() override { return type_ == VTYPE_INT ? int_ : 0; }
  double GetDouble() override;
  CefString GetString() override { return type_ == VTYPE_STRING ? CefString(string_) : CefString(); }
  CefRefPtr<CefBinaryValue> GetBinary() override;
  CefRefPtr<CefDictionaryValue> GetDictionary() override;
  CefRefPtr<CefListValue> GetList() override;
  bool SetNull() override;
  bool SetBool(bool value) override;
  bool SetInt(int value) override;
  bool SetDouble(double value) override;
  bool SetString(const CefString& value) override;
  bool SetBinary(CefRefPtr<CefBinaryValue> value) override;
  bool SetDictionary(CefRefPtr<CefDictionaryValue> value) override;
  bool SetList(CefRefPtr<CefListValue> value) override;

 private:
  // Private, so objects come from Create and start life under a CefRefPtr.
  ValueImpl() = default;
  // Empties all payload fields and sets the type; each setter calls it before storing its content.
  void Reset(CefValueType type);

  CefValueType type_ = VTYPE_NULL;
  bool owned_ = false;
  bool bool_ = false;
  int int_ = 0;
  double double_ = 0;
  std::wstring string_;
  // At most one of these three is set, and only while type_ names it.
  CefRefPtr<BinaryValueImpl> binary_;
  CefRefPtr<DictionaryValueImpl> dictionary_;
  CefRefPtr<ListValueImpl> list_;
  // All four classes count under kValue, so a ValueImpl holding a list with one int adds three:
  // the value, the list and the item.
  LiveObjectCounter<ObjectKind::kValue> counter_;

  IMPLEMENT_REFCOUNTING(ValueImpl);
};

// A block of bytes that is fixed after Create, as there are no setters; a change means building a
// new one.
class BinaryValueImpl : public CefBinaryValue {
 public:
  static CefRefPtr<BinaryValueImpl> Create(const void* data, size_t size);

  void set_owned(bool owned) { owned_ = owned; }
  // Refers to the internal buffer, so it is valid only as long as this object lives.
  const std::vector<unsigned char>& bytes() const { return bytes_; }

  bool IsValid() override { return true; }
  bool IsOwned() override { return owned_; }
  bool IsSame(CefRefPtr<CefBinaryValue> that) override { return that.get() == this; }
  bool IsEqual(CefRefPtr<CefBinaryValue> that) override;
  CefRefPtr<CefBinaryValue> Copy() override { return Create(bytes_.data(), bytes_.size()).get(); }
  size_t GetSize() override { return bytes_.size(); }
  size_t GetData(void* buffer, size_t buffer_size, size_t data_offset) override;

 private:
  BinaryValueImpl() = default;

  std::vector<unsigned char> bytes_;
  bool owned_ = false;
  LiveObjectCounter<ObjectKind::kValue> counter_;

  IMPLEMENT_REFCOUNTING(BinaryValueImpl);
};

// Maps string keys to ValueImpl objects. The typed getters go through Find and the typed setters
// through Slot, so a read never creates an entry and a write replaces the old one whatever its
// type was.
class DictionaryValueImpl : public CefDictionaryValue {
 public:
  static CefRefPtr<DictionaryValueImpl> Create() { return new DictionaryValueImpl(); }

  void set_owned(bool owned) { owned_ = owned; }
  bool Equals(DictionaryValueImpl* other);
  // The result is unowned; whoever stores it must call set_owned, as ValueImpl::SetDictionary
  // does.
  CefRefPtr<DictionaryValueImpl> DeepCopy(bool exclude_empty_children);

  bool IsValid() override { return true; }
  bool IsOwned() override { return owned_; }
  bool IsReadOnly() override { return false; }
  bool IsSame(CefRefPtr<CefDictionaryValue> that) override { return that.get() == this; }
  bool IsEqual(CefRefPtr<CefDictionaryValue> that) override;
  CefRefPtr<CefDictionaryValue> Copy(bool exclude_empty_children) override {
    return DeepCopy(exclude_empty_children).get();
  }
  size_t GetSize() override { return items_.size(); }
  bool Clear() override;
  bool HasKey(const CefString& key) override;
  bool GetKeys(KeyList& keys) override;
  bool Remove(const CefString& key) override;
  // VTYPE_INVALID means the key is absent, while a key that holds a null value gives VTYPE_NULL.
  CefValueType GetType(const CefString& key) override;
  CefRefPtr<CefValue> GetValue(const CefString& key) override;
  bool GetBool(const CefString& key) override;
  int GetInt(const CefString& key) override;
  double GetDouble(const CefString& key) override;
  CefString GetString(const CefString& key) override;
  CefRefPtr<CefBinaryValue> GetBinary(const CefString& key) override;
  CefRefPtr<CefDictionaryValue> GetDictionary(const CefString& key) override;
  CefRefPtr<CefListValue> GetList(const CefString& key) override;
  bool SetValue(const CefString& key, CefRefPtr<CefValue> value) override;
  bool SetNull(const CefString& key) override;
  bool SetBool(const CefString& key, bool value) override;
  bool SetInt(const CefString& key, int value) override;
  bool SetDouble(const CefString& key, double value) override;
  bool SetString(const CefString& key, const CefString& value) override;
  bool SetBinary(const CefString& key, CefRefPtr<CefBinaryValue> value) override;
  bool SetDictionary(const CefString& key, CefRefPtr<CefDictionaryValue> value) override;
  bool SetList(const CefString& key, CefRefPtr<CefListValue> value) override;

 private:
  DictionaryValueImpl() = default;
  ValueImpl* Find(const CefString& key);
  // Stores a fresh value under |key| and returns it.
  ValueImpl* Slot(const CefString& key);

  // The references are never null; a null entry is a ValueImpl of type VTYPE_NULL. Keys are sorted
  // and compared exactly, case included.
  std::map<std::wstring, CefRefPtr<ValueImpl> > items_;
  bool owned_ = false;
  LiveObjectCounter<ObjectKind::kValue> counter_;

  IMPLEMENT_REFCOUNTING(DictionaryValueImpl);
};

// An indexed counterpart of the dictionary: reads go through At and leave the size alone, while
// writes go through Slot or SetValue and extend the list when the index lies past its end.
class ListValueImpl : public CefListValue {
 public:
  static CefRefPtr<ListValueImpl> Create() { return new ListValueImpl(); }

  void set_owned(bool owned) { owned_ = owned; }
  bool Equals(ListValueImpl* other);
  // Copies each item in order, null values included; unlike the dictionary's version it has no
  // option to leave out empty children.
  CefRefPtr<ListValueImpl> DeepCopy();

  bool IsValid() override { return true; }
  bool IsOwned() override { return owned_; }
  bool IsReadOnly() override { return false; }
  bool IsSame(CefRefPtr<CefListValue> that) override { return that.get() == this; }
  bool IsEqual(CefRefPtr<CefListValue> that) override;
  CefRefPtr<CefListValue> Copy() override { return DeepCopy().get(); }
  bool SetSize(size_t size) override;
  size_t GetSize() override { return items_.size(); }
  bool Clear() override;
  bool Remove(size_t index) override;
  // Gives VTYPE_INVALID past the end, and VTYPE_NULL for a position that was only filled in by
  // growth.
  CefValueType GetType(size_t index) override;
  CefRefPtr<CefValue> GetValue(size_t index) override;
  bool GetBool(size_t index) override;
  int GetInt(size_t index) override;
  double GetDouble(size_t index) override;
  CefString GetString(size_t index) override;
  CefRefPtr<CefBinaryValue> GetBinary(size_t index) override;
  CefRefPtr<CefDictionaryValue> GetDictionary(size_t index) override;
  CefRefPtr<CefListValue> GetList(size_t index) override;
  bool SetValue(size_t index, CefRefPtr<CefValue> value) override;
  bool SetNull(size_t index) override;
  bool SetBool(size_t index, bool value) override;
  bool SetInt(size_t index, int value) override;
  bool SetDouble(size_t index, double value) override;
  bool SetString(size_t index, const CefString& value) override;
  bool SetBinary(size_t index, CefRefPtr<CefBinaryValue> value) override;
  bool SetDictionary(size_t index, CefRefPtr<CefDictionaryValue> value) override;
  bool SetList(size_t index, CefRefPtr<CefListValue> value) override;

 private:
  ListValueImpl() = default;
  // Returns a borrowed pointer, or null when the index is out of range; removing or replacing the
  // item can end its life.
  ValueImpl* At(size_t index);
  // Stores a fresh value at |index| (growing the list) and returns it.
  ValueImpl* Slot(size_t index);

  // Holds a real ValueImpl at each position, so code that walks the list can use the items without
  // a null check.
  std::vector<CefRefPtr<ValueImpl> > items_;
  bool owned_ = false;
  LiveObjectCounter<ObjectKind::kValue> counter_;

  IMPLEMENT_REFCOUNTING(ListValueImpl);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_COMMON_VALUES_IMPL_H_
