#pragma once
// What the store's files share: the message numbers of the file operations,
// the names of the value tables, and the report of a failed read or write
// (the reason kept in DbErrorText and shown with the operation's message).
#include <QByteArrayView>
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

// True when text (UTF-8) is the same as s, for plain ASCII texts; a text with
// other characters counts as different.
inline bool SameAsciiText(const QString& s, QByteArrayView text) {
  if (s.size() != text.size()) return false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80 || s[i].unicode() != c) return false;
  }
  return true;
}

}  // namespace store
