#pragma once
// The text logic of the control utilities: shortening a path with "..." to a
// width, and the drop-down width of a combo box. Widths come from a function
// that measures a text in the font of the form (pixels).
#include <QString>
#include <QStringList>
#include <functional>

using TextWidthFn = std::function<int(const QString&)>;

// The path itself when it fits maxWidth; otherwise folders from the middle
// are replaced by "..." (the file name is always kept; the start of the path
// is kept as long as it fits). When even "...\name" does not fit, the result
// is "..." followed by the file name.
QString CompactPath(const QString& path, int maxWidth, const TextWidthFn& width);

// Drop-down width in pixels: the larger of 10 and the widest entry, plus
// 10, plus 15 when there are more than 8 entries (room for the scroll bar).
int ComboDropWidth(const QStringList& entries, const TextWidthFn& width);
