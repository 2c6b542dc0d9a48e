#pragma once
// The rows of the motor database that the machine page browses, as a table
// model: every column of table Motor in table order, the rows in the browse
// order, all of them or those of a search. A table without one of the
// columns the program reads is refused; rows whose key does not name them
// alone (MotorKeyRule: no whole number of 32 bits, or one of several rows)
// are left out. The rows are read at once and kept until the next Refresh; the file is
// not held open. The column captions are the table's column names; under a
// language file the pole pairs and the manufacturer/comment column take their
// words from the text table.
#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <optional>

#include "machine/MotorSearch.h"

class MotorBrowser : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit MotorBrowser(QObject* parent = nullptr);

  // Re-reads the rows under the current filter. False when the database
  // could not be read (ErrorText is then the message for the user: what
  // failed and why); the browser is then empty.
  bool Refresh();
  // A new filter (nullopt: all rows), then Refresh.
  bool SetFilter(const std::optional<MotorSearchFilter>& filter);
  const std::optional<MotorSearchFilter>& Filter() const { return filter_; }
  QString ErrorText() const { return error_; }
  // Rows of the last Refresh left out because their key does not name them
  // alone (beyond 32 bits, a real number, a text, no value, or the key of
  // another row as well), and the message that names the database and their
  // number (empty when there are none).
  int UnusableKeyRows() const { return unusableKeys_; }
  QString UnusableKeysText() const;

  int RowCount() const { return static_cast<int>(rows_.size()); }
  // The table's name of a column; empty outside the columns.
  QString ColumnName(int column) const { return columns_.value(column); }
  // set_ID of a row; nullopt outside the rows or for a row without a key.
  std::optional<int32_t> KeyAt(int row) const;
  // The row of a key, -1 when the browser does not show it.
  int FindKey(int32_t key) const;
  // "pos/count" for a row (0-based), e.g. "5/17"; empty outside the rows.
  QString PositionText(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::optional<MotorSearchFilter> filter_;
  QStringList columns_;
  QList<QVariantList> rows_;
  QList<std::optional<int32_t>> keys_;
  int boolColumn_ = -1;  // Mreib, shown as a yes/no word
  int unusableKeys_ = 0;
  QString error_;
};
