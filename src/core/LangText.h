#pragma once
// The text table: every language-dependent text of the program, in groups.
// An entry is addressed by its group name and its key: the zero-based index
// for list groups, otherwise the number of the language-file entry that feeds
// it, with "b" for a second text fed by the same entry ("12b").
#include <QString>
#include <QStringView>
#include <map>

class LangTextTable {
 public:
  QString get(QStringView group, int key) const;
  QString get(QStringView group, QStringView key) const;
  void set(const QString& group, const QString& key, const QString& text);
  void set(const QString& group, int key, const QString& text);
  bool has(QStringView group, QStringView key) const;
  void clear() { groups_.clear(); }

  // group -> key -> text
  const std::map<QString, std::map<QString, QString>>& groups() const { return groups_; }

 private:
  std::map<QString, std::map<QString, QString>> groups_;
};

// Fills the table with the built-in German texts.
void SetDefaultTexts();

// Shorthand for St().LangText.get(group, key).
QString LT(QStringView group, int key);
QString LT(QStringView group, QStringView key);
