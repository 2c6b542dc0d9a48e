#pragma once
// The recent-files list of the file menu: the project files used last, most
// recent first, kept per user in the settings store (section "MRU": "Max" and
// "MRU1".."MRU<n>") and shown as menu items below a separator.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <stdexcept>

// The menu control array the list is bound to: item 0 is the separator,
// items 1..n show the entries. The window side implements it; the defaults
// do nothing.
class MruMenuArray {
 public:
  virtual ~MruMenuArray() = default;
  virtual void SetSeparatorCaption(const QString& /*caption*/) {}
  virtual void SetSeparatorVisible(bool /*visible*/) {}
  // Highest existing item number (0 when only the separator exists).
  virtual int HighestItem() const { return 0; }
  // Creates item i when it does not exist yet; sets its caption; visible.
  virtual void SetItem(int /*i*/, const QString& /*caption*/) {}
  virtual void RemoveItem(int /*i*/) {}
};

class clsMRUMenu {
 public:
  clsMRUMenu() = default;
  ~clsMRUMenu();
  clsMRUMenu(const clsMRUMenu&) = delete;
  clsMRUMenu& operator=(const clsMRUMenu&) = delete;

  int Count() const { return static_cast<int>(entries_.size()); }
  // The entry at a 1-based position or with that key; empty when there is none.
  QString Item(int index) const;
  QString Item(const QString& key) const;
  int32_t Max() const { return max_; }
  // Below 1: std::invalid_argument, nothing changes.
  void SetMax(int32_t value);
  MruMenuArray* MenuArray() const { return menu_; }

  void Add(const QString& path);
  void Clear() { entries_.clear(); }
  QStringList Entries() const { return entries_; }
  void ReadSettings(const QString& appName, const QString& section);
  void Refresh();
  void Remove(int index);
  void Remove(const QString& key);
  void StoreSettings(const QString& appName, const QString& section) const;
  // Moves the entry to position 1; an index that names no entry throws
  // std::out_of_range when the list holds more than one entry.
  void SelectItem(int index);
  void SelectItem(const QString& key);
  // Binds the menu; reads the stored list when appName is given, else hides
  // the separator.
  void Init(MruMenuArray* menu, const QString& appName, const QString& section);

 private:
  int indexOfKey(const QString& key) const;  // 0-based, -1 when missing

  QStringList entries_;
  int32_t max_ = 4;
  MruMenuArray* menu_ = nullptr;
};
