/*
 * Reads table Motor once into memory and serves it to a table view, so scrolling needs no database
 * access. Refresh fills columns_, rows_ and keys_ inside one model reset; data and headerData
 * answer from these lists, while KeyAt, FindKey and PositionText translate between row numbers,
 * set_ID and the caption. rows_ and keys_ run in parallel: index r of one belongs to index r of
 * the other. A failed read leaves no rows and an ErrorText.
 */
#include "machine/MotorBrowser.h"

#include "core/Common.h"
#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "core/MessageText.h"
#include "core/ProgramState.h"
#include "platform/Database.h"
#include "store/MotorDb.h"

namespace {
QString ReadError(const QString& engineText) {
  return FileFailureText(5, St().MotorDbPath, engineText);
}

// The caption of a column: the column's name in the table, except that a
// language file names the pole pairs and the manufacturer/comment column.
QString ColumnCaption(const QString& column) {
  // Compared without regard to case, so a table that spells the column differently still gets the
  // translated caption.
  if (LanguageFileInUse()) {
    if (column.compare(QLatin1String("Polpaarzahl"), Qt::CaseInsensitive) == 0) return LT(u"MachineTexts", 6);
    if (column.compare(QLatin1String("Hersteller"), Qt::CaseInsensitive) == 0) return LT(u"MachineTexts", 16);
  }
  return column;
}
}  // namespace

MotorBrowser::MotorBrowser(QObject* parent) : QAbstractTableModel(parent) {}

bool MotorBrowser::SetFilter(const std::optional<MotorSearchFilter>& filter) {
  filter_ = filter;
  return Refresh();
}

bool MotorBrowser::Refresh() {
  // The reset is closed at the single exit below, so a failed read reaches the views as modelReset
  // too. An early return in between would leave them waiting for the end of the reset.
  beginResetModel();
  rows_.clear();
  keys_.clear();
  error_.clear();
  QStringList columns;
  int boolColumn = -1;
  bool ok = false;
  unusableKeys_ = 0;
  auto d = OpenMotorDbForBrowsing(false);
  QString fault;
  MotorKeyRule keyRule;
  if (!d) {
    error_ = LT(u"FileMessages", 3) + QStringLiteral("\r") + St().MotorDbPath;
  } else if (fault = MotorTableFault(*d); !fault.isEmpty()) {
    // A table without every column the program reads is refused as a whole.
    error_ = ReadError(fault);
  } else if (!keyRule.Read(*d)) {
    error_ = ReadError(d->errorText());
  } else {
    const MotorBrowseQuery q = MotorBrowseSql(filter_);
    auto st = d->prepareUncached(q.sql);
    if (!st) {
      error_ = ReadError(d->errorText());
    } else {
      // Parameters count from 1, q.binds from 0: the first value goes to parameter 1.
      for (int i = 0; i < q.binds.size(); ++i) st->bind(i + 1, q.binds[i]);
      for (int c = 0; c < st->columnCount(); ++c) {
        columns << st->columnName(c);
        if (columns.back().compare(QLatin1String("Mreib"), Qt::CaseInsensitive) == 0) boolColumn = c;
      }
      const int keyColumn = st->columnIndex(QStringLiteral("set_ID"));
      while (st->next()) {
        // A row whose key does not name it alone could not be read back by
        // it: it stays out.
        const std::optional<int32_t> key = keyRule.Key(keyColumn >= 0 ? st->value(keyColumn) : QVariant());
        if (!key) {
          ++unusableKeys_;
          continue;
        }
        rows_.append(st->row());
        keys_.append(key);
      }
      ok = st->ok();
      // A read that breaks off midway drops the rows already taken, so a partial list is not shown
      // as the result; the column headings stay.
      if (!ok) {
        error_ = ReadError(st->errorText());
        rows_.clear();
        keys_.clear();
        unusableKeys_ = 0;
      }
    }
  }
  columns_ = columns;
  boolColumn_ = boolColumn;
  endResetModel();
  return ok;
}

QString MotorBrowser::UnusableKeysText() const {
  if (unusableKeys_ == 0) return {};
  return ReadError(LT(u"MotorDbMessages", u"UnusableKeys").arg(unusableKeys_));
}

std::optional<int32_t> MotorBrowser::KeyAt(int row) const {
  if (row < 0 || row >= keys_.size()) return std::nullopt;
  return keys_[row];
}

int MotorBrowser::FindKey(int32_t key) const {
  for (int r = 0; r < keys_.size(); ++r)
    if (keys_[r] == key) return r;
  return -1;
}

QString MotorBrowser::PositionText(int row) const {
  if (row < 0 || row >= rows_.size()) return {};
  return QStringLiteral("%1/%2").arg(row + 1).arg(rows_.size());
}

int MotorBrowser::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int MotorBrowser::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant MotorBrowser::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size() || index.column() >= columns_.size()) return {};
  const QVariant& v = rows_[index.row()][index.column()];
  // Numbers are recognised by the stored type: digits kept as text stay left-aligned and are shown
  // unchanged.
  const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong ||
                      v.typeId() == QMetaType::Int;
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
  if (role != Qt::DisplayRole) return {};
  if (v.isNull()) return QString();
  // Tested before the number branch, since a whole-number Mreib would otherwise appear as a
  // figure: 1 takes word 14, 0 takes word 15.
  if (index.column() == boolColumn_) return LT(u"CommonWords", v.toLongLong() != 0 ? 14 : 15);
  if (number) return NumberToLocalText(v.toDouble());
  return v.toString();
}

QVariant MotorBrowser::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return section < columns_.size() ? ColumnCaption(columns_[section]) : QVariant();
  return section + 1;
}
