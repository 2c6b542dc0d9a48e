/*
 * Turns the ids of the platform layer's texts into words, and a failed file write into one of
 * those ids. A constant table holds a row for each id, and compile-time checks let the id itself
 * serve as the index into it. A lookup asks the installed source first and builds a text from the
 * table row when the source gives none. The source is one shared value for the whole program, so a
 * change of it shows from the next lookup on.
 */
#include "platform/PlatformTexts.h"

#include <QFileInfo>
#include <iterator>

namespace {

struct IdInfo {
  PlatformTextId id;
  const char* name;
  // Highest %n of the text, counted from %1 without gaps; the fall-back writes out exactly these.
  int placeholders;
};

using enum PlatformTextId;
constexpr IdInfo kIds[] = {
    {DbNotANumber, "DbNotANumber", 1},
    {DbNotFinite, "DbNotFinite", 0},
    {DbTextTooLong, "DbTextTooLong", 2},
    {DbNotWholeNumber, "DbNotWholeNumber", 1},
    {DbNotByte, "DbNotByte", 1},
    {DbNotADate, "DbNotADate", 1},
    {DbParameterCount, "DbParameterCount", 2},
    {DbFileExists, "DbFileExists", 1},
    {DbFileMissing, "DbFileMissing", 1},
    {DbNotOpen, "DbNotOpen", 0},
    {DbEmptyStatement, "DbEmptyStatement", 0},
    {DbOneStatementOnly, "DbOneStatementOnly", 0},
    {DbNoValues, "DbNoValues", 1},
    {DbNoTable, "DbNoTable", 1},
    {DbNoColumn, "DbNoColumn", 2},
    {DbNoRow, "DbNoRow", 3},
    {DbNoColumns, "DbNoColumns", 0},
    {DbTransactionRunning, "DbTransactionRunning", 0},
    {DbHeldByOwnWrite, "DbHeldByOwnWrite", 0},
    {PortNotFound, "PortNotFound", 1},
    {PortNoPermission, "PortNoPermission", 2},
    {PortInUse, "PortInUse", 1},
    {PortCannotOpen, "PortCannotOpen", 2},
    {PortBadSettings, "PortBadSettings", 1},
    {PortSettingRefused, "PortSettingRefused", 4},
    {PortBaudRate, "PortBaudRate", 0},
    {PortDataBits, "PortDataBits", 0},
    {PortParity, "PortParity", 0},
    {PortStopBits, "PortStopBits", 0},
    {PortHandshake, "PortHandshake", 0},
    {PortAlreadyOpen, "PortAlreadyOpen", 1},
    {PortBadNumber, "PortBadNumber", 1},
    {PortModemLines, "PortModemLines", 2},
    {PortClosed, "PortClosed", 0},
    {PortCannotWrite, "PortCannotWrite", 2},
    {PrinterPdf, "PrinterPdf", 0},
    {PrintFileCannotWrite, "PrintFileCannotWrite", 2},
    {PrinterCannotPrint, "PrinterCannotPrint", 1},
    {FileDiskFull, "FileDiskFull", 0},
    {FileReadOnly, "FileReadOnly", 0},
    {FileNoFolder, "FileNoFolder", 0},
    {FileWriteFailed, "FileWriteFailed", 0},
    {FileNotUsersOwn, "FileNotUsersOwn", 0},
};
static_assert(std::size(kIds) == std::size_t(PlatformTextId::Count), "every id needs its row");

// The size check alone would pass two swapped rows, and Info would then return the wrong name;
// this compares each row's id with its position.
constexpr bool InIdOrder() {
  for (std::size_t i = 0; i < std::size(kIds); ++i)
    if (std::size_t(kIds[i].id) != i) return false;
  return true;
}
static_assert(InIdOrder(), "rows in the order of the ids");

// Null for Count or any value beyond the table, which the callers turn into a null text.
const IdInfo* Info(PlatformTextId id) {
  const auto i = std::size_t(id);
  return i < std::size(kIds) ? &kIds[i] : nullptr;
}

PlatformTextSource& Source() {
  static PlatformTextSource source;
  return source;
}

}  // namespace

void SetPlatformTextSource(PlatformTextSource source) { Source() = std::move(source); }

QString PlatformTextName(PlatformTextId id) {
  const IdInfo* info = Info(id);
  return info ? QString::fromLatin1(info->name) : QString();
}

QString PlatformTextFallback(PlatformTextId id) {
  const IdInfo* info = Info(id);
  if (!info) return QString();
  QString text = QString::fromLatin1(info->name);
  // DbTextTooLong has 2 placeholders and gives "DbTextTooLong %1 %2".
  for (int i = 1; i <= info->placeholders; ++i) text += QStringLiteral(" %") + QString::number(i);
  return text;
}

QString PlatformText(PlatformTextId id) {
  if (const PlatformTextSource& source = Source()) {
    const QString text = source(id);
    // Only a null text falls back; an empty but non-null one from the source is returned as it is.
    if (!text.isNull()) return text;
  }
  return PlatformTextFallback(id);
}

// The order decides: a full disk goes by the error alone, then the file system is asked, and only
// then does a permissions error count. A missing folder reported as a permissions error thus gives
// FileNoFolder, not FileReadOnly.
PlatformTextId FileWriteReasonId(QFileDevice::FileError error, const QString& path) {
  const QFileInfo file(path);
  const QFileInfo folder(file.absolutePath());
  if (error == QFileDevice::ResourceError) return PlatformTextId::FileDiskFull;
  if (file.exists() && !file.isWritable()) return PlatformTextId::FileReadOnly;
  if (!folder.isDir() || !folder.isWritable()) return PlatformTextId::FileNoFolder;
  if (error == QFileDevice::PermissionsError) return PlatformTextId::FileReadOnly;
  return PlatformTextId::FileWriteFailed;
}

QString FileWriteReason(QFileDevice::FileError error, const QString& path) {
  return PlatformText(FileWriteReasonId(error, path));
}
