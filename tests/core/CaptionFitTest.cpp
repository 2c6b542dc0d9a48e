// Every text fits its control: every page in every configuration and every
// dialog, shown in German and under the shipped English file, with no
// label, button, tab or grid cell text wider or taller than its control in
// the control's font. With KORVELTA_SCREENSHOTS set to a folder, each window
// is also saved there as a picture.
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QPixmap>
#include <QRegularExpression>
#include <memory>

#include "core/ColumnOrder.h"
#include "core/LanguageFiles.h"
#include "core/PageModel.h"
#include "core/Symbols.h"
#include "app/ui/Form1.h"
#include "app/ui/FormH2.h"
#include "core/ui/PageForm.h"
#include "app/ui/PageHostUi.h"
#include "core/ui/PageWidgetsUi.h"
#include "evaluation/GraphProjectRig.h"
#include "evaluation/ui/FormF6.h"
#include "evaluation/ui/FormH10.h"
#include "evaluation/ui/FormH15.h"
#include "evaluation/ui/FormH17.h"
#include "evaluation/ui/FormH3.h"
#include "evaluation/ui/FormH9.h"
#include "instruments/ui/FormH5.h"
#include "instruments/ui/FormH7.h"
#include "machine/MachineModel.h"
#include "machine/MachineTestUtil.h"
#include "machine/ui/FormH11.h"
#include "machine/ui/FormH6.h"
#include "machine/ui/FormH8.h"
#include "platform/Database.h"
#include "platform/ui/TabStrip.h"
#include "simulation/ui/FormH12.h"
#include "simulation/ui/FormH13.h"
#include "simulation/ui/FormH14.h"
#include "printing/ui/FormH16.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "support/LanguageRig.h"
#include "support/MainWindowRig.h"
#include "support/TestEnv.h"
#include "support/TextFit.h"

// This file's names, kept apart from those of the other test files.
namespace caption_fit_test_file {

namespace {

void Settle() {
  for (int k = 0; k < 3; ++k) QApplication::processEvents();
}

// True: the shipped English file; false: the built-in German texts.
class CaptionFit : public MainWindowFixture<KorvTest>, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    MainWindowFixture<KorvTest>::SetUp();
    St().SymbolSet = std::make_unique<clsSymbols>();
    if (GetParam()) {
      const QByteArray english = langrig::EnglishFileBytes();
      ASSERT_FALSE(english.isEmpty());
      langrig::UseLanguageFile(tmp.path(), QStringLiteral("English.lng"), english);
      ASSERT_TRUE(LanguageFileInUse());
    }
    form().show();
    Settle();
  }
  QString language() const { return GetParam() ? QStringLiteral("English") : QStringLiteral("Deutsch"); }

  // An open project of configuration conf with sets 1..count.
  void makeProject(int conf, int count) {
    auto& s = St();
    graphrig::MakeProject(path(QStringLiteral("FIT%1.MDB").arg(conf)), count, int16_t(conf), [](SetRecord& r, int k) {
      r.U_sum = 230.5 + k, r.I_sum = 5.25;
      r.U_1 = r.U_2 = r.U_3 = 231, r.I_1 = r.I_2 = r.I_3 = 1.5, r.P_1 = r.P_2 = r.P_3 = 333.3 * k;
    });
    if (HasFatalFailure()) return;
    // The machine configurations with an identified machine, so that their
    // pages open.
    if (conf == 2 || conf == 5) {
      s.MachineI = ExampleMotor();
      ComputeAsmModel();
      ASSERT_TRUE(s.MachineUsable);
    }
    s.SetViewState.SetBuffer = SetRecord{};
    s.SetViewState.SetCount = count;
    s.ProjectFlags.ProjectModified = false;
  }

  // The texts of w that do not fit, in each tab of each tab strip.
  QStringList cuts(QWidget* w, const QString& where) {
    QStringList out = textfit::CutTexts(w, where);
    shoot(w, where);
    for (KTabStrip* strip : w->findChildren<KTabStrip*>()) {
      if (!strip->isVisible()) continue;
      const QString before = strip->SelectedKey();
      for (int i = 0; i < strip->Count(); ++i) {
        const QString key = strip->KeyAt(i);
        if (key == before) continue;
        strip->SelectTab(key);
        Settle();
        const QString tab = where + QStringLiteral(", tab ") + strip->Bar()->tabText(i);
        out << textfit::CutTexts(w, tab);
        shoot(w, tab);
      }
      if (!before.isEmpty()) strip->SelectTab(before);
      Settle();
    }
    return out;
  }
  void shoot(QWidget* w, const QString& where) {
    const QString folder = qEnvironmentVariable("KORVELTA_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    QString name = language() + u' ' + where;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
  }
  QStringList dialog(QWidget& d, const char* name) {
    d.show();
    Settle();
    QStringList out = cuts(&d, QString::fromLatin1(name));
    d.hide();
    return out;
  }
};

TEST_P(CaptionFit, EveryPageInEveryConfiguration) {
  QStringList found;
  for (int conf = 0; conf <= 6; ++conf) {
    makeProject(conf, 20);
    for (int page : {1, 2, 3, 4, 5, 6, 8, 9, 10}) {
      UnloadAndOpen(page);
      Settle();
      PageForm* f = LoadedPageForm(page);
      if (!f || !f->isVisible()) continue;  // a page that needs a machine
      found << cuts(f, QStringLiteral("page %1, configuration %2").arg(page).arg(conf));
    }
    UnloadCurrentPage();
    Settle();
  }
  found.removeDuplicates();
  EXPECT_TRUE(found.isEmpty()) << language().toStdString() << ":\n" << found.join(u'\n').toStdString();
}

TEST_P(CaptionFit, EveryDialog) {
  QStringList found;
  makeProject(5, 20);
  found << dialog(*std::make_unique<FormH2>(&form()), "FormH2");
  found << dialog(*std::make_unique<FormH3>(), "FormH3");
  found << dialog(*std::make_unique<FormH5>(), "FormH5");
  found << dialog(*std::make_unique<FormH6>(), "FormH6");
  found << dialog(*std::make_unique<FormH7>(), "FormH7");
  {
    FormH8 d;
    d.FillList(6);
    found << dialog(d, "FormH8");
  }
  found << dialog(*std::make_unique<FormH9>(), "FormH9");
  found << dialog(*std::make_unique<FormH10>(), "FormH10");
  found << dialog(*std::make_unique<FormH11>(), "FormH11");
  found << dialog(*std::make_unique<FormH15>(), "FormH15");
  {
    FormH17 values;
    values.H17ShowValue({0, 255, QStringLiteral("Pmech"), QStringLiteral("1234,56 kW")});
    values.H17ShowValue({0, 255, QStringLiteral("Wq- rel [varh]"), QStringLiteral("-123456,789 kvarh")});
    // The caption the graph page gives it: the set with its date and time.
    const QString caption = QStringLiteral("Satz 50 (15.12.2026 09:26:42)");
    values.FitToValues(caption);
    found << dialog(values, "FormH17");
    // Room for the caption beside the title bar's buttons.
    EXPECT_GE(values.width(), QFontMetrics(values.font()).horizontalAdvance(caption) + 120);
  }
  {
    auto f6 = std::make_unique<FormF6>();
    found << dialog(*std::make_unique<FormH12>(f6.get()), "FormH12");
    found << dialog(*std::make_unique<FormH13>(f6.get()), "FormH13");
    found << dialog(*std::make_unique<FormH14>(f6.get()), "FormH14");
    found << dialog(*std::make_unique<FormH16>(f6.get()), "FormH16");
  }
  found.removeDuplicates();
  EXPECT_TRUE(found.isEmpty()) << language().toStdString() << ":\n" << found.join(u'\n').toStdString();
}

class DeviceIdPlace : public MainWindowFixture<KorvTest> {};

// The instrument's identity sits at the right end of the caption row, level
// with the caption, in the page's own font, on every page that carries it.
TEST_F(DeviceIdPlace, RightOfTheCaptionOnEveryPage) {
  St().MeasurementDeviceID = QStringLiteral("MI7130 12345");
  for (int page : {5, 6, 8, 9}) {
    std::unique_ptr<PageForm> f(CreatePageForm(page));
    ASSERT_TRUE(f) << page;
    f->resize(1000, 700);
    f->show();
    AddDeviceIdLabel(f.get());
    Settle();
    auto* id = f->findChild<QLabel*>(QStringLiteral("lblDeviceID"));
    auto* caption = f->findChild<QLabel*>(QStringLiteral("lblPageCaption"));
    ASSERT_TRUE(id && caption) << page;
    EXPECT_EQ(id->text(), QStringLiteral("MI7130 12345"));
    EXPECT_TRUE(id->isVisible()) << page;
    EXPECT_EQ(id->font().pointSizeF(), f->font().pointSizeF()) << page;
    EXPECT_NEAR(id->geometry().center().y(), caption->geometry().center().y(), 2) << page;
    EXPECT_GT(id->x(), caption->geometry().right()) << page;
    EXPECT_GE(id->x() + id->width(), f->width() - 20) << page;
    EXPECT_TRUE(textfit::CutTexts(id, QString::number(page)).isEmpty()) << page;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionFit, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "English" : "German");
                         });

}  // namespace

}  // namespace caption_fit_test_file
