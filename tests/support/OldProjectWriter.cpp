/*
 * Collects chunks in memory in call order and lays them out as a file only when bytes() or save()
 * runs. Each value method encodes its data and ends in add(), which stores the length field apart
 * from the data because the two often differ. chunkBudget() therefore sums length fields, while
 * lengthOffset() walks the real data sizes. A budget or cut may be set before or after the chunks,
 * since both are applied in bytes().
 */
#include "support/OldProjectWriter.h"

#include <QFile>
#include <QtEndian>
#include <cstring>

#include "core/Windows1252.h"

namespace oldqor {

namespace {

// The value's bytes, least significant first (floats by their bit pattern).
template <class Bits, class T>
QByteArray LittleEndian(T v) {
  static_assert(sizeof(Bits) == sizeof(T));
  // Copying the bits keeps a float's pattern where a cast would convert its value: 1.0f becomes 00
  // 00 80 3F.
  Bits bits;
  std::memcpy(&bits, &v, sizeof(T));
  QByteArray out(static_cast<qsizetype>(sizeof(T)), '\0');
  qToLittleEndian(bits, out.data());
  return out;
}

// Five bytes grow to eight; empty data and exact multiples of 4 stay as they are.
QByteArray PaddedTo4(QByteArray data) {
  while (data.size() % 4 != 0) data.append('\0');
  return data;
}

}  // namespace

QByteArray LeInt16(int16_t v) { return LittleEndian<uint16_t>(v); }
QByteArray LeInt32(int32_t v) { return LittleEndian<uint32_t>(v); }
QByteArray LeFloat(float v) { return LittleEndian<uint32_t>(v); }
QByteArray LeDouble(double v) { return LittleEndian<uint64_t>(v); }

QByteArray FieldId(const char* family, int sub) {
  return QByteArray(family) + QByteArray::number(sub).rightJustified(2, '0');
}

OldProjectWriter& OldProjectWriter::add(const QByteArray& id, int32_t length, QByteArray data) {
  chunks_.push_back({id, length, std::move(data)});
  return *this;
}

OldProjectWriter& OldProjectWriter::version(const QString& text) { return this->text("$VER", text); }

OldProjectWriter& OldProjectWriter::fourKilowattMotor() {
  return int32(FieldId("F2", 0), 1 << 14)
      .flag(FieldId("F2", 1), true)
      .optional(FieldId("F3", 0), 4000)
      .optional(FieldId("F3", 1), 400)
      .optional(FieldId("F3", 3), 1440)
      .optional(FieldId("F3", 4), 8.5)
      .optional(FieldId("F3", 5), 50)
      .optional(FieldId("F3", 6), 0.82);
}

OldProjectWriter& OldProjectWriter::text(const QByteArray& id, const QString& value) {
  QByteArray data = EncodeWindows1252(value);
  // Taken before the pad byte is added: a text of 3 bytes stores length 3 but occupies 4.
  const auto length = static_cast<int32_t>(data.size());
  if (length % 2 != 0) data.append('\x20');  // the pad byte, not counted
  return add(id, length, std::move(data));
}

OldProjectWriter& OldProjectWriter::dbl(const QByteArray& id, double value) { return add(id, 8, LeDouble(value)); }
OldProjectWriter& OldProjectWriter::int32(const QByteArray& id, int32_t value) { return add(id, 4, LeInt32(value)); }
OldProjectWriter& OldProjectWriter::int16(const QByteArray& id, int16_t value) { return add(id, 2, LeInt16(value)); }
OldProjectWriter& OldProjectWriter::flag(const QByteArray& id, bool value) {
  // True is stored as -1, the bytes FF FF.
  return add(id, 2, LeInt16(value ? -1 : 0));
}

OldProjectWriter& OldProjectWriter::optional(const QByteArray& id, std::optional<double> value) {
  return value ? dbl(id, *value) : text(id, QStringLiteral("NULL"));
}

OldProjectWriter& OldProjectWriter::skipped(const QByteArray& id, const QByteArray& data) {
  return add(id, static_cast<int32_t>(data.size()), PaddedTo4(data));
}

OldProjectWriter& OldProjectWriter::body(const std::vector<OldSet>& sets, bool angles) {
  QByteArray data;
  for (const OldSet& s : sets) {
    data += LeFloat(s.U) + LeFloat(s.I) + LeFloat(s.f) + LeFloat(s.P);
    if (angles) data += LeFloat(s.phi);
    data += LeFloat(s.t);
  }
  // The length counts 20 bytes a set even with angles: two such sets store 40 over 48 bytes of
  // data.
  return add("BODY", static_cast<int32_t>(20 * sets.size()), std::move(data));
}

OldProjectWriter& OldProjectWriter::marks(const std::vector<int>& values) {
  std::vector<MarkEntry> entries;
  for (int v : values) entries.push_back({MarkEntry::Int16, v});
  return marks(entries);
}

OldProjectWriter& OldProjectWriter::marks(const std::vector<MarkEntry>& entries) {
  QByteArray data;
  for (const MarkEntry& e : entries) {
    data += LeInt16(e.tag);
    switch (e.tag) {
      case MarkEntry::Int16: data += LeInt16(static_cast<int16_t>(e.value)); break;
      case MarkEntry::Byte:
        data += static_cast<char>(e.value);
        data += '\x5A';  // ignored by the reader
        break;
      default: data += QByteArray(2, '\0');
    }
  }
  // The length here is the number of entries, not bytes: three marks store 3 over 12 bytes.
  return add("BODX", static_cast<int32_t>(entries.size()), std::move(data));
}

OldProjectWriter& OldProjectWriter::chunk(const QByteArray& id, int32_t length, const QByteArray& data) {
  return add(id, length, data);
}

OldProjectWriter& OldProjectWriter::budget(int32_t r) {
  budget_ = r;
  return *this;
}

OldProjectWriter& OldProjectWriter::cutAfter(qsizetype size) {
  cut_ = size;
  return *this;
}

int32_t OldProjectWriter::chunkBudget() const {
  // Summed in 64 bits because chunk() accepts any length, and a few huge ones would overflow a
  // 32-bit sum.
  int64_t sum = 0;
  for (const Chunk& c : chunks_) sum += int64_t{c.length} + 8;
  return static_cast<int32_t>(sum);
}

qsizetype OldProjectWriter::lengthOffset(int i) const {
  // The 12 bytes are "FORM", "QORS" and the budget; the final 4 step over the identifier, so chunk
  // 0 gives 16. The index must not exceed chunkCount().
  qsizetype at = 12;
  for (int k = 0; k < i; ++k) at += 8 + chunks_[static_cast<size_t>(k)].data.size();
  return at + 4;
}

QByteArray OldProjectWriter::bytes() const {
  QByteArray out = QByteArrayLiteral("FORMQORS") + LeInt32(budget_ ? *budget_ : chunkBudget());
  // Identifiers are filled with spaces or truncated to exactly 4 bytes, which lengthOffset()
  // relies on.
  for (const Chunk& c : chunks_) out += c.id.leftJustified(4, ' ', true) + LeInt32(c.length) + c.data;
  // A cut at or beyond the end leaves the file whole.
  if (cut_ && *cut_ < out.size()) out.truncate(*cut_);
  return out;
}

bool OldProjectWriter::save(const QString& path) const {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray data = bytes();
  // The flush brings out write errors that buffering would otherwise hide until the file closes.
  return f.write(data) == data.size() && f.flush();
}

}  // namespace oldqor
