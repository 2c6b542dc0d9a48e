#pragma once
// What the tests read of the manual's files.
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The pictures a manual shows (its <img src="...">); none for a file that
// does not open.
inline QStringList PicturesShownIn(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  static const QRegularExpression img(QStringLiteral("<img[^>]*\\bsrc=\"([^\"]+)\""),
                                      QRegularExpression::CaseInsensitiveOption);
  QStringList names;
  const QString html = QString::fromUtf8(f.readAll());
  for (auto it = img.globalMatch(html); it.hasNext();) names << it.next().captured(1);
  return names;
}
