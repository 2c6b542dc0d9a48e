// The recent-files list and its stored form.
#include <QMap>
#include <stdexcept>

#include "core/RecentFiles.h"
#include "platform/SettingsStore.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace recent_files_test_file {

namespace {
class FakeMenu : public MruMenuArray {
 public:
  void SetSeparatorCaption(const QString& c) override { sepCaption = c; }
  void SetSeparatorVisible(bool v) override { sepVisible = v; }
  int HighestItem() const override { return items.isEmpty() ? 0 : items.lastKey(); }
  void SetItem(int i, const QString& c) override { items[i] = c; }
  void RemoveItem(int i) override { items.remove(i); }
  QString sepCaption;
  bool sepVisible = true;
  QMap<int, QString> items;
};

QStringList keysOf(const SettingPairs& pairs) {
  QStringList k;
  for (const auto& p : pairs) k << p.first;
  k.sort();
  return k;
}

using RecentFilesTest = KorvTest;
}  // namespace

TEST_F(RecentFilesTest, AddKeepsMaxDropsOldestAndMovesKnownPathsToTheTop) {
  FakeMenu menu;
  clsMRUMenu mru;
  mru.Init(&menu, QStringLiteral("KORVELTA"), QStringLiteral("MRU"));
  EXPECT_EQ(menu.sepCaption, QStringLiteral("-"));
  EXPECT_FALSE(menu.sepVisible);
  mru.Add(QStringLiteral("/p/A.MDB"));
  EXPECT_TRUE(menu.sepVisible);
  for (const char* p : {"/p/B.MDB", "/p/C.MDB", "/p/D.MDB", "/p/E.MDB"}) mru.Add(QString::fromUtf8(p));
  EXPECT_EQ(mru.Entries(), QStringList({"/p/E.MDB", "/p/D.MDB", "/p/C.MDB", "/p/B.MDB"}));
  // Another letter case counts as the same file and keeps the first spelling.
  mru.Add(QStringLiteral("/P/c.mdb"));
  EXPECT_EQ(mru.Entries(), QStringList({"/p/C.MDB", "/p/E.MDB", "/p/D.MDB", "/p/B.MDB"}));
  EXPECT_EQ(menu.items.values(), mru.Entries());
  EXPECT_EQ(mru.Item(QStringLiteral("/p/e.mdb")), QStringLiteral("/p/E.MDB"));
  EXPECT_EQ(mru.Item(9), QString());
  EXPECT_THROW(mru.SetMax(0), std::invalid_argument);
  mru.SetMax(2);
  EXPECT_EQ(menu.items.size(), 2);
  EXPECT_THROW(mru.SelectItem(QStringLiteral("/nowhere")), std::out_of_range);
}

TEST_F(RecentFilesTest, StoredKeysAreMaxAndNumberedEntriesAndSurviveARestart) {
  {
    // An older, longer list is replaced whole.
    for (int i = 1; i <= 6; ++i) SaveSetting(QStringLiteral("MRU"), QStringLiteral("MRU%1").arg(i), QStringLiteral("/old%1").arg(i));
    clsMRUMenu mru;
    mru.Add(QStringLiteral("/a/1.MDB"));
    mru.Add(QStringLiteral("/a/2.MDB"));
    mru.StoreSettings(QStringLiteral("KORVELTA"), QStringLiteral("MRU"));
  }
  const SettingPairs pairs = GetAllSettings(QStringLiteral("MRU"));
  EXPECT_EQ(keysOf(pairs), QStringList({"MRU1", "MRU2", "Max"}));
  EXPECT_EQ(GetSetting(QStringLiteral("MRU"), QStringLiteral("Max")), QStringLiteral("4"));
  EXPECT_EQ(GetSetting(QStringLiteral("MRU"), QStringLiteral("MRU1")), QStringLiteral("/a/2.MDB"));

  // The next run shows the same list in the menu.
  FakeMenu menu;
  clsMRUMenu again;
  again.Init(&menu, QStringLiteral("KORVELTA"), QStringLiteral("MRU"));
  EXPECT_EQ(menu.items.values(), QStringList({"/a/2.MDB", "/a/1.MDB"}));
  EXPECT_TRUE(menu.sepVisible);
}

TEST_F(RecentFilesTest, ReadsEntriesByNumberNotBySortedKey) {
  // Eleven entries: sorted keys would put MRU10 and MRU11 before MRU2.
  SaveSetting(QStringLiteral("MRU"), QStringLiteral("Max"), QStringLiteral("12"));
  for (int i = 1; i <= 11; ++i)
    SaveSetting(QStringLiteral("MRU"), QStringLiteral("MRU%1").arg(i), QStringLiteral("/f%1.MDB").arg(i));
  clsMRUMenu mru;
  mru.ReadSettings(QStringLiteral("KORVELTA"), QStringLiteral("MRU"));
  ASSERT_EQ(mru.Count(), 11);
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(mru.Item(i), QStringLiteral("/f%1.MDB").arg(i));
  EXPECT_EQ(mru.Max(), 12);
}

TEST_F(RecentFilesTest, ListLongerThanMaxShrinksOnlyAsPathsCome) {
  SaveSetting(QStringLiteral("MRU"), QStringLiteral("Max"), QStringLiteral("4"));
  for (int i = 1; i <= 6; ++i)
    SaveSetting(QStringLiteral("MRU"), QStringLiteral("MRU%1").arg(i), QStringLiteral("/f%1").arg(i));
  clsMRUMenu mru;
  mru.ReadSettings(QStringLiteral("KORVELTA"), QStringLiteral("MRU"));
  EXPECT_EQ(mru.Count(), 6);
  mru.Add(QStringLiteral("/new"));
  EXPECT_EQ(mru.Count(), 6);
  EXPECT_EQ(mru.Item(1), QStringLiteral("/new"));
  EXPECT_EQ(mru.Item(6), QStringLiteral("/f5"));
}

TEST_F(RecentFilesTest, UnreadableSectionKeepsDefaults) {
  SaveSetting(QStringLiteral("MRU"), QStringLiteral("Max"), QStringLiteral("viele"));
  SaveSetting(QStringLiteral("MRU"), QStringLiteral("MRU1"), QStringLiteral("/x"));
  SaveSetting(QStringLiteral("MRU"), QStringLiteral("MRU2"), QStringLiteral("/X"));
  SaveSetting(QStringLiteral("MRU"), QStringLiteral("Other"), QStringLiteral("/y"));
  clsMRUMenu mru;
  mru.ReadSettings(QStringLiteral("KORVELTA"), QStringLiteral("MRU"));
  EXPECT_EQ(mru.Max(), 4);
  EXPECT_EQ(mru.Entries(), QStringList({"/x"}));
  // One entry: choosing it changes nothing.
  mru.SelectItem(1);
  EXPECT_EQ(mru.Entries(), QStringList({"/x"}));
}

}  // namespace recent_files_test_file
