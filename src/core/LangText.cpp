#include "core/LangText.h"

#include "core/ProgramState.h"

QString LangTextTable::get(QStringView group, int key) const {
  return get(group, QString::number(key));
}

QString LangTextTable::get(QStringView group, QStringView key) const {
  const auto g = groups_.find(group.toString());
  if (g == groups_.end()) return {};
  const auto e = g->second.find(key.toString());
  return e == g->second.end() ? QString() : e->second;
}

void LangTextTable::set(const QString& group, const QString& key, const QString& text) {
  groups_[group][key] = text;
}

void LangTextTable::set(const QString& group, int key, const QString& text) {
  set(group, QString::number(key), text);
}

bool LangTextTable::has(QStringView group, QStringView key) const {
  const auto g = groups_.find(group.toString());
  return g != groups_.end() && g->second.count(key.toString()) > 0;
}

QString LT(QStringView group, int key) { return St().LangText.get(group, key); }
QString LT(QStringView group, QStringView key) { return St().LangText.get(group, key); }
