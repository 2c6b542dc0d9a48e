// The project commands' file work and what they report: new project, save
// as, open from the recent files, close, delete and conversion, offscreen with
// the dialog and message-box recorders.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "core/Common.h"
#include "core/FileCopy.h"
#include "core/MessageText.h"
#include "core/PageModel.h"
#include "core/ProgSettings.h"
#include "core/RecentFiles.h"
#include "app/ui/Form1.h"
#include "app/ui/MainMenus.h"
#include "core/ui/PageForm.h"
#include "app/ui/ProjectCommands.h"
#include "platform/Database.h"
#include "platform/DatabaseFiles.h"
#include "platform/DialogService.h"
#include "store/ProjectDb.h"
#include "store/OldProjectImport.h"
#include "store/ProjectKeys.h"
#include "support/CrashRig.h"
#include "support/MainWindowRig.h"
#include "support/OldProjectWriter.h"
#include "support/SteppingClock.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace project_commands_test_file {

namespace {

const QString kNoProjectTitle = QStringLiteral("KORVELTA ");

// What the installed import saw: the pointer shape while it ran.
std::optional<Qt::CursorShape>& cursorDuringImport() {
  static std::optional<Qt::CursorShape> shape;
  return shape;
}
void RecordingImporter(const QString&) {
  const QCursor* c = QGuiApplication::overrideCursor();
  cursorDuringImport() = c ? c->shape() : Qt::ArrowCursor;
  St().ProjectInfo.ProjectName = QStringLiteral("Importiert");
}

class ProjectCommandsTest : public MainWindowFixture<KorvTest> {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    cursorDuringImport().reset();
  }
  void TearDown() override {
    SetOldProjectImporter(nullptr);
    MainWindowFixture::TearDown();
  }
  void write(const QString& p, const QByteArray& data) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
  }
  static QString projectName(const QString& file) {
    auto d = db::Database::open(file, db::Database::Mode::ReadOnly);
    if (!d) return QStringLiteral("<no database>");
    auto q = d->prepareUncached(QStringLiteral("SELECT \"Text\" FROM \"Overview\" WHERE \"Name\" = 'Project Name'"));
    return q && q->next() ? q->value(0).toString() : QStringLiteral("<no key>");
  }
  QString cannotWrite(const QString& file, int reason) const {
    return QStringLiteral("Kann Datei nicht schreiben!\r") + file + u'\r' + LT(u"DbErrorTexts", reason);
  }
  void expectNoProjectShown(const char* when) {
    EXPECT_FALSE(St().ProjectFlags.ProjectOpen) << when;
    EXPECT_EQ(form().windowTitle(), kNoProjectTitle) << when;
    EXPECT_EQ(form().PanelText(2), QString()) << when;
  }
};

// Something keeps the file from being written: write protection where the
// test user cannot write a protected file, else another program's pending
// write (the test may run with rights that write through any protection).
class WriteBlock {
 public:
  explicit WriteBlock(const QString& file) : file_(file) {
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile probe(file);
    if (!probe.open(QIODevice::ReadWrite)) return;  // protected for real
    probe.close();
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    holder_ = db::Database::open(file);
    EXPECT_TRUE(holder_ && holder_->begin());
  }
  ~WriteBlock() {
    holder_.reset();
    QFile::setPermissions(file_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  // The DbErrorTexts entry that describes the block: read-only or locked.
  int reason() const { return holder_ ? 2 : 1; }

 private:
  QString file_;
  std::unique_ptr<db::Database> holder_;
};

}  // namespace

TEST_F(ProjectCommandsTest, NewProjectTakesTheProposedNameUnchanged) {
  const QString proposal = JoinPath(ProjectsFolder(), QStringLiteral("PROJECT1.MDB"));
  dialogs.answerFile(proposal);
  mnuNew_Click();
  ASSERT_TRUE(QFile::exists(proposal));
  EXPECT_TRUE(St().ProjectFlags.ProjectOpen);
  EXPECT_EQ(St().ProjectPath, proposal);
  EXPECT_EQ(form().PanelText(2), QStringLiteral("PROJECT1.MDB"));
  EXPECT_TRUE(boxes.shown.empty());

  // Save as keeps the rule: the open project's own name unchanged does nothing.
  dialogs.answerFile(proposal);
  mnuSaveAs_Click();
  EXPECT_EQ(St().ProjectPath, proposal);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ProjectCommandsTest, ConversionRunsUnderTheWaitCursorAndTakesTheProposedName) {
  SetOldProjectImporter(RecordingImporter);
  const QString source = path(QStringLiteral("OLD.QOR"));
  write(source, "FORM0000QORS");
  dialogs.answerFile(source);
  dialogs.answerFile(path(QStringLiteral("OLD.MDB")));  // the proposal, unchanged
  mnuConvert_Click();
  ASSERT_TRUE(cursorDuringImport().has_value());
  EXPECT_EQ(*cursorDuringImport(), Qt::WaitCursor);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // back when done
  EXPECT_EQ(boxes.lastText(), QStringLiteral("Konvertierung erfolgreich abgeschlossen."));
  EXPECT_EQ(projectName(path(QStringLiteral("OLD.MDB"))), QStringLiteral("Importiert"));
  EXPECT_EQ(RecentFiles().Item(1), path(QStringLiteral("OLD.MDB")));
  expectNoProjectShown("after a conversion");  // the converted file is not opened
}

TEST_F(ProjectCommandsTest, ConversionWithoutAnImportLeavesEveryFileAsItWas) {
  const QString source = path(QStringLiteral("OLD.QOR"));
  const QString target = path(QStringLiteral("OLD.MDB"));
  write(source, "FORM0000QORS");
  write(target, "an older project");
  boxes.setDefault(MsgResult::Yes);  // overwrite, if asked
  dialogs.answerFile(source);
  dialogs.answerFile(target);
  mnuConvert_Click();
  EXPECT_EQ(boxes.lastText(), QStringLiteral("Konvertierung abgebrochen."));
  EXPECT_EQ(bytes(target), QByteArray("an older project"));
  EXPECT_EQ(bytes(source), QByteArray("FORM0000QORS"));
  EXPECT_FALSE(QFile::exists(PartFileName(target)));
}

// A set whose values give the machine a speed that is no number (a voltage
// next to nothing and a negative frequency, by the power balance) is the old
// file's fault, found after the sets before it were stored: the old file is
// named as one the program cannot read, not the new file as one it cannot
// write, and the conversion is cancelled with every file as it was.
TEST_F(ProjectCommandsTest, ConversionBlamesTheOldFileForASpeedThatIsNoNumber) {
  using oldqor::FieldId;
  oldqor::OldProjectWriter w;
  w.version()
      .fourKilowattMotor()
      .int16(FieldId("F3", 21), 2)
      .text(FieldId("F3", 22), QStringLiteral("D"))
      .int16(FieldId("F5", 1), 1);
  std::vector<oldqor::OldSet> sets(3);
  for (int i = 0; i < 3; ++i) {
    sets[i].U = 400;
    sets[i].I = 8;
    sets[i].f = 50;
    sets[i].P = 4000;
    sets[i].t = static_cast<float>(i);
  }
  sets.back().U = 1.4e-45f;
  sets.back().f = -50;
  w.body(sets, false);
  const QString source = path(QStringLiteral("OLD.QOR"));
  const QString target = path(QStringLiteral("OLD.MDB"));
  ASSERT_TRUE(w.save(source));
  write(target, "an older project");
  SetOldProjectImporter(&ImportOldProject);
  boxes.setDefault(MsgResult::Yes);  // overwrite, if asked
  boxes.clear();
  dialogs.answerFile(source);
  dialogs.answerFile(target);
  mnuConvert_Click();
  ASSERT_GE(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[boxes.shown.size() - 2].text.toStdString(),
            (QStringLiteral("Ungültiges Dateiformat:\r") + source).toStdString());
  EXPECT_EQ(boxes.lastText(), QStringLiteral("Konvertierung abgebrochen."));
  for (const auto& box : boxes.shown)
    EXPECT_FALSE(box.text.startsWith(QStringLiteral("Kann Datei nicht schreiben!"))) << box.text.toStdString();
  EXPECT_EQ(bytes(target), QByteArray("an older project"));
  EXPECT_FALSE(QFile::exists(PartFileName(target)));
}

TEST_F(ProjectCommandsTest, SaveAsWritesPendingChangesWhenTheProjectFileCannotBeWritten) {
  const QString file = newProject(QStringLiteral("orig"));
  St().ProjectInfo.ProjectName = QStringLiteral("Geändert");
  St().ProjectFlags.ProjectModified = true;
  const QString copy = path(QStringLiteral("copy.MDB"));
  {
    WriteBlock block(file);
    boxes.clear();
    dialogs.answerFile(copy);
    mnuSaveAs_Click();
    // Leaving the page could not store the changes, and said why.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, cannotWrite(file, block.reason()));
  }
  EXPECT_EQ(St().ProjectPath, copy);
  EXPECT_EQ(projectName(copy), QStringLiteral("Geändert"));
  EXPECT_EQ(projectName(file), QStringLiteral("Neues Projekt"));
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  EXPECT_EQ(RecentFiles().Item(1), copy);

  // A key that cannot be written into the copy either: the failure is shown
  // with the copy's path; no copy, the open project and its changes stay.
  St().ProjectInfo.ProjectDescription = QString(256, u'x');
  St().ProjectFlags.ProjectModified = true;
  const QString second = path(QStringLiteral("second.MDB"));
  boxes.clear();
  dialogs.answerFile(second);
  mnuSaveAs_Click();
  ASSERT_EQ(boxes.shown.size(), 2u);  // leaving the page, then save as
  EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Kann Datei nicht schreiben!\r") + second + u'\r'))
      << boxes.lastText().toStdString();
  EXPECT_FALSE(QFile::exists(second));
  EXPECT_FALSE(QFile::exists(PartFileName(second)));
  EXPECT_EQ(St().ProjectPath, copy);
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);
}

TEST_F(ProjectCommandsTest, MessagesSayWhatHappenedToWhichFile) {
  // A project file that is there but cannot be written.
  const QString file = newProject(QStringLiteral("p"));
  St().ProjectFlags.ProjectModified = true;
  {
    WriteBlock block(file);
    boxes.clear();
    SaveProjectSettings();
    EXPECT_EQ(boxes.lastText(), cannotWrite(file, block.reason()));
    EXPECT_TRUE(St().ProjectFlags.ProjectModified);
  }
  // A project file that is no database.
  write(file, "FORM0000QORS");
  boxes.clear();
  mnuSave_Click();
  EXPECT_EQ(boxes.lastText(), cannotWrite(file, 4));
  mnuClose_Click();

  // A new project in a folder that cannot be written.
  boxes.clear();
  newProject(QStringLiteral("missing/folder/y"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), cannotWrite(path(QStringLiteral("missing/folder/y.MDB")), 0));

  // A recent file that is gone: not found, and it leaves the list.
  const QString gone = path(QStringLiteral("gone.MDB"));
  AddFileMRU(gone);
  AddFileMRU(file);
  boxes.clear();
  Open_File(1, 2);
  EXPECT_EQ(boxes.lastText(), QStringLiteral("Konnte Pfad/Datei nicht finden: \r") + gone +
                                  QStringLiteral("\rDer Eintrag wird aus der Liste der zuletzt verwendeten "
                                                 "Dateien entfernt."));
  EXPECT_EQ(RecentFiles().Entries(), QStringList({file}));
  EXPECT_FALSE(St().ProjectFlags.ProjectOpen);
}

// Nothing of a closed project stays for the next: its last set, its set
// count and its evaluation are gone with it.
TEST_F(ProjectCommandsTest, ClosingTheProjectForgetsItsSetsAndResults) {
  newProject(QStringLiteral("c"));
  auto& s = St();
  s.SetViewState.SetBuffer.I_sum = 10.016;
  s.SetViewState.SetBuffer.P_sum = 5051.867;
  s.SetViewState.SetCount = 3;
  s.SetViewState.CorrectedSetCount = 2;
  s.CurrentSetTimeText = QStringLiteral("01.03.2026 10:00:00");
  s.GlobalExtremes.Clear(QuantityCount);
  s.GlobalExtremes.Max[3].Value = 5051.867;
  s.EvaluationValid = 1;
  s.ProjectFlags.ProjectModified = false;
  mnuClose_Click();
  EXPECT_FALSE(s.ProjectFlags.ProjectOpen);
  EXPECT_EQ(s.SetViewState.SetBuffer.I_sum, 0);
  EXPECT_EQ(s.SetViewState.SetBuffer.P_sum, 0);
  EXPECT_EQ(s.SetViewState.SetCount, 0);
  EXPECT_EQ(s.SetViewState.CorrectedSetCount, 0);
  EXPECT_TRUE(s.CurrentSetTimeText.isEmpty());
  EXPECT_TRUE(s.GlobalExtremes.Max.empty());
  EXPECT_EQ(s.EvaluationValid, 0);
}

TEST_F(ProjectCommandsTest, WithoutAProjectTheWindowShowsTheProgramTitleOnly) {
  struct Case {
    const char* name;
    std::function<void()> act;
  } cases[] = {
      {"close", [] { mnuClose_Click(); }},
      {"delete the open project",
       [this] {
         dialogs.answerFile(St().ProjectPath);
         boxes.answer(MsgResult::Yes);
         mnuDelete_Click();
       }},
      {"a new project that cannot be made", [this] { newProject(QStringLiteral("missing/folder/z")); }},
      {"a cancelled new project",
       [this] {
         dialogs.answerCancel();
         mnuNew_Click();
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    newProject(QStringLiteral("n%1").arg(++n));
    St().ProjectFlags.ProjectModified = false;
    ASSERT_EQ(form().windowTitle(), QStringLiteral("KORVELTA [ Neues Projekt ]"));
    c.act();
    expectNoProjectShown(c.name);
    EXPECT_EQ(LoadedPageForm(1), nullptr);
  }
}

TEST_F(ProjectCommandsTest, ALeftOverPartialCopyIsRemovedByTheNextCopy) {
  const QString file = newProject(QStringLiteral("keep"));
  const QString dated = path(QStringLiteral("keep 13-12-2026 21-46-34.MDB.part"));
  const QString saved = path(QStringLiteral("other.mdb.part"));
  const QString foreign = path(QStringLiteral("download.zip.part"));
  for (const QString& f : {dated, saved, foreign}) write(f, "cut off");
  dialogs.answerFile(path(QStringLiteral("copy")));
  mnuSaveAs_Click();
  const crash_rig::ProjectContents copied = crash_rig::ReadProject(path(QStringLiteral("copy.MDB")));
  EXPECT_EQ(copied, crash_rig::ReadProject(file)) << crash_rig::Describe(copied);
  EXPECT_EQ(copied.integrity, QStringLiteral("ok"));
  EXPECT_FALSE(QFile::exists(dated));
  EXPECT_FALSE(QFile::exists(saved));
  EXPECT_FALSE(QFile::exists(PartFileName(path(QStringLiteral("copy.MDB")))));
  EXPECT_TRUE(QFile::exists(foreign));  // not one of ours
}

TEST(MessageTextTest, APeriodIsAppendedOnlyWhenMissing) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"database is locked", "database is locked."},
      {"Die Datei ist nicht vorhanden.", "Die Datei ist nicht vorhanden."},
      {"Kann Datei nicht lesen!", "Kann Datei nicht lesen!"},
      {"Fortfahren?", "Fortfahren?"},
      {"Ende. ", "Ende. "},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EndWithPeriod(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(ProjectCommandsTest, StoreMessagesEndInOnePeriod) {
  // The layer's own text ends in a period already.
  St().ProjectPath = path(QStringLiteral("absent.MDB"));
  boxes.clear();
  EXPECT_FALSE(OpenProjectDbChecked());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Kann Datei nicht öffnen!\r")));
  EXPECT_TRUE(boxes.lastText().endsWith(QStringLiteral("ist nicht vorhanden."))) << boxes.lastText().toStdString();
  // The engine's text has none: one is added.
  write(St().ProjectPath, "no database");
  boxes.clear();
  EXPECT_FALSE(OpenProjectDbChecked());
  EXPECT_EQ(boxes.lastText(),
            QStringLiteral("Kann Datei nicht öffnen!\r") + St().ProjectPath + QStringLiteral("\rDie Datei ist keine Datenbank."));
}

// Save leaves the page, which stores a modified project, and stores it once
// more: one command of the user. While another program holds the file it
// waits for it once and says so once; the changes stay pending.
TEST_F(ProjectCommandsTest, SaveWaitsForAHoldOfAnotherProgramOnceAndTellsItOnce) {
  const QString file = newProject(QStringLiteral("held"));
  SteppingClock clock(std::chrono::milliseconds(50));
  int waits = 0, refusals = 0;
  db::SetStepHook([&](const char* step) {
    const std::string name(step);
    waits += name == "busy-wait";
    refusals += name == "busy-refused" || name == "busy-not-waited";
  });
  St().ProjectInfo.ProjectName = QStringLiteral("Geändert");
  St().ProjectFlags.ProjectModified = true;
  {
    auto other = db::Database::open(file);
    ASSERT_TRUE(other && other->execute(QStringLiteral("BEGIN IMMEDIATE")));
    boxes.clear();
    mnuSave_Click();
    EXPECT_EQ(waits, 1);
    EXPECT_GE(refusals, 2);  // the page's save, then the menu's own
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, cannotWrite(file, 2));
    EXPECT_TRUE(St().ProjectFlags.ProjectModified);
    EXPECT_EQ(projectName(file), QStringLiteral("Neues Projekt"));
  }
  // The next command waits again, and with the file free it saves.
  waits = 0;
  boxes.clear();
  mnuSave_Click();
  db::SetStepHook({});
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  EXPECT_EQ(projectName(file), QStringLiteral("Geändert"));
}

}  // namespace project_commands_test_file
