// The manual's pictures, made from the program itself: the program starts as
// a user starts it (in German, and in English with the shipped language
// file), opens a demo project, measures from the simulated instrument on a
// pseudo-terminal and shows each page and dialog the manual pictures. Each
// picture is grabbed from the window as it is shown.
//
// Beside the pictures lies docs/manual/pictures.stamp: for every picture a
// hash of the code that draws it (the page's folder of windows, the shared
// window code, the texts, this file). A picture whose code changed since it
// was made is stale, and the staleness test names it. Making them again is
// one command: bash scripts/manual_pictures.sh (it runs MakeEveryPicture
// with KORVELTA_MANUAL_PICTURES naming the folder to write into). Without
// that variable the pictures are made into the build folder, so the suite
// shows that every one can still be made.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpression>
#include <QTabBar>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "app/ui/Form1.h"
#include "app/ui/InstrumentBridgeUi.h"
#include "app/ui/PageHostUi.h"
#include "app/ui/ProjectCommands.h"
#include "app/ui/Start.h"
#include "core/DeviceNames.h"
#include "core/LanguageFiles.h"
#include "core/ProgramState.h"
#include "core/ui/PageForm.h"
#include "instruments/DeviceOperations.h"
#include "evaluation/ui/FormF6.h"
#include "measurement/ui/FormF2.h"
#include "measurement/ui/FormF3.h"
#include "measurement/ui/FormF4.h"
#include "platform/DialogService.h"
#include "platform/SettingsStore.h"
#include "platform/SystemInfo.h"
#include "platform/ui/TabStrip.h"
#include "printing/ui/FormH16.h"
#include "store/ProjectDb.h"
#include "simulation/ui/FormH12.h"
#include "simulation/ui/FormH13.h"
#include "simulation/ui/FormH14.h"
#include "support/DemoProject.h"
#include "support/InstrumentSetUp.h"
#include "support/LanguageRig.h"
#include "support/MachineSearch.h"
#include "support/ManualFiles.h"
#include "support/RunEvents.h"
#include "support/SimInstrument.h"
#include "support/StartRig.h"

// This file's names, kept apart from those of the other test files.
namespace manual_pictures_test_file {

namespace {

const QString kSourceDir = QStringLiteral(KORVELTA_TEST_SOURCE_DIR);
const QString kStampName = QStringLiteral("pictures.stamp");
// The demo project the pictures show: the one the README makes.
const QString kDemoFile = QStringLiteral("DEMO.MDB");
constexpr int kDemoSets = 300;

// ---- which code draws which picture ---------------------------------------

// Every picture of the manual and the code that draws it, as files or
// folders of the repository. Every picture also depends on kCommonSources,
// and the English ones on the English language file.
struct PictureCode {
  const char* name;  // the German picture's name without ".png"
  std::vector<const char*> sources;
};
const std::vector<const char*> kCommonSources = {
    "src/core/ui", "src/platform/ui", "src/app/ui", "src/core/DefaultTexts.cpp",
    "tests/app/ManualPicturesTest.cpp", "tests/support/DemoProject.cpp", "tests/support/SimInstrument.cpp"};
const std::vector<PictureCode> kPictures = {
    {"page2", {"src/measurement/ui"}},
    {"page3", {"src/measurement/ui", "src/instruments/ui"}},
    {"page3b", {"src/measurement/ui", "src/instruments/ui"}},
    {"page3c", {"src/measurement/ui"}},
    {"page4", {"src/measurement/ui"}},
    {"page4c4", {"src/measurement/ui"}},
    {"page5", {"src/measurement/ui"}},
    {"page6", {"src/evaluation/ui"}},
    {"page8", {"src/evaluation/ui"}},
    {"page9", {"src/printing/ui"}},
    {"page10", {"src/machine/ui"}},
    {"simchoice", {"src/simulation/ui", "src/evaluation/ui"}},
    {"simcompare", {"src/simulation/ui", "src/evaluation/ui"}},
    {"simeval", {"src/simulation/ui", "src/evaluation/ui"}},
    {"simprint", {"src/simulation/ui", "src/printing/ui", "src/evaluation/ui"}},
};

QString PictureFile(const char* name, bool english) {
  return QString::fromLatin1(name) + (english ? QStringLiteral("_eng.png") : QStringLiteral(".png"));
}

// A hash of the files given (a folder stands for every file below it), in
// the order of their paths, each with its path.
QString SourceHash(std::vector<const char*> sources, bool english) {
  sources.insert(sources.end(), kCommonSources.begin(), kCommonSources.end());
  if (english) sources.push_back("data/LANGUAGES/English.lng");
  QStringList files;
  const QDir root(kSourceDir);
  for (const char* s : sources) {
    const QString full = root.filePath(QString::fromLatin1(s));
    if (QFileInfo(full).isDir()) {
      for (QDirIterator it(full, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << root.relativeFilePath(it.next());
    } else {
      files << QString::fromLatin1(s);
    }
  }
  files.sort();
  files.removeDuplicates();
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (const QString& f : files) {
    QFile file(root.filePath(f));
    hash.addData(f.toUtf8());
    hash.addData(QByteArrayView("\n", 1));
    if (file.open(QIODevice::ReadOnly)) hash.addData(file.readAll());
    hash.addData(QByteArrayView("\n", 1));
  }
  return QString::fromLatin1(hash.result().toHex().left(16));
}

// The stamp file: one line "<picture file> <hash>" per picture.
std::map<QString, QString> ReadStamps(const QString& file) {
  std::map<QString, QString> stamps;
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return stamps;
  for (const QByteArray& line : f.readAll().split('\n')) {
    const QList<QByteArray> parts = line.simplified().split(' ');
    if (parts.size() == 2 && !line.startsWith('#')) stamps[QString::fromUtf8(parts[0])] = QString::fromUtf8(parts[1]);
  }
  return stamps;
}

// The pictures a manual shows.
QStringList PicturesOfManual(const char* language) {
  return PicturesShownIn(kSourceDir +
                         QStringLiteral("/docs/manual/manual_%1.html").arg(QString::fromLatin1(language)));
}

// ---- making the pictures ----------------------------------------------------

// Lets the window lay itself out and paint what the last step changed.
void Settle() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

QAbstractButton* Button(QObject* owner, const char* name) {
  return owner ? owner->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
}

void SelectTab(QWidget* window, const char* key, int strip = 0) {
  const auto strips = window->findChildren<KTabStrip*>();
  ASSERT_GT(strips.size(), strip) << window->objectName().toStdString();
  strips[strip]->SelectTab(QString::fromLatin1(key));
}

class ManualPictures : public StartWithPagesFixture {
 protected:
  void TearDown() override {
    sim.reset();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != Form1::Existing() && w->isVisible()) w->close();
    StartWithPagesFixture::TearDown();
  }

  // Start-up as the program runs it, in the picture's language, with the
  // shipped motor database in the program folder, the main window at the
  // size of the pictures.
  void startProgram(bool english) {
    if (english) SetLocaleDecimalSeparatorForTests(QChar(u'.'));
    StartFixture::startProgram(english);
    if (HasFatalFailure()) return;
    Form1::Existing()->showNormal();
    Form1::Existing()->resize(960, 720);
    Settle();
  }

  // The demo project, opened as the user opens a project.
  void openDemoProject(const QString& name, int sets) {
    const QString file = path(name);
    const QString motorDb = St().MotorDbPath;
    NewProjectData();
    ASSERT_EQ(MakeDemoProject(file, sets, QStringLiteral(KORVELTA_BINARY_DIR "/MOTORDATABASE/MOTOR_DB.MDB")),
              QString());
    St().MotorDbPath = motorDb;
    St().ProjectFlags.ProjectOpen = false;
    dialogs.answerFile(file);
    Open_File(0, 0);
    ASSERT_TRUE(St().ProjectFlags.ProjectOpen);
  }

  // The simulated instrument on the demo's supply and machine, on the
  // project's port.
  void startInstrument() {
    std::vector<SetRecord> samples;
    ASSERT_EQ(DemoLoadCycle(140, QStringLiteral(KORVELTA_BINARY_DIR "/MOTORDATABASE/MOTOR_DB.MDB"), &samples),
              QString());
    std::vector<MachinePoint> cycle;
    // From part load on, so that the first samples show a working machine.
    for (size_t k = 0; k < samples.size(); ++k) {
      const SetRecord& r = samples[(k + 40) % samples.size()];
      cycle.push_back({r.U_sum, r.f_sum, r.P_sum, r.Q_sum});
    }
    sim = std::make_unique<SimInstrument>(std::make_unique<MachineIskra>(std::move(cycle)));
    ASSERT_TRUE(sim->IsValid());
    sim->MapComPort(St().ComPort);
  }

  PageForm* openPage(int page) {
    UnloadAndOpenPage(page);
    PageForm* form = LoadedPageForm(page);
    EXPECT_TRUE(form && form->isVisible()) << "page " << page << " did not open";
    Settle();
    return form;
  }

  void save(QWidget* window, const char* name) {
    ASSERT_TRUE(window) << name;
    Settle();
    const QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull()) << name;
    const QString file = QDir(outDir).filePath(PictureFile(name, english));
    ASSERT_TRUE(shot.convertToFormat(QImage::Format_RGB32).save(file, "PNG", 0)) << file.toStdString();
    made[PictureFile(name, english)] = name;
  }

  // Page 3 after the self-diagnosis with the simulated instrument, and its
  // other tabs.
  void instrumentPage(const char16_t* device) {
    ASSERT_NO_FATAL_FAILURE(startInstrument());
    ASSERT_NO_FATAL_FAILURE(instrument_set_up::ChooseAndDiagnose(qobject_cast<FormF3*>(openPage(3)), device, boxes));
  }

  // Page 4 measuring from the simulated instrument until `samples` sets are
  // stored, on its tab of measured values, between two samples.
  FormF4* measure(int samples) {
    auto* f4 = qobject_cast<FormF4*>(openPage(4));
    EXPECT_TRUE(f4);
    if (!f4) return nullptr;
    if (CountSets() > 0) {
      boxes.answer(MsgResult::Yes);
      f4->cmdDrop->click();
    }
    EXPECT_EQ(CountSets(), 0);
    EXPECT_TRUE(f4->cmdSTART->isEnabled());
    f4->cmdSTART->click();
    SelectTab(f4, "B");
    EXPECT_TRUE(RunEventsUntil([&] { return f4->Online->Run().SamplesRead() >= samples; }))
        << boxes.lastText().toStdString();
    // The last sample lit the lamp for one tick; the picture shows the lamp
    // as it is between samples.
    EXPECT_TRUE(RunEventsUntil([&] { return LampColour(f4->shpLED) == LedOff; }));
    Settle();
    return f4;
  }

  void stopMeasuring(FormF4* f4) {
    if (f4 && f4->Timer1->isActive()) f4->cmdSTART->click();
    RunEventsUntil([&] { return !f4->Timer1->isActive(); });
  }

  // Every picture in one language, into outDir.
  void makeAll(bool inEnglish) {
    english = inEnglish;
    ASSERT_NO_FATAL_FAILURE(startProgram(english));
    boxes.setDefault(MsgResult::Ok);
    ASSERT_NO_FATAL_FAILURE(openDemoProject(kDemoFile, kDemoSets));
    QWidget* main = Form1::Existing();

    // The evaluation pages and the machine.
    ASSERT_TRUE(openPage(2));
    save(main, "page2");
    ASSERT_TRUE(openPage(5));
    save(main, "page5");
    ASSERT_TRUE(openPage(6));
    save(main, "page6");
    ASSERT_TRUE(openPage(8));
    save(main, "page8");
    ASSERT_TRUE(openPage(9));
    save(main, "page9");
    ASSERT_TRUE(openPage(10));
    save(main, "page10");

    // The second machine: chosen, simulated, compared, evaluated, printed.
    auto* f6 = qobject_cast<FormF6*>(openPage(6));
    ASSERT_TRUE(f6);
    SelectTab(f6, "E");
    Settle();
    QAbstractButton* choice = Button(f6, "cmdChoice");
    ASSERT_TRUE(choice && choice->isEnabled());
    choice->click();
    FormH12* h12 = FormH12::Current();
    ASSERT_TRUE(h12);
    SearchTheSevenAndAHalfKilowattMachine(*h12, english);
    Settle();
    save(h12, "simchoice");
    ASSERT_TRUE(h12->cmdOK->isEnabled()) << boxes.lastText().toStdString();
    h12->cmdOK->click();
    ASSERT_TRUE(RunEventsUntil([] { return FormH12::Current() == nullptr || !FormH12::Current()->isVisible(); }));
    f6 = qobject_cast<FormF6*>(LoadedPageForm(6));
    ASSERT_TRUE(f6);
    QAbstractButton* compare = Button(f6, "cmdCompare");
    ASSERT_TRUE(compare && compare->isEnabled()) << "no simulation after the choice: " << boxes.lastText().toStdString();
    compare->click();
    ASSERT_TRUE(FormH13::Current());
    save(FormH13::Current(), "simcompare");
    FormH13::Current()->cmdOK->click();
    Settle();
    Button(f6, "cmdEvaluation")->click();
    ASSERT_TRUE(FormH14::Current());
    FormH14::Current()->TabEvaluation->SelectTab(QStringLiteral("A"));
    save(FormH14::Current(), "simeval");
    FormH14::Current()->cmdOK->click();
    Settle();
    Button(f6, "cmdPrint")->click();
    ASSERT_TRUE(FormH16::Current());
    save(FormH16::Current(), "simprint");
    FormH16::Current()->cmdOK->click();
    Settle();

    // The instrument found by the self-diagnosis, and a measurement of the
    // machine on page 4.
    ASSERT_NO_FATAL_FAILURE(instrumentPage(DevNameIskra_4b));
    save(main, "page3");
    SelectTab(LoadedPageForm(3), "B");
    save(main, "page3b");
    SelectTab(LoadedPageForm(3), "C");
    save(main, "page3c");
    FormF4* f4 = measure(6);
    ASSERT_TRUE(f4);
    save(main, "page4");
    stopMeasuring(f4);
    sim.reset();

    // A per-phase measurement from the instrument's recorder, configuration 4.
    dialogs.answerFile(path(QStringLiteral("Phases")));
    mnuNew_Click();
    ASSERT_TRUE(St().ProjectFlags.ProjectOpen);
    auto* f2 = qobject_cast<FormF2*>(openPage(2));
    ASSERT_TRUE(f2);
    f2->optNetConf[4]->click();
    Settle();
    ASSERT_EQ(St().iNetConfIndex, 4);
    ASSERT_NO_FATAL_FAILURE(instrumentPage(DevNameIskra_4uRecLN));
    f4 = measure(3);
    ASSERT_TRUE(f4);
    save(main, "page4c4");
    stopMeasuring(f4);
  }

  void makeLanguage(bool inEnglish);

  // Where the pictures go: the folder KORVELTA_MANUAL_PICTURES names, or the
  // build folder.
  void chooseOutDir() {
    outDir = qEnvironmentVariable("KORVELTA_MANUAL_PICTURES");
    writing = !outDir.isEmpty();
    if (!writing) outDir = QStringLiteral(KORVELTA_BINARY_DIR "/manual_pictures");
    ASSERT_TRUE(QDir().mkpath(outDir));
  }

  std::unique_ptr<SimInstrument> sim;
  DialogRecorder dialogs;
  QString outDir;
  bool writing = false;
  bool english = false;
  std::map<QString, const char*> made;  // picture file -> name
};

// Every picture the two manuals show has a way to be made, exists, and was
// made from the code as it is now.
TEST_F(ManualPictures, EveryPictureWasMadeFromTheCodeAsItIsNow) {
  const QString dir = kSourceDir + QStringLiteral("/docs/manual");
  const auto stamps = ReadStamps(QDir(dir).filePath(kStampName));
  int checked = 0;
  for (const auto& [language, english] : {std::pair{"deu", false}, std::pair{"eng", true}}) {
    const QStringList shown = PicturesOfManual(language);
    EXPECT_GE(shown.size(), 10) << language;
    for (const QString& file : shown) {
      const auto code = std::find_if(kPictures.begin(), kPictures.end(),
                                     [&](const PictureCode& p) { return PictureFile(p.name, english) == file; });
      if (code == kPictures.end()) {
        ADD_FAILURE() << "manual_" << language << ".html shows " << file.toStdString()
                      << ", which no picture of " << (english ? "English" : "German") << " makes";
        continue;
      }
      EXPECT_TRUE(QFileInfo(QDir(dir).filePath(file)).isFile()) << file.toStdString() << " is missing";
      const auto stamp = stamps.find(file);
      const QString now = SourceHash(code->sources, english);
      EXPECT_TRUE(stamp != stamps.end() && stamp->second == now)
          << "docs/manual/" << file.toStdString()
          << " is older than the code that draws it; make the pictures again: bash scripts/manual_pictures.sh";
      ++checked;
    }
  }
  EXPECT_EQ(checked, int(2 * kPictures.size()));
}

// Makes every picture in one language. Into the build folder, this shows
// that each can still be made; with KORVELTA_MANUAL_PICTURES it replaces the
// manual's pictures of that language and their stamps.
void ManualPictures::makeLanguage(bool inEnglish) {
  ASSERT_NO_FATAL_FAILURE(chooseOutDir());
  ASSERT_NO_FATAL_FAILURE(makeAll(inEnglish));
  ASSERT_EQ(made.size(), kPictures.size());
  for (const auto& [file, name] : made) {
    const QImage picture(QDir(outDir).filePath(file));
    EXPECT_GE(picture.width(), 300) << file.toStdString();
  }
  if (!writing) return;
  const QString stampFile = QDir(outDir).filePath(kStampName);
  auto stamps = ReadStamps(stampFile);
  for (const PictureCode& p : kPictures) stamps[PictureFile(p.name, inEnglish)] = SourceHash(p.sources, inEnglish);
  QFile stamp(stampFile);
  ASSERT_TRUE(stamp.open(QIODevice::WriteOnly | QIODevice::Truncate));
  stamp.write("# The manual's pictures, each with a hash of the code that drew it\n"
              "# (bash scripts/manual_pictures.sh makes them again).\n");
  for (const auto& [file, hash] : stamps) stamp.write((file + u' ' + hash + u'\n').toUtf8());
}

// The pictures show the demo project the README tells the user to make:
// the same file name and number of sets.
TEST_F(ManualPictures, PicturesShowTheReadmesDemoProject) {
  QFile readme(kSourceDir + QStringLiteral("/README.md"));
  ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
  static const QRegularExpression demo(QStringLiteral("korvelta_simtool demo \\S*/([^/\\s]+) (\\d+)"));
  const QRegularExpressionMatch m = demo.match(QString::fromUtf8(readme.readAll()));
  ASSERT_TRUE(m.hasMatch()) << "the README makes no demo project";
  EXPECT_EQ(m.captured(1), kDemoFile);
  EXPECT_EQ(m.captured(2).toInt(), kDemoSets);
}

TEST_F(ManualPictures, MakeEveryGermanPicture) { makeLanguage(false); }

TEST_F(ManualPictures, MakeEveryEnglishPicture) { makeLanguage(true); }

}  // namespace

}  // namespace manual_pictures_test_file
