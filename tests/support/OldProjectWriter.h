#pragma once
// A writer of the predecessor program's project files (".QOR"): "FORM",
// "QORS", the chunk budget R, then chunks of a 4-character identifier, a
// signed 32-bit length L and the data, all numbers little-endian.
//
// Written as the reader imports a file completely: R is the sum of L + 8 over
// all chunks; typed values carry their width in L; texts carry their length
// and one pad byte when it is odd; chunks the reader skips are padded to a
// multiple of 4 that L does not count; "BODY" holds 20-byte records (24 with
// angles, when "BODX" follows directly) with L = 20 * N; "BODX" holds L
// entries of 4 bytes.
//
// For broken files the writer also takes chunks with any length and data, a
// budget of its own, and a cut after any byte.
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace oldqor {

// The identifier of a field: family and two-digit sub-identifier
// (FieldId("F3", 24) is "F324").
QByteArray FieldId(const char* family, int sub);

// One stored set as the old program kept it: 32-bit floats.
struct OldSet {
  float U = 0, I = 0, f = 0, P = 0;
  float phi = 0;  // written only into a "BODY" with angles
  float t = 0;
};

// One edit mark of "BODX": the 16-bit type tag and the value.
struct MarkEntry {
  enum Tag : int16_t { Empty = 0, Int16 = 2, Byte = 17 };
  Tag tag = Int16;
  int value = 0;
};

class OldProjectWriter {
 public:
  // "$VER" with its text; "FV-2" selects the newer numbering.
  OldProjectWriter& version(const QString& text = QStringLiteral("FV-2"));
  // Text in the 8-bit code page (a date stamp is a text too).
  OldProjectWriter& text(const QByteArray& id, const QString& value);
  OldProjectWriter& dbl(const QByteArray& id, double value);
  OldProjectWriter& int32(const QByteArray& id, int32_t value);
  OldProjectWriter& int16(const QByteArray& id, int16_t value);
  OldProjectWriter& flag(const QByteArray& id, bool value);
  // A value as a double; no value as the text "NULL".
  OldProjectWriter& optional(const QByteArray& id, std::optional<double> value);
  // A chunk the reader skips: data padded to a multiple of 4.
  OldProjectWriter& skipped(const QByteArray& id, const QByteArray& data);
  // The sets; with angles every record carries phi, and "BODX" must follow.
  // The configuration word of a measured motor and the rated point of a
  // 4 kW machine (400 V, 1440 rpm, 8.5 A, 50 Hz, cos phi 0.82).
  OldProjectWriter& fourKilowattMotor();
  OldProjectWriter& body(const std::vector<OldSet>& sets, bool angles);
  // Edit marks, tag 2 each, or entries with any tags.
  OldProjectWriter& marks(const std::vector<int>& values);
  OldProjectWriter& marks(const std::vector<MarkEntry>& entries);
  // Any chunk: the stored L and the data as given, nothing added.
  OldProjectWriter& chunk(const QByteArray& id, int32_t length, const QByteArray& data);

  // Broken files: R as given instead of the sum; the file ends after size
  // bytes.
  OldProjectWriter& budget(int32_t r);
  OldProjectWriter& cutAfter(qsizetype size);

  // The sum of L + 8 over the chunks written so far.
  int32_t chunkBudget() const;
  // Number of chunks, and the file offset of chunk i's length field.
  int chunkCount() const { return static_cast<int>(chunks_.size()); }
  qsizetype lengthOffset(int i) const;
  // Identifier and stored L of chunk i.
  QByteArray chunkId(int i) const { return chunks_.at(static_cast<size_t>(i)).id; }
  int32_t chunkLength(int i) const { return chunks_.at(static_cast<size_t>(i)).length; }

  QByteArray bytes() const;
  // Writes bytes() to path; false when the file cannot be written.
  bool save(const QString& path) const;

 private:
  struct Chunk {
    QByteArray id;
    int32_t length = 0;
    QByteArray data;
  };
  OldProjectWriter& add(const QByteArray& id, int32_t length, QByteArray data);

  std::vector<Chunk> chunks_;
  std::optional<int32_t> budget_;
  std::optional<qsizetype> cut_;
};

// Little-endian encodings, for tests that build chunk data by hand.
QByteArray LeInt16(int16_t v);
QByteArray LeInt32(int32_t v);
QByteArray LeFloat(float v);
QByteArray LeDouble(double v);

}  // namespace oldqor
