#include "core/ControlUtils.h"

#include <algorithm>

QString CompactPath(const QString& path, int maxWidth, const TextWidthFn& width) {
  if (width(path) <= maxWidth) return path;
  // Split at the last separator: the file name stays whole.
  const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  if (cut < 0) return path;  // a bare name: nothing to take out
  const QString name = path.mid(cut);  // with its leading separator
  const QString head = path.left(cut);
  const QString ellipsis = QStringLiteral("...");
  // Keep as much of the start as fits in front of "..." and the name.
  for (qsizetype keep = head.size() - 1; keep >= 0; --keep) {
    const QString candidate = head.left(keep) + ellipsis + name;
    if (width(candidate) <= maxWidth) return candidate;
  }
  return ellipsis + name;
}

int ComboDropWidth(const QStringList& entries, const TextWidthFn& width) {
  int w = 10;
  for (const QString& e : entries) w = std::max(w, width(e));
  w += 10;
  if (entries.size() > 8) w += 15;
  return w;
}
