#pragma once
// The words the platform layer puts into the reasons it gives back (the
// database engine's refusals, the serial port's failures). They belong to the
// program's text table, so that a language file reaches them too: the program
// installs a source that reads them from there. Without a source, or when the
// source has no text, a text is the id's name followed by its placeholders
// ("PortNotFound %1"), in no language.
#include <QFileDevice>
#include <QString>
#include <functional>

enum class PlatformTextId {
  // Database engine; %n as in the comment.
  DbNotANumber,          // %1 the value
  DbNotFinite,           //
  DbTextTooLong,         // %1 characters given, %2 allowed
  DbNotWholeNumber,      // %1 the value
  DbNotByte,             // %1 the value
  DbNotADate,            // %1 the value
  DbParameterCount,      // %1 values expected, %2 given
  DbFileExists,          // %1 the file
  DbFileMissing,         // %1 the file
  DbNotOpen,             //
  DbEmptyStatement,      //
  DbOneStatementOnly,    //
  DbNoValues,            // %1 the table
  DbNoTable,             // %1 the table
  DbNoColumn,            // %1 the column, %2 the table
  DbNoRow,               // %1 the key column, %2 the key, %3 the table
  DbNoColumns,           //
  DbTransactionRunning,  //
  DbHeldByOwnWrite,      // the program's own commit holds the file (see Database)
  // Serial port.
  PortNotFound,          // %1 the device
  PortNoPermission,      // %1 the device, %2 the group that owns it
  PortInUse,             // %1 the device
  PortCannotOpen,        // %1 the device, %2 the system's reason
  PortBadSettings,       // %1 the settings text
  PortSettingRefused,    // %1 the device, %2 the settings text, %3 the setting, %4 the system's reason
  PortBaudRate,          // the names of the settings for PortSettingRefused
  PortDataBits,
  PortParity,
  PortStopBits,
  PortHandshake,
  PortAlreadyOpen,       // %1 the device
  PortBadNumber,         // %1 the port number
  PortModemLines,        // %1 the device, %2 the system's reason
  PortClosed,            //
  PortCannotWrite,       // %1 the device, %2 the system's reason
  // Printers.
  PrinterPdf,            // the name of the PDF pseudo-printer
  PrintFileCannotWrite,  // %1 the file, %2 the system's reason
  PrinterCannotPrint,    // %1 the printer
  // Why a file could not be written (FileWriteReason).
  FileDiskFull,          //
  FileReadOnly,          //
  FileNoFolder,          //
  FileWriteFailed,       //
  FileNotUsersOwn,       // no plain file of the user who runs the program
  Count
};

// Gives the text of an id; an empty (null) text leaves the fall-back.
using PlatformTextSource = std::function<QString(PlatformTextId)>;

// Installs the source; an empty function removes it.
void SetPlatformTextSource(PlatformTextSource source);

// The text of id, placeholders unfilled.
QString PlatformText(PlatformTextId id);

// The id's name ("PortNotFound"): the key of its text in the text table.
QString PlatformTextName(PlatformTextId id);

// The text without a source: the name and the placeholders of the id.
QString PlatformTextFallback(PlatformTextId id);

// Why the file at path could not be written, from the error its QFile or
// QSaveFile reported, in the program's words rather than the system's: the
// disk is full, the file is read-only, its folder is missing or not
// writable, or else a write error.
QString FileWriteReason(QFileDevice::FileError error, const QString& path);
// The same reason as the id of its text (one of the File... ids).
PlatformTextId FileWriteReasonId(QFileDevice::FileError error, const QString& path);
