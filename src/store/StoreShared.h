#pragma once
// What the store's files share: the message numbers of the file operations,
// the names of the value tables, and the report of a failed read or write
// (the reason kept in DbErrorText and shown with the operation's message).
#include <QString>

namespace store {

inline constexpr int kMsgOpen = 3;
inline constexpr int kMsgWrite = 4;
inline constexpr int kMsgRead = 5;
inline constexpr int kMsgClose = 6;

inline const QString kSampled = QStringLiteral("SampledValues");
inline const QString kComputed = QStringLiteral("ComputedValues");
inline const QString kSimulated = QStringLiteral("SimulatedValues");

// "The project database is not open."
QString NotOpenText();
// DbErrorText := text, reported as a failed write (read); false.
bool WriteFailure(const QString& text);
bool ReadFailure(const QString& text);

}  // namespace store
