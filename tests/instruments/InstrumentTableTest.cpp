/*
 * Checks what the program knows about each instrument name: the six wiring texts, the smallest
 * interval, the capability flags and the network configurations that offer it. GetDeviceWiringInfo
 * returns nothing to the tests; it leaves its results in the shared program state, where they are
 * read back and compared with lists built from text numbers. The configuration index in that state
 * must be set before the call, because some names get other rows in configuration 1.
 * DevicesForConfiguration takes its configuration as an argument instead.
 */
#include "instruments/InstrumentTable.h"

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace instrument_table_test_file {

namespace {

class InstrumentTableTest : public KorvTest {
 protected:
  // Rows looks its texts up with LT, so the default texts have to be in place before each test.
  void SetUp() override {
    KorvTest::SetUp();
    SetDefaultTexts();
  }
  // The six rows as WiringTexts numbers (0 = empty, -1 = "-").
  static QStringList Rows(std::initializer_list<int> entries) {
    // For example, {9, -1, 0} gives text 9, a "-" and an empty string. Nothing is filled up, so a
    // list must name all six rows to equal Info().
    QStringList r;
    for (int e : entries) r << (e == 0 ? QString() : e < 0 ? QStringLiteral("-") : LT(u"WiringTexts", e));
    return r;
  }
  // Copies the rows into a list, so that one comparison covers their number, order and content.
  static QStringList Info() {
    QStringList r;
    for (const QString& s : St().DeviceWiringInfo) r << s;
    return r;
  }
};

// The last two names are not in the table. "ISKRA MI71XX 3Ø4W U" differs from a known name only by
// the missing blank at its end, and must give six empty rows, interval 1 and no capabilities
// rather than keep the results of the name before it.
TEST_F(InstrumentTableTest, WiringInfoOfEveryName) {
  struct Case {
    const char16_t* name;
    std::initializer_list<int> rows;
    int minInterval;
    bool caps;
  } cases[] = {
      {u"YOKOGAWA WT130 1Ø2W", {8, 13, 13, 21, 24, 0}, 1, false},
      {u"YOKOGAWA WT130 3Ø3W", {10, 15, 18, 22, 25, 0}, 1, false},
      {u"YOKOGAWA WT130 3Ø4W", {11, 16, 19, 23, 26, 0}, 1, false},
      {u"YOKOGAWA 2535 1Ø2W", {8, 13, 13, 21, 24, 27}, 1, false},
      {u"YOKOGAWA 2535 3Ø3W", {10, 15, 18, 22, 25, 27}, 1, false},
      {u"YOKOGAWA 2535 3Ø4W", {11, 16, 19, 23, 26, 27}, 1, false},
      {u"NANOVIP-PLUS 1Ø2W", {8, 13, 13, 21, 24, 0}, 2, false},
      {u"NANOVIP-PLUS 3Ø3W", {12, 15, 13, 21, 24, 0}, 2, false},
      {u"ISKRA MI71XX 1Ø2W (1b)", {8, 13, 13, 21, 24, 28}, 1, true},
      {u"ISKRA MI71XX 3Ø3W (3u)", {10, 15, 18, 22, 25, 28}, 1, true},
      {u"ISKRA MI71XX 3Ø4W (4u)", {11, 16, 19, 23, 26, 28}, 1, true},
      {u"ISKRA MI71XX 3Ø3W (3b)", {12, 14, 17, 21, 24, 28}, 1, true},
      {u"ISKRA MI71XX 3Ø4W (4b)", {9, 14, 17, 21, 24, 28}, 1, true},
      {u"ISKRA MI71XX 3Ø4W (4u) Rec L-N", {11, 16, 19, 23, 26, 28}, 5, true},
      {u"ISKRA MI71XX 3Ø4W (4u) Rec L-L", {11, 16, 60, 23, 26, 28}, 5, true},
      {u"ISKRA MI71XX 1Ø2W (1b) Rec", {8, 13, 13, 21, 24, 28}, 2, true},
      {u"ISKRA MI71XX 3Ø4W U ", {9, 14, 19, -1, -1, 28}, 1, true},
      {u"NORMA D4355 1Ø2W", {8, 13, 13, 21, 24, 0}, 2, false},
      {u"NORMA D4355 3Ø4W", {11, 16, 19, 23, 26, 0}, 2, false},
      {u"ISKRA MI71XX 3Ø4W U", {0, 0, 0, 0, 0, 0}, 1, false},
      {u"", {0, 0, 0, 0, 0, 0}, 1, false},
  };
  // Any index but 1 would do for the Yokogawa 1Ø2W names, whose rows here start with 8, 13, 13; in
  // configuration 1 they start with 9, 14, 17.
  St().iNetConfIndex = 2;
  int known = 0;
  for (const Case& c : cases) {
    const QString name = QString::fromUtf16(c.name);
    GetDeviceWiringInfo(name);
    EXPECT_EQ(Info(), Rows(c.rows)) << name.toStdString();
    EXPECT_EQ(St().MinInterval, c.minInterval) << name.toStdString();
    // The flags are all on or all off for a name, so one bool per case is enough.
    for (bool cap : St().DeviceCaps) EXPECT_EQ(cap, c.caps) << name.toStdString();
    if (FindDeviceEntry(name)) ++known;
  }
  // The 21 cases less the two unknown names. A name added to the cases has to be counted here as
  // well.
  EXPECT_EQ(known, 19);
  // Both sides of the row comparison would be empty if text 28 were missing, and the ISKRA cases
  // would still pass.
  EXPECT_FALSE(LT(u"WiringTexts", 28).isEmpty());
}

// Only the first five rows change with the configuration. The sixth stays with the instrument:
// text 27 for the 2535, empty for the WT130.
TEST_F(InstrumentTableTest, SinglePhaseYokogawaInAThreePhaseNet) {
  St().iNetConfIndex = 1;
  GetDeviceWiringInfo(QStringLiteral("YOKOGAWA 2535 1Ø2W"));
  EXPECT_EQ(Info(), Rows({9, 14, 17, 21, 24, 27}));
  GetDeviceWiringInfo(QStringLiteral("YOKOGAWA WT130 1Ø2W"));
  EXPECT_EQ(Info(), Rows({9, 14, 17, 21, 24, 0}));
  // Other names keep their rows in configuration 1.
  GetDeviceWiringInfo(QStringLiteral("ISKRA MI71XX 1Ø2W (1b)"));
  EXPECT_EQ(Info(), Rows({8, 13, 13, 21, 24, 28}));
  // Caps follow the latest name.
  GetDeviceWiringInfo(QStringLiteral("YOKOGAWA WT130 3Ø4W"));
  // The ISKRA lookup just before switched the flags on, so this holds only if a lookup also
  // switches them off.
  for (bool cap : St().DeviceCaps) EXPECT_FALSE(cap);
}

// The lists are compared with their order, so moving a name within an offer fails here too.
TEST_F(InstrumentTableTest, NamesOfferedPerConfiguration) {
  const QStringList single = {QStringLiteral("ISKRA MI71XX 1Ø2W (1b)"), QStringLiteral("NANOVIP-PLUS 1Ø2W"),
                              QStringLiteral("NORMA D4355 1Ø2W"), QStringLiteral("YOKOGAWA WT130 1Ø2W"),
                              QStringLiteral("YOKOGAWA 2535 1Ø2W")};
  const QStringList three = {
      QStringLiteral("ISKRA MI71XX 3Ø3W (3b)"), QStringLiteral("ISKRA MI71XX 3Ø4W (4b)"),
      QStringLiteral("ISKRA MI71XX 3Ø3W (3u)"), QStringLiteral("ISKRA MI71XX 3Ø4W (4u)"),
      QStringLiteral("NANOVIP-PLUS 3Ø3W"),      QStringLiteral("NORMA D4355 3Ø4W"),
      QStringLiteral("YOKOGAWA WT130 1Ø2W"),    QStringLiteral("YOKOGAWA WT130 3Ø3W"),
      QStringLiteral("YOKOGAWA WT130 3Ø4W"),    QStringLiteral("YOKOGAWA 2535 1Ø2W"),
      QStringLiteral("YOKOGAWA 2535 3Ø3W"),     QStringLiteral("YOKOGAWA 2535 3Ø4W")};
  EXPECT_EQ(DevicesForConfiguration(0), single);
  // Configurations 1 and 2 offer the same names, although the Yokogawa 1Ø2W ones get different
  // rows in each.
  EXPECT_EQ(DevicesForConfiguration(1), three);
  EXPECT_EQ(DevicesForConfiguration(2), three);
  EXPECT_EQ(DevicesForConfiguration(3), QStringList{QStringLiteral("ISKRA MI71XX 1Ø2W (1b) Rec")});
  EXPECT_EQ(DevicesForConfiguration(4), (QStringList{QStringLiteral("ISKRA MI71XX 3Ø4W (4u) Rec L-N"),
                                                     QStringLiteral("ISKRA MI71XX 3Ø4W (4u) Rec L-L")}));
  EXPECT_EQ(DevicesForConfiguration(5), QStringList{QStringLiteral("ISKRA MI71XX 3Ø4W (4u) Rec L-L")});
  // The blank at the end belongs to the name; without it FindDeviceEntry would not find the entry.
  EXPECT_EQ(DevicesForConfiguration(6), QStringList{QStringLiteral("ISKRA MI71XX 3Ø4W U ")});
  EXPECT_TRUE(DevicesForConfiguration(7).isEmpty());
  // Every offered name is in the table.
  for (int conf = 0; conf <= 6; ++conf)
    for (const QString& n : DevicesForConfiguration(conf)) EXPECT_NE(FindDeviceEntry(n), nullptr) << n.toStdString();
}

}  // namespace

}  // namespace instrument_table_test_file
