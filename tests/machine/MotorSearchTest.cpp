// The search of the motor database: the entries of the search dialog, the
// filter they give and the rows the browser's statement finds with it.
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "machine/MachineTestUtil.h"
#include "machine/MotorDbRig.h"
#include "machine/MotorSearch.h"
#include "machine/ui/FormH6.h"
#include "platform/Database.h"
#include "store/MotorDb.h"
#include "support/ModalDialog.h"

// This file's names, kept apart from those of the other test files.
namespace motor_search_test_file {

namespace {


class MotorSearch : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    file_ = path(QStringLiteral("MOTOR_DB.MDB"));
    ASSERT_NO_FATAL_FAILURE(motorrig::CopyShippedMotorDb(file_));
    db_ = db::Database::open(file_);
    ASSERT_TRUE(db_);
    ASSERT_TRUE(db_->execute(QStringLiteral("DELETE FROM \"Motor\"")));
  }
  // A row of table Motor; the key it got.
  int32_t Add(int16_t poles, double U, double pmechW, const QString& text) {
    MachineData m;
    m.Polpaarzahl = poles;
    m.U = U;
    m.Pmech = pmechW;
    m.Hersteller = text;
    EXPECT_TRUE(WriteMotorRecord(*db_, m, true));
    return m.set_ID.value_or(0);
  }
  // The keys of the rows the browser's statement finds, in its order.
  QList<int32_t> Browse(const std::optional<MotorSearchFilter>& filter) {
    const MotorBrowseQuery q = MotorBrowseSql(filter);
    auto st = db_->prepareUncached(q.sql);
    EXPECT_TRUE(st) << db_->errorText().toStdString();
    QList<int32_t> keys;
    if (!st) return keys;
    for (int i = 0; i < q.binds.size(); ++i) st->bind(i + 1, q.binds[i]);
    while (st->next()) keys.append(static_cast<int32_t>(st->value(QStringLiteral("set_ID")).toLongLong()));
    EXPECT_TRUE(st->ok()) << st->errorText().toStdString();
    return keys;
  }
  QString file_;
  std::unique_ptr<db::Database> db_;
};

TEST_F(MotorSearch, EntriesAreNormalisedWhenLeft) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {{"2,50", "2,5"}, {"2.50", "2,5"}, {"0", "0"},    {"0,0", ""},   {"", ""},
                        {"abc", ""},     {"7 kW", "7"},   {"-10", "-10"}, {"400", "400"}, {" 5,5", "5,5"}};
  for (const Case& c : cases)
    EXPECT_EQ(NormaliseSearchEntry(QString::fromUtf8(c.typed)), QString::fromUtf8(c.shown)) << c.typed;
  // Under a "." locale either separator is read, and "." is written.
  St().DecimalSep = u'.';
  St().OtherSep = u',';
  EXPECT_EQ(NormaliseSearchEntry(QStringLiteral("2,50")), QStringLiteral("2.5"));
  EXPECT_EQ(NormaliseSearchEntry(QStringLiteral("2.50")), QStringLiteral("2.5"));
}

TEST_F(MotorSearch, PolePairsPowerAndVoltageFindTheMatchingRowsInBrowseOrder) {
  const int32_t b55 = Add(2, 400, 5500, QStringLiteral("b"));
  const int32_t a75 = Add(2, 400, 7500, QStringLiteral("a"));
  Add(2, 400, 4000, QStringLiteral("zu klein"));
  Add(1, 400, 7500, QStringLiteral("andere Polpaarzahl"));
  Add(2, 230, 7500, QStringLiteral("andere Spannung"));
  const int32_t quote = Add(2, 400, 5500, QStringLiteral("c'est M"));
  const int32_t a55 = Add(2, 400, 5500, QStringLiteral("a"));
  Add(2, 400, -7500, QStringLiteral("Generator"));

  const auto filter = MotorSearchFromEntries({QStringLiteral("2"), QStringLiteral("5,5"), QStringLiteral("400")});
  ASSERT_TRUE(filter);
  EXPECT_FALSE(filter->generator);
  EXPECT_TRUE(boxes.shown.empty());
  // Pmech 5.5 first, then 7.5; equal rows by Hersteller; the text with the
  // quote is found like any other.
  EXPECT_EQ(Browse(filter), (QList<int32_t>{a55, b55, quote, a75}));
  // The entries travel as parameters, never as statement text.
  const MotorBrowseQuery q = MotorBrowseSql(filter);
  EXPECT_FALSE(q.sql.contains(QStringLiteral("400")));
  EXPECT_EQ(q.binds, (QVariantList{2.0, 5.5, 400.0}));
  // Without a search every row, in the same order.
  EXPECT_EQ(Browse(std::nullopt).size(), 8);

  // No matching row: an empty result.
  const auto none = MotorSearchFromEntries({QStringLiteral("3"), QStringLiteral("5,5"), QStringLiteral("400")});
  ASSERT_TRUE(none);
  EXPECT_TRUE(Browse(none).isEmpty());
  // The entry 0 stays and searches for 0 pole pairs.
  const int32_t zero = Add(0, 400, 9000, QStringLiteral("ohne Polpaarzahl"));
  EXPECT_EQ(Browse(MotorSearchFromEntries({QStringLiteral("0"), QStringLiteral("5,5"), QStringLiteral("400")})),
            (QList<int32_t>{zero}));
}

TEST_F(MotorSearch, AGeneratorSearchesForAtMostThePower) {
  const int32_t g10 = Add(2, 400, -10000, QStringLiteral("G10"));
  const int32_t g15 = Add(2, 400, -15000, QStringLiteral("G15"));
  Add(2, 400, -5000, QStringLiteral("G5"));
  Add(2, 400, 20000, QStringLiteral("Motor"));
  St().MachineI.Pmech = -7500;
  const auto filter = MotorSearchFromEntries({QStringLiteral("2"), QStringLiteral("-10"), QStringLiteral("400")});
  ASSERT_TRUE(filter);
  EXPECT_TRUE(filter->generator);
  EXPECT_EQ(Browse(filter), (QList<int32_t>{g15, g10}));

  // A missing Pmech counts as a motor.
  St().MachineI.Pmech.reset();
  EXPECT_FALSE(MotorSearchFromEntries({QStringLiteral("2"), QStringLiteral("-10"), QStringLiteral("400")})->generator);
}

TEST_F(MotorSearch, AnEmptyEntryAsksForItAndStopsTheSearch) {
  struct Case {
    MotorSearchEntries entries;
    const char* prompt;
  };
  const Case cases[] = {
      {{"", "", ""}, "Bitte Polpaarzahl eingeben"},
      {{"2", "", "400"}, "Bitte Pmech eingeben"},
      {{"2", "0,0", "400"}, "Bitte Pmech eingeben"},
      {{"2", "5,5", ""}, "Bitte U eingeben"},
      {{"2", "5,5", "Volt"}, "Bitte U eingeben"},
  };
  for (const Case& c : cases) {
    boxes.clear();
    EXPECT_FALSE(MotorSearchFromEntries(c.entries)) << c.prompt;
    ASSERT_EQ(boxes.shown.size(), 1u) << c.prompt;
    EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(c.prompt));
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("KORVELTA"));  // no title of its own
  }
}

TEST_F(MotorSearch, DialogGivesTheFilterOnlyForACompleteSearch) {
  // Search: the entries are taken as left, the dialog closes with the filter.
  WhenShown<FormH6> search([](FormH6& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Datenbankeinträge suchen"));
    EXPECT_EQ(d.cmdSearch->text(), QStringLiteral("Suchen"));
    d.txtSearch[0]->setText(QStringLiteral("2"));
    d.txtSearch[1]->setText(QStringLiteral("5,50"));
    d.txtSearch[2]->setText(QStringLiteral("400"));
    d.cmdSearch->click();
    EXPECT_EQ(d.txtSearch[1]->text(), QStringLiteral("5,5"));
  });
  const auto found = FormH6::ShowDlg();
  EXPECT_TRUE(search.seen());
  ASSERT_TRUE(found);
  EXPECT_EQ(found->pmechKw, 5.5);
  EXPECT_EQ(found->u, 400);

  // An empty entry: the prompt, then the dialog closes without a filter.
  WhenShown<FormH6> empty([](FormH6& d) {
    d.txtSearch[0]->setText(QStringLiteral("2"));
    d.txtSearch[1]->setText(QStringLiteral("5,5"));
    d.cmdSearch->click();
  });
  EXPECT_FALSE(FormH6::ShowDlg());
  EXPECT_TRUE(empty.seen());
  EXPECT_EQ(boxes.lastText(), QStringLiteral("Bitte U eingeben"));

  // Cancel: no filter, nothing asked.
  boxes.clear();
  WhenShown<FormH6> cancel([](FormH6& d) {
    d.txtSearch[0]->setText(QStringLiteral("2"));
    d.cmdCancel->click();
  });
  EXPECT_FALSE(FormH6::ShowDlg());
  EXPECT_TRUE(cancel.seen());
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace

}  // namespace motor_search_test_file
