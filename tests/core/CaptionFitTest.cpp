// Every text fits its control: every page in every configuration and every
// dialog, shown in German and under the shipped English file, with no
// label, button, tab, grid or table cell text wider or taller than its
// control in the control's font, nor cut by the edge of its window. The
// machine page browses the shipped motor database, and the simulation
// evaluation shows results of a run, each grid whole. No window shows a date
// with a two-digit year. With KORVELTA_SCREENSHOTS set to a folder, each window
// is also saved there as a picture.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <memory>

#include "app/ui/Form1.h"
#include "app/ui/FormH2.h"
#include "app/ui/PageHostUi.h"
#include "computation/MachineModel.h"
#include "core/ColumnOrder.h"
#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "core/PageModel.h"
#include "core/Symbols.h"
#include "core/ui/PageForm.h"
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
#include "machine/MachineTestUtil.h"
#include "machine/MotorDbRig.h"
#include "machine/ui/FormH11.h"
#include "machine/ui/FormH6.h"
#include "machine/ui/FormH8.h"
#include "platform/Database.h"
#include "platform/ui/TabStrip.h"
#include "printing/ui/FormH16.h"
#include "simulation/ui/FormH12.h"
#include "simulation/ui/FormH13.h"
#include "simulation/ui/FormH14.h"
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

// The dates with a two-digit year ("15.12.26", "12/15/26") that the shown
// labels, boxes, date pickers and grid cells below root write.
QStringList ShortYearDates(const QWidget* root, const QString& where) {
  static const QRegularExpression shortYear(
      QStringLiteral("(?<![\\d.,/-])\\d{1,2}([./-])\\d{1,2}\\1\\d{2}(?![\\d])"));
  QStringList out;
  const auto check = [&](const QWidget* w, const QString& text) {
    if (shortYear.match(text).hasMatch())
      out << QStringLiteral("%1: %2 \"%3\" has a two-digit year").arg(where, textfit::Name(w), text);
  };
  QList<const QWidget*> all{root};
  for (const QWidget* w : root->findChildren<QWidget*>()) all << w;
  for (const QWidget* w : all) {
    if (!w->isVisible()) continue;
    if (auto* l = qobject_cast<const QLabel*>(w)) check(w, l->text());
    if (auto* e = qobject_cast<const QLineEdit*>(w)) check(w, e->text());
    if (auto* b = qobject_cast<const QAbstractSpinBox*>(w)) check(w, b->text());
    if (auto* g = qobject_cast<const KGrid*>(w))
      for (int r = 0; r < g->Rows(); ++r)
        for (int c = 0; c < g->Cols(); ++c) check(w, g->TextMatrix(r, c));
  }
  return out;
}

// True: the shipped English file; false: the built-in German texts.
class CaptionFit : public MainWindowFixture<KorvTest>, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    MainWindowFixture<KorvTest>::SetUp();
    St().SymbolSet = std::make_unique<clsSymbols>();
    ASSERT_NO_FATAL_FAILURE(motorrig::CopyShippedMotorDb(St().MotorDbPath));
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
    QStringList out = textfit::CutTexts(w, where) + ShortYearDates(w, where);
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
        out << textfit::CutTexts(w, tab) << ShortYearDates(w, tab);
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
    {
      // The evaluation of both machines after a run of 300 sets, values as
      // wide as a 5.5 kW motor gives them.
      auto& s = St();
      s.MachineI.Pmech = 5500, s.MachineI.n = 1450;
      s.MachineII = s.MachineI;
      s.MachineII.Pmech = 7500, s.MachineII.n = 1460;
      s.SetViewState.SetCount = 300;
      s.TimeWindow = 120;
      for (size_t r = 0; r < s.CharacteristicValues.size(); ++r) {
        const double value = r == 0 || r == 2 || r == 7 ? 40.28 : 3849.1;  // Nm or W
        s.CharacteristicValues[r] = {value, 0.6978, 182, 49152, LT(u"QualityLabels", 1)};
        s.SimCharacteristicValues[r] = {value, 0.5136, 300, 40443, LT(u"QualityLabels", 2)};
      }
      for (size_t r = 0; r < s.EnergyBalance.size(); ++r) {
        s.EnergyBalance[r] = {11390400, -36036, 11354364};
        s.SimEnergyBalance[r] = {11440800, -36036, 11404764};
      }
      FormH14 h14(f6.get());
      found << dialog(h14, "FormH14");
      // Each tab shows its grid whole where the screen has room (a screen
      // too narrow has the dialog across its whole width), the machines'
      // captions over their own columns.
      h14.show();
      Settle();
      const int screenWidth = h14.screen()->availableGeometry().width();
      for (const QString& key : {QStringLiteral("A"), QStringLiteral("B")}) {
        h14.TabEvaluation->SelectTab(key);
        Settle();
        const size_t k = key == QStringLiteral("A") ? 0 : 1;
        KGrid* grid = k == 0 ? h14.flxEnergie : h14.flxAuslastung;
        const QString where = QStringLiteral("FormH14, tab ") + key;
        const QStringList outside = textfit::ColumnsOutOfView(grid, where);
        if (h14.frameGeometry().width() < screenWidth)
          found << outside;
        else
          EXPECT_EQ(h14.frameGeometry().width(), screenWidth) << where.toStdString();
        const int first[2] = {2, k == 0 ? 5 : 6};
        for (int machine = 0; machine < 2; ++machine) {
          QLabel* label = machine == 0 ? h14.Label1[k] : h14.Label2[k];
          const QPoint left =
              grid->viewport()->mapTo(&h14, QPoint(grid->columnViewportPosition(first[machine]), 0));
          EXPECT_EQ(label->mapTo(&h14, QPoint(0, 0)).x(), left.x()) << where.toStdString() << ", " << machine;
        }
      }
      h14.hide();
    }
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
