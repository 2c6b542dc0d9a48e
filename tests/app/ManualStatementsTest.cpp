// The manual's statements about the program, held against the program in the
// manual's language. The manual marks what it names (its markup is described
// at the top of docs/manual/manual_deu.html):
//  - every menu path it names is a visible entry of the menu bar as start-up
//    builds it;
//  - every button it names for a page or dialog is a button of that window as
//    the program opens it, in a motor project;
//  - its instrument table gives, for every instrument and wiring of page 3's
//    list, the smallest interval and the configurations that offer it;
//  - the tabs it lists for a window are those of the window, in its order;
//  - what a right click into page 8's diagram lists: every shown curve that
//    passes near the click, with its value in the nearest set;
//  - every shortcut key it names for a menu entry is that entry's key;
//  - what F1 shows without a program for PDF files: the message it quotes,
//    with the manual's path;
//  - the language of its screen pictures: its own, and every picture it
//    shows is that language's;
//  - page 4's lamp during a measurement of the simulated instrument: the
//    colour between samples, the colour a stored and an invalid sample light
//    and how long that lasts;
//  - which projects the file menu's recent-files list takes, and where it
//    stands in that menu.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "app/ui/Form1.h"
#include "app/ui/InstrumentBridgeUi.h"
#include "app/ui/PageHostUi.h"
#include "app/ui/ProjectCommands.h"
#include "app/ui/Start.h"
#include "core/LanguageFiles.h"
#include "core/ProgramState.h"
#include "core/Start.h"
#include "core/Common.h"
#include "core/DeviceNames.h"
#include "core/PageModel.h"
#include "core/PageSignals.h"
#include "core/Symbols.h"
#include "core/ui/PageForm.h"
#include "evaluation/GraphScales.h"
#include "evaluation/ValueAtCursor.h"
#include "evaluation/ui/FormF8.h"
#include "evaluation/ui/FormH17.h"
#include "instruments/DeviceOperations.h"
#include "instruments/InstrumentTable.h"
#include "instruments/iskra/IskraProtocol.h"
#include "measurement/ui/FormF3.h"
#include "measurement/ui/FormF4.h"
#include "platform/Desktop.h"
#include "platform/DialogService.h"
#include "platform/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TabStrip.h"
#include "store/OldProjectImport.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "support/DemoProject.h"
#include "support/InstrumentSetUp.h"
#include "support/LanguageRig.h"
#include "support/ManualFiles.h"
#include "support/ModalDialog.h"
#include "support/OldProjectWriter.h"
#include "support/RunEvents.h"
#include "support/SimInstrument.h"
#include "support/StartRig.h"

// This file's names, kept apart from those of the other test files.
namespace manual_statements_test_file {

namespace {

// ---- the manual ------------------------------------------------------------

// A caption as the user reads it: access-key marks dropped ("&&" is one "&"),
// blanks simplified.
QString Plain(const QString& caption) {
  QString out;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] != u'&') {
      out += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == u'&') {
      out += u'&';
      ++i;
    }
  }
  return out.simplified();
}

// The text of an HTML fragment: tags dropped, entities read, blanks
// simplified.
QString HtmlText(QString html) {
  static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
  static const QRegularExpression number(QStringLiteral("&#(\\d+);"));
  html.remove(tag);
  for (auto it = number.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    html.replace(m.captured(0), QString(QChar(m.captured(1).toInt())));
  }
  html.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
      .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
      .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
      .replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
      .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return html.simplified();
}

QString Attribute(const QString& attributes, const QString& name) {
  const QRegularExpression re(QStringLiteral("\\b%1=\"([^\"]*)\"").arg(name));
  return re.match(attributes).captured(1);
}

// One statement of the manual, with the line it starts on.
struct Statement {
  enum class Kind { Menu, Button, Device, Tabs, CursorList, Key, NoPdf, Pictures, Lamp, Recent };
  Kind kind;
  QStringList path;     // a menu path (also of a key); a button's caption; a device's name; tab captions;
                        // the menu of the recent files and the entry below them
  QStringList windows;  // the windows a button, a tab list or the right click belongs to
  QString interval;     // a device's smallest interval ("2 s")
  QString confs;        // a device's configurations ("1, 2")
  QString key;          // a menu entry's shortcut key ("F1")
  QString text;         // the statement's text; for a message, the quoted message
  std::map<QString, QString> lamp;  // the lamp's "idle", "stored", "invalid" colours and "flash" (ms)
  int row = -1;         // the table row of a device
  int line = 0;
};

struct Manual {
  std::vector<Statement> statements;
  QStringList errors;  // markup that says nothing the test can hold
  int count(Statement::Kind k) const {
    return int(std::count_if(statements.begin(), statements.end(), [k](const Statement& s) { return s.kind == k; }));
  }
};

// Reads the marked statements in document order: a heading with an id opens
// the section of that window; a table row starts without a menu and device.
Manual ReadManual(const QString& file) {
  Manual manual;
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    manual.errors << QStringLiteral("cannot read ") + file;
    return manual;
  }
  const QString html = QString::fromUtf8(f.readAll());
  static const QRegularExpression token(
      QStringLiteral("<(h[1-6])\\b([^>]*)>|<tr\\b[^>]*>|"
                     "<(\\w+)\\b([^>]*\\bclass=\"(menu|entry|button|device|interval|confs|tabs|cursorlist|key|nopdf|pictures|lamp|recent)\"[^>]*)>(.*?)</\\3\\s*>"),
      QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
  QString window;
  QStringList rowMenu;
  int row = 0;
  for (auto it = token.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    const int line = int(html.left(m.capturedStart()).count(u'\n')) + 1;
    const QString at = QStringLiteral("line %1: ").arg(line);
    if (!m.captured(1).isEmpty()) {
      window = Attribute(m.captured(2), QStringLiteral("id"));
      continue;
    }
    if (m.captured(3).isEmpty()) {
      ++row;
      rowMenu.clear();
      continue;
    }
    const QString kind = m.captured(5);
    const QString text = HtmlText(m.captured(6));
    if (text.isEmpty()) {
      manual.errors << at + QStringLiteral("an empty \"%1\"").arg(kind);
      continue;
    }
    Statement s;
    s.line = line;
    if (kind == u"menu") {
      s.kind = Statement::Kind::Menu;
      s.path = text.split(QStringLiteral(" / "));
      if (m.captured(3).compare(u"td", Qt::CaseInsensitive) == 0) rowMenu = s.path;
    } else if (kind == u"entry") {
      if (rowMenu.isEmpty()) {
        manual.errors << at + QStringLiteral("the entry \"%1\" stands in no row of a menu").arg(text);
        continue;
      }
      s.kind = Statement::Kind::Menu;
      s.path = rowMenu + QStringList{text};
    } else if (kind == u"button") {
      s.kind = Statement::Kind::Button;
      s.path = {text};
      const QString named = Attribute(m.captured(4), QStringLiteral("data-window"));
      s.windows = named.isEmpty() ? QStringList{window} : named.split(u' ', Qt::SkipEmptyParts);
      s.windows.removeAll(QString());
      if (s.windows.isEmpty()) {
        manual.errors << at + QStringLiteral("the button \"%1\" stands in no window's section and names none").arg(text);
        continue;
      }
    } else if (kind == u"tabs" || kind == u"cursorlist") {
      if (window.isEmpty()) {
        manual.errors << at + QStringLiteral("\"%1\" stands in no window's section").arg(kind);
        continue;
      }
      s.windows = {window};
      if (kind == u"cursorlist") {
        s.kind = Statement::Kind::CursorList;
      } else {
        s.kind = Statement::Kind::Tabs;
        static const QRegularExpression caption(QStringLiteral("<i>(.*?)</i>"),
                                                QRegularExpression::DotMatchesEverythingOption);
        for (auto c = caption.globalMatch(m.captured(6)); c.hasNext();) s.path << HtmlText(c.next().captured(1));
      }
    } else if (kind == u"key") {
      s.kind = Statement::Kind::Key;
      s.key = text;
      const QString entry = Attribute(m.captured(4), QStringLiteral("data-entry"));
      if (entry.isEmpty()) {
        manual.errors << at + QStringLiteral("the key \"%1\" names no menu entry").arg(text);
        continue;
      }
      s.path = HtmlText(entry).split(QStringLiteral(" / "));
    } else if (kind == u"nopdf") {
      s.kind = Statement::Kind::NoPdf;
      static const QRegularExpression quote(QStringLiteral("<q>(.*?)</q>"),
                                            QRegularExpression::DotMatchesEverythingOption);
      s.text = HtmlText(quote.match(m.captured(6)).captured(1));
      s.path = HtmlText(Attribute(m.captured(4), QStringLiteral("data-entry"))).split(QStringLiteral(" / "));
      if (s.text.isEmpty() || s.path.join(QString()).isEmpty()) {
        manual.errors << at + QStringLiteral("\"nopdf\" quotes no message or names no menu entry");
        continue;
      }
    } else if (kind == u"pictures") {
      s.kind = Statement::Kind::Pictures;
      s.text = text;
    } else if (kind == u"lamp") {
      s.kind = Statement::Kind::Lamp;
      s.text = text;
      for (const char* a : {"idle", "stored", "invalid", "flash"})
        s.lamp[QString::fromLatin1(a)] = Attribute(m.captured(4), QStringLiteral("data-") + QString::fromLatin1(a));
    } else if (kind == u"recent") {
      s.kind = Statement::Kind::Recent;
      s.text = text;
      s.path = QStringList{HtmlText(Attribute(m.captured(4), QStringLiteral("data-menu"))),
                           HtmlText(Attribute(m.captured(4), QStringLiteral("data-above")))};
      if (s.path[0].isEmpty() || s.path[1].isEmpty()) {
        manual.errors << at + QStringLiteral("\"recent\" names no menu or no entry below the list");
        continue;
      }
    } else if (kind == u"device") {
      s.kind = Statement::Kind::Device;
      s.path = {text};
      s.row = row;
    } else {
      // The interval and configurations of the device in the same row.
      auto device = std::find_if(manual.statements.rbegin(), manual.statements.rend(), [row](const Statement& d) {
        return d.kind == Statement::Kind::Device && d.row == row;
      });
      if (device == manual.statements.rend()) {
        manual.errors << at + QStringLiteral("\"%1\" stands in no row of a device").arg(text);
      } else {
        (kind == u"interval" ? device->interval : device->confs) = text;
      }
      continue;
    }
    manual.statements.push_back(s);
  }
  return manual;
}

// ---- the program -----------------------------------------------------------

// What is wrong with the menu path on the menu bar; empty when every step is
// a visible entry and every step but the last opens a menu.
QString MenuPathProblem(const QMenuBar* bar, const QStringList& path) {
  QList<QAction*> entries = bar->actions();
  QString where = QStringLiteral("the menu bar");
  for (qsizetype i = 0; i < path.size(); ++i) {
    QAction* hit = nullptr;
    QStringList shown;
    for (QAction* a : entries) {
      if (a->isSeparator() || !a->isVisible()) continue;
      shown << Plain(a->text());
      if (!hit && Plain(a->text()) == path[i]) hit = a;
    }
    if (!hit) {
      const bool hidden = std::any_of(entries.begin(), entries.end(),
                                      [&](const QAction* a) { return !a->isVisible() && Plain(a->text()) == path[i]; });
      return QStringLiteral("%1 has %2 \"%3\"; it shows: %4")
          .arg(where, hidden ? QStringLiteral("only a hidden entry") : QStringLiteral("no entry"), path[i],
               shown.join(QStringLiteral(" | ")));
    }
    if (i + 1 < path.size()) {
      if (!hit->menu()) return QStringLiteral("\"%1\" opens no menu").arg(path[i]);
      entries = hit->menu()->actions();
      where = QStringLiteral("the menu \"%1\"").arg(path.mid(0, i + 1).join(QStringLiteral(" / ")));
    }
  }
  return {};
}

// The entry at the end of a menu path (visible entries only); null when the
// path leads nowhere.
const QAction* MenuEntry(const QMenuBar* bar, const QStringList& path) {
  QList<QAction*> entries = bar->actions();
  const QAction* hit = nullptr;
  for (const QString& step : path) {
    hit = nullptr;
    for (const QAction* a : entries)
      if (!a->isSeparator() && a->isVisible() && Plain(a->text()) == step) {
        hit = a;
        break;
      }
    if (!hit) return nullptr;
    entries = hit->menu() ? hit->menu()->actions() : QList<QAction*>();
  }
  return hit;
}

// The names of a window's buttons: each caption as shown (a closing colon
// may be left out), and the name a button shows under the mouse (a picture
// button has no other).
std::set<QString> ButtonNames(const QWidget* window) {
  std::set<QString> names;
  for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    if (QString t = Plain(b->text()); !t.isEmpty()) {
      names.insert(t);
      // A check box's caption may close with a colon that the text leaves out.
      if (t.endsWith(u':')) names.insert(t.chopped(1).trimmed());
    }
    if (const QString t = b->toolTip().simplified(); !t.isEmpty()) names.insert(t);
  }
  return names;
}

// Runs open() and reads the buttons of the window `name` that it shows: a
// modal dialog inside its own event loop, a modeless one after open()
// returned; either is closed then. Any other modal window that shows is
// closed, so that nothing waits for a user.
std::optional<std::set<QString>> ButtonsOfOpenedWindow(const QString& name, const std::function<void()>& open) {
  std::optional<std::set<QString>> found;
  QTimer watch;
  watch.setInterval(5);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (modal->objectName() == name && !found) found = ButtonNames(modal);
    modal->close();
  });
  watch.start();
  open();
  watch.stop();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (found || w->objectName() != name || !w->isVisible()) continue;
    found = ButtonNames(w);
    w->close();
  }
  return found;
}

// How the program opens a dialog: a control of a page (0: a menu entry of
// the main window), clicked; a grid is clicked with the right button on its
// heading row.
struct Opener {
  const char* window;
  int page;
  const char* control;
};
constexpr Opener kOpeners[] = {
    {"FormH2", 0, "mnuInfo"},         {"FormH5", 0, "mnuModbus"},      {"FormH7", 4, "cmdInfo"},
    {"FormH3", 6, "flxvalues"},       {"FormH9", 6, "cmdOptions_0"},   {"FormH10", 6, "cmdOptions_1"},
    {"FormH15", 6, "cmdSet_2"},       {"FormH12", 6, "cmdChoice"},     {"FormH6", 10, "cmdSearchWin"},
    {"FormH8", 10, "cmdInfo_1"},      {"FormH11", 10, "cmdDatabase"},
};
constexpr int kPages[] = {1, 2, 3, 4, 5, 6, 8, 9, 10};

QString PageWindow(int page) { return QStringLiteral("FormF%1").arg(page); }

// Acts on the control as a user does; false when there is no such control or
// it takes no action now.
bool UseControl(QObject* owner, const QString& control) {
  QObject* c = owner ? owner->findChild<QObject*>(control) : nullptr;
  if (auto* a = qobject_cast<QAction*>(c)) {
    if (!a->isEnabled()) return false;
    a->trigger();
    return true;
  }
  if (auto* b = qobject_cast<QAbstractButton*>(c)) {
    if (!b->isEnabled()) return false;
    b->click();
    return true;
  }
  if (auto* grid = qobject_cast<QAbstractItemView*>(c)) {
    const QPointF at(5, 3);
    QMouseEvent release(QEvent::MouseButtonRelease, at, grid->viewport()->mapToGlobal(at), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &release);
    return true;
  }
  return false;
}

// The captions of every tab strip of a window, each strip's tabs in order.
std::vector<QStringList> TabCaptions(const QWidget* window) {
  std::vector<QStringList> strips;
  for (const KTabStrip* strip : window->findChildren<KTabStrip*>()) {
    QStringList captions;
    for (int i = 0; i < strip->Bar()->count(); ++i)
      if (strip->Bar()->isTabVisible(i)) captions << Plain(strip->Bar()->tabText(i));
    strips.push_back(captions);
  }
  return strips;
}

// A right click into page 8's diagram on the curve of each shown quantity, a
// third of the way from set k to set k + 1. The dialog names set k and lists
// the clicked curve and only shown curves, each with its value in set k (not
// the value the curve has at the click, nor that of set k + 1).
void HoldCursorList(FormF8* page) {
  auto& s = St();
  // Set k stands at the end of a level of the demo's load, so that the
  // powers of set k + 1 differ from it.
  const int32_t k = 20;
  ASSERT_GT(s.SetViewState.SetCount, k);
  SetRecord a, b;
  ASSERT_TRUE(OpenProjectDbChecked());
  {
    SetReadScope scope;
    ASSERT_TRUE(ReadSet(k));
    a = s.SetViewState.SetBuffer;
    ASSERT_TRUE(ReadSet(k + 1));
    b = s.SetViewState.SetBuffer;
  }
  CloseProjectDbChecked();
  const double mirror = 2 * page->Picture1->ScaleTop() + page->Picture1->ScaleHeight();
  const double x = k + 0.3;
  auto shown = [&](int code) {
    return code >= 0 && code < QuantityCount && HasGraphValue(code) && s.QuantityVisible[code] == 1 &&
           s.QuantityScale[code] != 0 && GraphValue(a, code) && GraphValue(b, code);
  };
  auto valueText = [&](int code, const SetRecord& set) {
    return NumberWithUnit(CursorValueText(code, *GraphValue(set, code)), s.SymbolSet->Unit(code));
  };
  int clicked = 0;
  int differing = 0;
  for (int16_t code : s.ColumnOrder) {
    if (!shown(code)) continue;
    const double va = *GraphValue(a, code), vb = *GraphValue(b, code);
    const double y = mirror - (0.7 * va + 0.3 * vb) / s.QuantityScale[code];
    std::map<QString, QString> listed;  // symbol -> value text
    QString caption;
    WhenShown<FormH17> seen([&](FormH17& d) {
      caption = d.windowTitle();
      for (int r = 0; r < d.flxvalues->Rows(); ++r) listed[d.flxvalues->TextMatrix(r, 1)] = d.flxvalues->TextMatrix(r, 2);
      d.cmdOK->click();
    });
    page->Picture1_MouseUp(Qt::RightButton, QPointF(x, y));
    const std::string what = s.SymbolSet->Symbol(code).toStdString();
    ASSERT_TRUE(seen.seen()) << "a right click on the curve of " << what << " listed nothing";
    ++clicked;
    EXPECT_TRUE(caption.startsWith(CursorCaption(k, QString()))) << what << ": " << caption.toStdString();
    const QString symbol = s.SymbolSet->Symbol(code);
    ASSERT_TRUE(listed.count(symbol)) << "the clicked curve " << what << " is not listed";
    EXPECT_EQ(listed[symbol], valueText(code, a)) << what;
    if (valueText(code, a) != valueText(code, b)) ++differing;
    for (const auto& [listedSymbol, text] : listed) {
      bool known = false;
      for (int16_t other : s.ColumnOrder) {
        if (!shown(other) || s.SymbolSet->Symbol(other) != listedSymbol) continue;
        known = true;
        EXPECT_EQ(text, valueText(other, a)) << listedSymbol.toStdString() << " beside " << what;
      }
      EXPECT_TRUE(known) << listedSymbol.toStdString() << " is listed but not shown";
    }
  }
  EXPECT_GE(clicked, 3) << "page 8 shows too few curves to hold the right click against";
  EXPECT_GE(differing, 1) << "sets " << k << " and " << k + 1 << " do not tell the nearest set apart";
}

// A lamp colour as the manual's markup names it; -1 for a name it does not
// know.
int32_t LampColourNamed(const QString& name) {
  if (name == u"off") return LedOff;
  if (name == u"green") return LedGreen;
  if (name == u"yellow") return LedYellow;
  if (name == u"red") return LedRed;
  return -1;
}

// The demo's machine on the simulated ISKRA instrument; once spoiled, every
// frequency it reads is 2000 Hz, which makes the sample invalid.
class SpoilingIskra : public MachineIskra {
 public:
  using MachineIskra::MachineIskra;
  QByteArray Answer(const QByteArray& request) override {
    const QByteArray reply = MachineIskra::Answer(request);
    if (spoiled && !reply.isEmpty() && request.size() == 5 && uint8_t(request[1]) == iskra::FnValueRequest &&
        uint8_t(request[2]) == iskra::MFrequency)
      return ValueAnswer(iskra::MFrequency, "2000.0 Hz");
    return reply;
  }
  std::atomic<bool> spoiled{false};
};

// Page 4's lamp while a new project measures the simulated instrument: two
// good samples, then an invalid one. Every colour the lamp takes is one the
// manual names; each stored sample lights the stored colour and each invalid
// one the invalid colour, for one tick of the page's clock (the next tick
// puts the idle colour back), and between samples the lamp shows the idle
// colour.
void HoldLamp(const Statement& st, DialogRecorder& dialogs, const MessageBoxRecorder& boxes,
              const QString& projectFile) {
  const int32_t idle = LampColourNamed(st.lamp.at(QStringLiteral("idle")));
  const int32_t stored = LampColourNamed(st.lamp.at(QStringLiteral("stored")));
  const int32_t invalid = LampColourNamed(st.lamp.at(QStringLiteral("invalid")));
  ASSERT_TRUE(idle != -1 && stored != -1 && invalid != -1) << "line " << st.line << ": a colour the test does not know";
  bool isNumber = false;
  const int flash = st.lamp.at(QStringLiteral("flash")).toInt(&isNumber);
  ASSERT_TRUE(isNumber) << "line " << st.line << ": data-flash is no number of milliseconds";

  dialogs.answerFile(projectFile);
  mnuNew_Click();
  ASSERT_TRUE(St().ProjectFlags.ProjectOpen);
  std::vector<SetRecord> samples;
  ASSERT_EQ(DemoLoadCycle(DemoLoadCycleSamples, QStringLiteral(KORVELTA_BINARY_DIR "/MOTORDATABASE/MOTOR_DB.MDB"),
                          &samples),
            QString());
  std::vector<MachinePoint> cycle;
  for (const SetRecord& r : samples) cycle.push_back({r.U_sum, r.f_sum, r.P_sum, r.Q_sum});
  auto owned = std::make_unique<SpoilingIskra>(std::move(cycle));
  SpoilingIskra* instrument = owned.get();
  SimInstrument sim(std::move(owned));
  ASSERT_TRUE(sim.IsValid());
  sim.MapComPort(St().ComPort);

  UnloadAndOpenPage(3);
  ASSERT_NO_FATAL_FAILURE(
      instrument_set_up::ChooseAndDiagnose(qobject_cast<FormF3*>(LoadedPageForm(3)), DevNameIskra_1b, boxes));

  UnloadAndOpenPage(4);
  auto* f4 = qobject_cast<FormF4*>(LoadedPageForm(4));
  ASSERT_TRUE(f4);
  EXPECT_EQ(f4->Timer1->interval(), flash) << "line " << st.line << ": a tick of page 4's clock";
  std::vector<int32_t> lit;  // every colour page 4 gives its lamp, in order
  QObject context;
  QObject::connect(&Pages(), &PageSignals::SetLedColour, &context, [&](int page, int lamp, int32_t colour) {
    if (page == PageOnline && lamp == 0) lit.push_back(colour);
  });
  ASSERT_TRUE(f4->cmdSTART->isEnabled());
  f4->cmdSTART->click();
  const auto read = [&] { return f4->Online->Run().SamplesRead(); };
  ASSERT_TRUE(RunEventsUntil([&] { return read() >= 2; }));
  instrument->spoiled = true;
  ASSERT_TRUE(RunEventsUntil([&] { return std::count(lit.begin(), lit.end(), invalid) >= 1; }));
  // The next tick that reads no sample puts the idle colour back. On a busy
  // machine the tick after a sample may come so late that it reads the next
  // one (and lights its colour) first; the check waits for one that reads none.
  bool between = false;
  for (int k = 0; k < 20 && !between; ++k) {
    const size_t litBefore = lit.size();
    const int64_t readBefore = read();
    ASSERT_TRUE(RunEventsUntil([&] { return lit.size() > litBefore; }));
    if (read() != readBefore) continue;
    between = true;
    EXPECT_EQ(LampColour(f4->shpLED), idle) << "line " << st.line << ": the lamp between samples";
  }
  EXPECT_TRUE(between) << "line " << st.line << ": no tick between two samples";
  const int samplesRead = read();
  f4->cmdSTART->click();
  ASSERT_TRUE(RunEventsUntil([&] { return !f4->Timer1->isActive(); }));
  QObject::disconnect(&Pages(), nullptr, &context, nullptr);

  const int32_t sets = CountSets();
  EXPECT_GE(sets, 2);
  EXPECT_EQ(std::count(lit.begin(), lit.end(), stored), sets) << "line " << st.line << ": one flash per stored sample";
  EXPECT_EQ(std::count(lit.begin(), lit.end(), invalid), samplesRead - sets)
      << "line " << st.line << ": one flash per invalid sample";
  // The first colour out of place, if any (one report, not one per tick).
  for (size_t i = 0; i < lit.size(); ++i) {
    if (lit[i] != idle && lit[i] != stored && lit[i] != invalid) {
      ADD_FAILURE() << "line " << st.line << ": the lamp took the colour " << lit[i];
      break;
    }
    if (lit[i] != idle && (i + 1 == lit.size() || lit[i + 1] != idle)) {
      ADD_FAILURE() << "line " << st.line << ": the flash of colour " << lit[i] << " was not put out by the next tick";
      break;
    }
  }
}

// The recent-files entries of a top menu, in their order, and what is wrong
// with their place: they must stand together, with nothing but separators
// between the last of them and the entry `below`.
struct RecentList {
  QStringList files;
  QString problem;
};

RecentList RecentFilesOf(const QMenuBar* bar, const QString& menu, const QString& below) {
  RecentList list;
  const QAction* top = MenuEntry(bar, {menu});
  if (!top || !top->menu()) {
    list.problem = QStringLiteral("no menu \"%1\"").arg(menu);
    return list;
  }
  QStringList shown;  // the visible entries, recent files marked
  for (const QAction* a : top->menu()->actions()) {
    if (a->isSeparator() || !a->isVisible()) continue;
    const bool recent = a->objectName().startsWith(QStringLiteral("mnuFileMRU_"));
    if (recent) list.files << a->text();
    shown << (recent ? QStringLiteral("<recent>") : Plain(a->text()));
  }
  shown.removeDuplicates();
  const qsizetype at = shown.indexOf(QStringLiteral("<recent>"));
  if (at >= 0 && (at + 1 >= shown.size() || shown[at + 1] != below))
    list.problem = QStringLiteral("the recent files stand above \"%1\", not above \"%2\"")
                       .arg(at + 1 < shown.size() ? shown[at + 1] : QStringLiteral("nothing"), below);
  return list;
}

// The recent-files list of the file menu: a project made with "Neu" (and
// measured into) is not listed, not even after it is closed; it is once it
// is opened; a copy saved under a new name and a converted project are
// listed too, each first, all right above the menu's last entry.
void HoldRecentFiles(const Statement& st, DialogRecorder& dialogs, const MessageBoxRecorder& boxes,
                     const QString& folder) {
  const QMenuBar* bar = Form1::Existing()->menuBar();
  const auto listed = [&](const QString& file) {
    const RecentList list = RecentFilesOf(bar, st.path[0], st.path[1]);
    EXPECT_EQ(list.problem.toStdString(), "") << "line " << st.line;
    return list.files.contains(file);
  };
  const auto first = [&] { return RecentFilesOf(bar, st.path[0], st.path[1]).files.value(0); };

  const QString made = St().ProjectPath;  // the project the lamp measured into
  ASSERT_TRUE(St().ProjectFlags.ProjectOpen);
  ASSERT_GT(CountSets(), 0);
  EXPECT_FALSE(listed(made)) << "line " << st.line << ": a new project measured into is listed";
  mnuClose_Click();
  ASSERT_FALSE(St().ProjectFlags.ProjectOpen);
  EXPECT_FALSE(listed(made)) << "line " << st.line << ": a new project is listed once closed";

  dialogs.answerFile(made);
  Open_File(0, 0);
  ASSERT_TRUE(St().ProjectFlags.ProjectOpen);
  EXPECT_EQ(first(), made) << "line " << st.line << ": an opened project";

  const QString copy = folder + QStringLiteral("/Kopie.MDB");
  dialogs.answerFile(copy);
  mnuSaveAs_Click();
  EXPECT_EQ(first(), copy) << "line " << st.line << ": a project saved under a new name";
  EXPECT_TRUE(listed(made));
  mnuClose_Click();

  const QString old = folder + QStringLiteral("/ALT.QOR");
  const QString converted = folder + QStringLiteral("/ALT.MDB");
  using oldqor::FieldId;
  ASSERT_TRUE(oldqor::OldProjectWriter()
                  .version()
                  .text(FieldId("F1", 1), QStringLiteral("Altprojekt"))
                  .fourKilowattMotor()
                  .body({{400, 5, 50, 2500, 0, 0}, {400, 6, 50, 3000, 0, 1}}, false)
                  .save(old));
  // The conversion the program's main installs.
  SetOldProjectImporter(&ImportOldProject);
  dialogs.answerFile(old);
  dialogs.answerFile(converted);
  mnuConvert_Click();
  SetOldProjectImporter(nullptr);
  ASSERT_TRUE(QFile::exists(converted)) << boxes.lastText().toStdString();
  EXPECT_EQ(first(), converted) << "line " << st.line << ": a converted project";
}

class ManualStatements : public StartWithPagesFixture {
 protected:

  // A motor project with sets and a usable machine, opened as the user opens
  // a project.
  void openMotorProject() {
    const QString file = path(QStringLiteral("Motor.MDB"));
    const QString motorDb = St().MotorDbPath;
    NewProjectData();
    ASSERT_EQ(MakeDemoProject(file, 60, QStringLiteral(KORVELTA_BINARY_DIR "/MOTORDATABASE/MOTOR_DB.MDB")),
              QString());
    St().MotorDbPath = motorDb;
    St().ProjectFlags.ProjectOpen = false;
    dialogs.answerFile(file);
    Open_File(0, 0);
    ASSERT_TRUE(St().ProjectFlags.ProjectOpen);
    ASSERT_EQ(St().iNetConfIndex, 2);
  }

  // Every statement of the manual in that language against the program.
  void holdManual(const char* language, bool english) {
    const Manual manual = ReadManual(QStringLiteral(KORVELTA_TEST_SOURCE_DIR "/docs/manual/manual_%1.html")
                                         .arg(QString::fromLatin1(language)));
    for (const QString& e : manual.errors) ADD_FAILURE() << e.toStdString();
    // The manual names what it describes in its markup; a manual without it
    // would pass unseen.
    ASSERT_GE(manual.count(Statement::Kind::Menu), 30) << "the manual's menu paths are not marked";
    ASSERT_GE(manual.count(Statement::Kind::Button), 60) << "the manual's buttons are not marked";
    ASSERT_NO_FATAL_FAILURE(startProgram(english));

    // The menus, as start-up leaves them.
    const QMenuBar* bar = Form1::Existing()->menuBar();
    for (const Statement& s : manual.statements)
      if (s.kind == Statement::Kind::Menu || s.kind == Statement::Kind::Key)
        if (const QString problem = MenuPathProblem(bar, s.path); !problem.isEmpty())
          ADD_FAILURE() << "line " << s.line << ": \"" << s.path.join(QStringLiteral(" / ")).toStdString() << "\": "
                        << problem.toStdString();
    // The keys it names: the entry's own shortcut (F1 for the manual).
    ASSERT_GE(manual.count(Statement::Kind::Key), 1) << "the manual's key for itself is not marked";
    for (const Statement& s : manual.statements)
      if (s.kind == Statement::Kind::Key)
        if (const QAction* entry = MenuEntry(bar, s.path)) {
          EXPECT_EQ(entry->shortcut().toString(QKeySequence::PortableText).toStdString(), s.key.toStdString())
              << "line " << s.line << ": the key of \"" << s.path.join(QStringLiteral(" / ")).toStdString() << "\"";
        }

    // What F1 shows on a system without a program for PDF files, the manual
    // being where the program looks for it.
    ASSERT_EQ(manual.count(Statement::Kind::NoPdf), 1) << "the manual's statement on F1 without a PDF program";
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("LANGUAGES"))));
    const QString pdf = QStringLiteral("LANGUAGES/Documentation_%1.pdf").arg(QString::fromLatin1(language));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KORVELTA_BINARY_DIR "/") + pdf, path(pdf))) << pdf.toStdString();
    for (const Statement& s : manual.statements) {
      if (s.kind != Statement::Kind::NoPdf) continue;
      const QAction* entry = MenuEntry(bar, s.path);
      ASSERT_TRUE(entry) << "line " << s.line << ": no entry \"" << s.path.join(QStringLiteral(" / ")).toStdString() << "\"";
      DesktopRecorder desktop;
      desktop.opens = false;
      const size_t shownBefore = boxes.shown.size();
      const_cast<QAction*>(entry)->trigger();
      ASSERT_EQ(desktop.opened.size(), 1u) << "line " << s.line << ": the manual was not handed to the desktop";
      ASSERT_EQ(boxes.shown.size(), shownBefore + 1) << "line " << s.line << ": no message";
      const QString message = boxes.lastText().simplified();
      EXPECT_TRUE(message.contains(s.text)) << "line " << s.line << ": the program says \"" << message.toStdString()
                                             << "\", the manual quotes \"" << s.text.toStdString() << "\"";
      EXPECT_TRUE(message.contains(QDir::toNativeSeparators(desktop.opened[0].toLocalFile())))
          << "line " << s.line << ": the message names not the manual's path: " << message.toStdString();
      EXPECT_EQ(desktop.opened[0].toLocalFile(), path(pdf));
    }

    // The pictures: the manual says they show its own language, and each is
    // that language's.
    ASSERT_EQ(manual.count(Statement::Kind::Pictures), 1) << "the manual's statement on its pictures' language";
    const QString own = english ? QStringLiteral("English") : QStringLiteral("deutsch");
    const QString other = english ? QStringLiteral("German") : QStringLiteral("englisch");
    for (const Statement& s : manual.statements)
      if (s.kind == Statement::Kind::Pictures) {
        EXPECT_TRUE(s.text.contains(own, Qt::CaseInsensitive) && !s.text.contains(other, Qt::CaseInsensitive))
            << "line " << s.line << ": \"" << s.text.toStdString() << "\"";
      }
    const QStringList pictures = PicturesShownIn(
        QStringLiteral(KORVELTA_TEST_SOURCE_DIR "/docs/manual/manual_%1.html").arg(QString::fromLatin1(language)));
    EXPECT_GE(pictures.size(), 10);
    for (const QString& picture : pictures)
      EXPECT_EQ(picture.endsWith(QStringLiteral("_eng.png")), english) << picture.toStdString();

    // The windows the manual names buttons of, each opened once.
    std::set<QString> named;
    for (const Statement& s : manual.statements)
      if (s.kind != Statement::Kind::Menu && s.kind != Statement::Kind::Device)
        named.insert(s.windows.begin(), s.windows.end());
    ASSERT_TRUE(std::any_of(manual.statements.begin(), manual.statements.end(), [](const Statement& s) {
      return s.kind == Statement::Kind::Tabs && s.windows == QStringList{QStringLiteral("FormF2")};
    })) << "the manual's list of page 2's tabs is not marked";
    ASSERT_EQ(manual.count(Statement::Kind::CursorList), 1) << "the manual's statement on page 8's right click";
    std::map<QString, std::optional<std::set<QString>>> buttons;
    std::map<QString, std::vector<QStringList>> tabs;
    auto openDialogs = [&](int page) {
      for (const Opener& o : kOpeners) {
        const QString window = QString::fromLatin1(o.window);
        if (o.page != page || !named.count(window)) continue;
        QObject* owner = page == 0 ? static_cast<QObject*>(Form1::Existing()->menuBar())
                                   : static_cast<QObject*>(LoadedPageForm(page));
        buttons[window] = ButtonsOfOpenedWindow(window, [&] {
          EXPECT_TRUE(UseControl(owner, QString::fromLatin1(o.control)))
              << o.control << " of page " << page << " opens nothing";
        });
      }
    };
    // The menus' dialogs first: a simulation dialog locks the menus while it
    // is open.
    openDialogs(0);
    ASSERT_NO_FATAL_FAILURE(openMotorProject());
    for (int page : kPages) {
      const bool dialogHere = std::any_of(std::begin(kOpeners), std::end(kOpeners), [&](const Opener& o) {
        return o.page == page && named.count(QString::fromLatin1(o.window));
      });
      if (!named.count(PageWindow(page)) && !dialogHere) continue;
      UnloadAndOpenPage(page);
      PageForm* form = LoadedPageForm(page);
      ASSERT_TRUE(form && form->isVisible()) << "page " << page << " did not open";
      buttons[PageWindow(page)] = ButtonNames(form);
      tabs[PageWindow(page)] = TabCaptions(form);
      for (const Statement& s : manual.statements)
        if (s.kind == Statement::Kind::CursorList && s.windows[0] == PageWindow(page)) {
          auto* graph = qobject_cast<FormF8*>(form);
          ASSERT_TRUE(graph) << "line " << s.line << ": a right click into the diagram of " << PageWindow(page).toStdString();
          SCOPED_TRACE(QStringLiteral("line %1").arg(s.line).toStdString());
          ASSERT_NO_FATAL_FAILURE(HoldCursorList(graph));
        }
      openDialogs(page);
    }

    for (const Statement& s : manual.statements) {
      if (s.kind != Statement::Kind::Tabs) continue;
      const auto it = tabs.find(s.windows[0]);
      if (it == tabs.end()) {
        ADD_FAILURE() << "line " << s.line << ": the test does not open " << s.windows[0].toStdString();
        continue;
      }
      QStringList shown;
      for (const QStringList& strip : it->second) shown << strip.join(QStringLiteral(", "));
      EXPECT_TRUE(std::find(it->second.begin(), it->second.end(), s.path) != it->second.end())
          << "line " << s.line << ": " << s.windows[0].toStdString() << " has no tabs \""
          << s.path.join(QStringLiteral(", ")).toStdString() << "\" in this order; it has: "
          << shown.join(QStringLiteral(" | ")).toStdString();
    }

    for (const Statement& s : manual.statements) {
      if (s.kind != Statement::Kind::Button) continue;
      for (const QString& window : s.windows) {
        const auto it = buttons.find(window);
        if (it == buttons.end()) {
          ADD_FAILURE() << "line " << s.line << ": the test does not know how the program opens " << window.toStdString();
        } else if (!it->second) {
          ADD_FAILURE() << "line " << s.line << ": " << window.toStdString() << " did not open";
        } else if (!it->second->count(s.path[0])) {
          QStringList has(it->second->begin(), it->second->end());
          ADD_FAILURE() << "line " << s.line << ": " << window.toStdString() << " has no button \""
                        << s.path[0].toStdString() << "\"; it has: " << has.join(QStringLiteral(" | ")).toStdString();
        }
      }
    }

    // The instruments: each entry of the program's table once, with its
    // smallest interval and the configurations whose list offers it.
    int count = 0;
    const DeviceTableEntry* table = DeviceTable(&count);
    std::set<QString> listed;
    for (const Statement& s : manual.statements) {
      if (s.kind != Statement::Kind::Device) continue;
      const QString name = s.path[0];
      const DeviceTableEntry* e = std::find_if(table, table + count, [&](const DeviceTableEntry& d) {
        return QString::fromUtf16(d.name).trimmed() == name;
      });
      if (e == table + count) {
        ADD_FAILURE() << "line " << s.line << ": no instrument \"" << name.toStdString() << "\"";
        continue;
      }
      EXPECT_TRUE(listed.insert(name).second) << "line " << s.line << ": " << name.toStdString() << " twice";
      EXPECT_EQ(s.interval, QStringLiteral("%1 s").arg(e->minInterval)) << "line " << s.line << ": " << name.toStdString();
      QStringList confs;
      for (int conf = 0; conf <= 6; ++conf)
        if (DevicesForConfiguration(conf).contains(QString::fromUtf16(e->name))) confs << QString::number(conf);
      EXPECT_EQ(s.confs, confs.join(QStringLiteral(", "))) << "line " << s.line << ": " << name.toStdString();
    }
    for (int i = 0; i < count; ++i)
      EXPECT_TRUE(listed.count(QString::fromUtf16(table[i].name).trimmed()))
          << "the manual's instrument table lacks " << QString::fromUtf16(table[i].name).toStdString();

    // Page 4's lamp, measuring into a new project.
    ASSERT_EQ(manual.count(Statement::Kind::Lamp), 1) << "the manual's statement on page 4's lamp";
    boxes.setDefault(MsgResult::No);
    for (const Statement& s : manual.statements)
      if (s.kind == Statement::Kind::Lamp) {
        SCOPED_TRACE(QStringLiteral("line %1").arg(s.line).toStdString());
        ASSERT_NO_FATAL_FAILURE(HoldLamp(s, dialogs, boxes, path(QStringLiteral("Lamp.MDB"))));
      }

    // The recent files, beginning with the project the lamp measured into.
    ASSERT_EQ(manual.count(Statement::Kind::Recent), 1) << "the manual's statement on the recent files";
    for (const Statement& s : manual.statements)
      if (s.kind == Statement::Kind::Recent) {
        SCOPED_TRACE(QStringLiteral("line %1").arg(s.line).toStdString());
        ASSERT_NO_FATAL_FAILURE(HoldRecentFiles(s, dialogs, boxes, tmp.path()));
      }
  }

  DialogRecorder dialogs;
};

TEST_F(ManualStatements, GermanManualAgreesWithTheProgramInGerman) { holdManual("deu", false); }

TEST_F(ManualStatements, EnglishManualAgreesWithTheProgramInEnglish) { holdManual("eng", true); }

// The reading of the markup itself: a statement in the wrong place is
// reported, not dropped.
TEST_F(ManualStatements, MarkupOutOfPlaceIsReported) {
  const QString file = path(QStringLiteral("m.html"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<h2>1. General</h2>\n<p><b class=\"button\">OK</b> <span class=\"entry\">New</span>"
          " <span class=\"tabs\"><i>A</i></span></p>\n"
          "<h3 id=\"FormH5\">Dialog</h3>\n<p><b class=\"button\">Check &amp;\nrun</b>"
          " <i class=\"menu\">File / Open</i> <i class=\"interval\">2 s</i></p>\n"
          "<table><tr><td class=\"menu\">?</td><td><span class=\"entry\">Info</span></td></tr>\n"
          "<tr><td class=\"device\">X 1Ø2W</td><td class=\"interval\">2 s</td><td class=\"confs\">0</td></tr></table>\n"
          "<p><span class=\"tabs\"><i>One</i>, <i>Two &amp;\nthree</i></span></p>\n");
  f.close();
  const Manual m = ReadManual(file);
  ASSERT_EQ(m.errors.size(), 4) << m.errors.join(u'\n').toStdString();
  EXPECT_TRUE(m.errors[0].startsWith(QStringLiteral("line 2: the button \"OK\"")));
  EXPECT_TRUE(m.errors[1].startsWith(QStringLiteral("line 2: the entry \"New\"")));
  EXPECT_TRUE(m.errors[2].startsWith(QStringLiteral("line 2: \"tabs\" stands in no window's section")));
  EXPECT_TRUE(m.errors[3].startsWith(QStringLiteral("line 5: \"2 s\" stands in no row")));
  ASSERT_EQ(m.statements.size(), 6u);
  EXPECT_EQ(m.statements[0].path, QStringList{QStringLiteral("Check & run")});
  EXPECT_EQ(m.statements[0].windows, QStringList{QStringLiteral("FormH5")});
  EXPECT_EQ(m.statements[1].path, (QStringList{QStringLiteral("File"), QStringLiteral("Open")}));
  EXPECT_EQ(m.statements[3].path, (QStringList{QStringLiteral("?"), QStringLiteral("Info")}));
  EXPECT_EQ(m.statements[4].path, QStringList{QStringLiteral("X 1Ø2W")});
  EXPECT_EQ(m.statements[4].interval, QStringLiteral("2 s"));
  EXPECT_EQ(m.statements[4].confs, QStringLiteral("0"));
  EXPECT_EQ(m.statements[5].path, (QStringList{QStringLiteral("One"), QStringLiteral("Two & three")}));
  EXPECT_EQ(m.statements[5].windows, QStringList{QStringLiteral("FormH5")});
}

}  // namespace

}  // namespace manual_statements_test_file
