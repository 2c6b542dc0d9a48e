// The recent-files list and its stored form.
#include <QFile>
#include <QMap>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/RecentFiles.h"
#include "platform/SettingsStore.h"
#include "support/CrashRig.h"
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

namespace {
// A settings file whose section "MRU" holds Max 4 and count paths
// prefix1 .. prefix<count>, written as another run left it.
void WriteLongList(const QString& file, const QString& prefix, int count) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QByteArray text = "[MRU]\nMax=4\n";
  for (int i = 1; i <= count; ++i)
    text += (QStringLiteral("MRU") + QString::number(i) + u'=' + prefix + QString::number(i) + u'\n').toUtf8();
  ASSERT_EQ(f.write(text), text.size());
}
QStringList LongList(const QString& prefix, int count) {
  QStringList out;
  for (int i = 1; i <= count; ++i) out << prefix + QString::number(i);
  return out;
}
}  // namespace

// A list far longer than its maximum is stored in one write of the file,
// however many entries it has.
TEST_F(RecentFilesTest, LongListIsStoredInOneWrite) {
  const QString file = path(QStringLiteral("settings.ini"));
  WriteLongList(file, QStringLiteral("/p/f"), 10000);
  clsMRUMenu mru;
  mru.ReadSettings(QStringLiteral("KORVELTA"), QStringLiteral("MRU"));
  ASSERT_EQ(mru.Count(), 10000);
  mru.Add(QStringLiteral("/p/new"));
  const int before = SettingsFileWrites();
  mru.StoreSettings(QStringLiteral("KORVELTA"), QStringLiteral("MRU"));
  EXPECT_EQ(SettingsFileWrites() - before, 1);
  clsMRUMenu again;
  again.ReadSettings(QStringLiteral("KORVELTA"), QStringLiteral("MRU"));
  EXPECT_EQ(again.Entries(), mru.Entries());
  EXPECT_FALSE(QFile::exists(file + QStringLiteral(".new")));
}

// A crash at every step of storing the list leaves the old list or the new
// one, whole; a copy left beside the file by the crash does no harm.
TEST_F(RecentFilesTest, KilledStoreLeavesTheOldListOrTheNewOne) {
  const QString file = path(QStringLiteral("settings.ini"));
  constexpr int kEntries = 3000;
  const QStringList oldList = LongList(QStringLiteral("/old/f"), kEntries);
  // The next run adds a path to the long list, which keeps its length.
  const QStringList newList = QStringList{QStringLiteral("/new/first")} + oldList.mid(0, kEntries - 1);
  auto stored = [] {
    clsMRUMenu mru;
    mru.ReadSettings(QStringLiteral("KORVELTA"), QStringLiteral("MRU"));
    return mru.Entries();
  };
  auto run = [] {
    clsMRUMenu mru;
    mru.ReadSettings(QStringLiteral("KORVELTA"), QStringLiteral("MRU"));
    mru.Add(QStringLiteral("/new/first"));
    mru.StoreSettings(QStringLiteral("KORVELTA"), QStringLiteral("MRU"));
  };
  WriteLongList(file, QStringLiteral("/old/f"), kEntries);
  const std::vector<std::string> steps = crash_rig::RecordSteps(run);
  ASSERT_EQ(steps, (std::vector<std::string>{"settings-written", "settings-placed"}));
  ASSERT_EQ(stored(), newList);
  for (size_t k = 1; k <= steps.size(); ++k) {
    SCOPED_TRACE("killed at " + steps[k - 1]);
    WriteLongList(file, QStringLiteral("/old/f"), kEntries);
    ASSERT_TRUE(crash_rig::RunKilledAtStep(int(k), run));
    EXPECT_EQ(stored(), k == 1 ? oldList : newList);
    // A copy the crash left beside the file does not hold the next store up.
    WriteLongList(file, QStringLiteral("/old/f"), kEntries);
    run();
    EXPECT_EQ(stored(), newList);
  }
}

}  // namespace recent_files_test_file
