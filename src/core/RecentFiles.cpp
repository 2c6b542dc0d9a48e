#include "core/RecentFiles.h"

#include <QRegularExpression>
#include <QSet>
#include <map>

#include "platform/SettingsStore.h"

// The settings store is per program; the application name is implied by it.

clsMRUMenu::~clsMRUMenu() {
  if (!menu_) return;
  for (int i = menu_->HighestItem(); i >= 1; --i) menu_->RemoveItem(i);
  menu_->SetSeparatorVisible(false);
}

int clsMRUMenu::indexOfKey(const QString& key) const {
  for (int i = 0; i < entries_.size(); ++i)
    if (entries_[i].compare(key, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString clsMRUMenu::Item(int index) const {
  return (index >= 1 && index <= Count()) ? entries_[index - 1] : QString();
}

QString clsMRUMenu::Item(const QString& key) const {
  const int i = indexOfKey(key);
  return i < 0 ? QString() : entries_[i];
}

void clsMRUMenu::SetMax(int32_t value) {
  if (value < 1) throw std::invalid_argument("Max must be 1 or more");
  max_ = value;
  while (Count() > max_) entries_.removeLast();
  Refresh();
}

void clsMRUMenu::Add(const QString& path) {
  if (entries_.isEmpty()) {
    entries_.append(path);
  } else {
    if (indexOfKey(path) >= 0) {
      SelectItem(path);
      return;
    }
    entries_.prepend(path);
    if (Count() > max_) entries_.removeLast();
  }
  Refresh();
}

void clsMRUMenu::ReadSettings(const QString& /*appName*/, const QString& section) {
  entries_.clear();
  const SettingPairs pairs = GetAllSettings(section);
  // The store lists keys sorted, so "Max" is found by name and the entries
  // by their number. Anything that cannot be read is skipped.
  std::map<long long, QString> numbered;
  const QRegularExpression entryKey(QStringLiteral("^%1(\\d+)$").arg(QRegularExpression::escape(section)),
                                    QRegularExpression::CaseInsensitiveOption);
  for (const auto& [key, value] : pairs) {
    if (key.compare(QStringLiteral("Max"), Qt::CaseInsensitive) == 0) {
      bool ok = false;
      const int v = value.trimmed().toInt(&ok);
      if (ok && v >= 1) max_ = v;
      continue;
    }
    const auto m = entryKey.match(key);
    if (!m.hasMatch()) continue;
    bool ok = false;
    const long long n = m.captured(1).toLongLong(&ok);
    if (ok) numbered[n] = value;
  }
  // A path met before (in any letter case) is left out; the set of the
  // paths taken keeps a long list from being searched once per entry.
  QSet<QString> taken;
  for (const auto& [n, value] : numbered) {
    if (value.isEmpty()) continue;
    const QString folded = value.toCaseFolded();
    if (taken.contains(folded)) continue;
    taken.insert(folded);
    entries_.append(value);
  }
  Refresh();
}

void clsMRUMenu::Refresh() {
  if (!menu_) return;
  menu_->SetSeparatorVisible(Count() > 0);
  for (int i = 1; i <= Count(); ++i) menu_->SetItem(i, entries_[i - 1]);
  while (menu_->HighestItem() > Count()) menu_->RemoveItem(menu_->HighestItem());
}

void clsMRUMenu::Remove(int index) {
  if (index >= 1 && index <= Count()) entries_.removeAt(index - 1);
  Refresh();
}

void clsMRUMenu::Remove(const QString& key) {
  const int i = indexOfKey(key);
  if (i >= 0) entries_.removeAt(i);
  Refresh();
}

void clsMRUMenu::StoreSettings(const QString& /*appName*/, const QString& section) const {
  // The section is replaced whole, in one write of the store.
  SettingPairs pairs;
  pairs.reserve(Count() + 1);
  pairs.append({QStringLiteral("Max"), QString::number(max_)});
  for (int i = 1; i <= Count(); ++i) pairs.append({section + QString::number(i), entries_[i - 1]});
  ReplaceSettingsSection(section, pairs);
}

void clsMRUMenu::SelectItem(int index) {
  if (Count() > 1) {
    if (index < 1 || index > Count()) throw std::out_of_range("no such recent file");
    entries_.move(index - 1, 0);
  }
  Refresh();
}

void clsMRUMenu::SelectItem(const QString& key) {
  if (Count() > 1) {
    const int i = indexOfKey(key);
    if (i < 0) throw std::out_of_range("no such recent file");
    entries_.move(i, 0);
  }
  Refresh();
}

void clsMRUMenu::Init(MruMenuArray* menu, const QString& appName, const QString& section) {
  menu_ = menu;
  if (menu_) menu_->SetSeparatorCaption(QStringLiteral("-"));
  if (!appName.isEmpty()) ReadSettings(appName, section);
  else if (menu_) menu_->SetSeparatorVisible(false);
}
