/*
 * Builds the about box from the text table and the program state and runs it modally on the main
 * window. ShowModal() creates the box, publishes it through current() and deletes it after exec()
 * returns; Unload() only rejects it, so that the same path cleans up. The constructor locks the
 * main menus as its last step, and unloadSteps() restores them once, whether the box is closed or
 * destroyed first.
 */
#include "app/ui/FormH2.h"

#include <QEvent>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>

#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "core/ProgramState.h"
#include "core/ui/DialogPlacementUi.h"
#include "app/ui/MenuState.h"
#include "platform/Desktop.h"
#include "platform/Colours.h"
#include "platform/Twips.h"

namespace {
// Held as a QPointer, so a box destroyed by other means reads as nullptr here.
QPointer<FormH2>& current() {
  static QPointer<FormH2> f;
  return f;
}
// The credited names: the program's own, and the libraries it is built on
// (the notices and headings are texts of the text table).
const char* const kNames[2] = {"KORVELTA", "Qt, SQLite"};

// A notice followed by the libraries the program ships with, their licences
// and the version of Qt it runs on.
QString NoticeWithLibraries(const QString& notice, QString libraries) {
  // The library text is taken by value because replace() changes it in place. Each # in it becomes
  // the version of the Qt library loaded at run time, not the one compiled against.
  return notice + u'\n' + libraries.replace(u'#', QString::fromLatin1(qVersion()));
}
}  // namespace

FormH2::FormH2(QWidget* parent, const QString& contactAddress) : QDialog(parent) {
  TranslateFormH2();
  setObjectName(QStringLiteral("FormH2"));
  setWindowTitle(LT(u"AboutTexts", 1));
  // Without tracking, Qt reports mouse moves only while a button is held. The labels get it too,
  // as they cover much of the box.
  setMouseTracking(true);
  const auto& s = St();
  auto* g = new QGridLayout(this);
  auto mk = [this](const QString& name, const QString& text = QString()) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    l->setMouseTracking(true);
    return l;
  };
  imgLogo = mk(QStringLiteral("imgLogo"));
  if (!s.ProgramInfo.LogoPicture.isNull()) imgLogo->setPixmap(QPixmap::fromImage(s.ProgramInfo.LogoPicture));
  imgProg = mk(QStringLiteral("imgProg"));
  lblTitle = mk(QStringLiteral("lblTitle"), s.ProgramInfo.AppTitle + s.ProgramInfo.VersionText);
  QFont tf = lblTitle->font();
  tf.setBold(true);
  tf.setPointSizeF(tf.pointSizeF() * 1.5);
  lblTitle->setFont(tf);
  Label1 = mk(QStringLiteral("Label1"), LT(u"AboutTexts", 2));
  Label2 = mk(QStringLiteral("Label2"), NoticeWithLibraries(LT(u"AboutTexts", 3), LT(u"AboutTexts", 7)));
  // The English notice stands beside the German one; a language whose
  // notice reads the same shows it once.
  Label3 = mk(QStringLiteral("Label3"),
              NoticeWithLibraries(LT(u"AboutTexts", u"NoticeEn"), LT(u"AboutTexts", u"LibrariesEn")));
  // The comparison covers the notice together with its library text, so a difference in either one
  // keeps both labels visible.
  if (Label3->text() == Label2->text()) Label3->hide();
  g->addWidget(imgLogo, 0, 0, 2, 1);
  g->addWidget(lblTitle, 0, 1, 1, 2);
  g->addWidget(imgProg, 1, 1);
  g->addWidget(Label1, 2, 0, 1, 3);
  g->addWidget(Label2, 3, 0, 1, 3);
  g->addWidget(Label3, 4, 0, 1, 3);
  for (int i = 0; i < 2; ++i) {
    // Heading i takes text 4 + i: the first is text 4, the second text 5, each in the column of
    // its name one row below.
    lblHeading[static_cast<size_t>(i)] = mk(QStringLiteral("lblHeading_%1").arg(i), LT(u"AboutTexts", 4 + i));
    lblName[static_cast<size_t>(i)] = mk(QStringLiteral("lblName_%1").arg(i), QString::fromUtf8(kNames[i]));
    g->addWidget(lblHeading[static_cast<size_t>(i)], 5, i);
    g->addWidget(lblName[static_cast<size_t>(i)], 6, i);
  }
  lblTelFax = mk(QStringLiteral("lblTelFax"), LT(u"AboutTexts", 6));
  lblEmail[0] = mk(QStringLiteral("lblEmail_0"), contactAddress);
  lblEmail[0]->setCursor(Qt::PointingHandCursor);
  lblEmail[0]->installEventFilter(this);
  g->addWidget(lblTelFax, 7, 0);
  g->addWidget(lblEmail[0], 7, 1);
  // Without an address the box has no e-mail line.
  lblTelFax->setVisible(!contactAddress.isEmpty());
  lblEmail[0]->setVisible(!contactAddress.isEmpty());
  OKbutton = new QPushButton(LT(u"CommonWords", 1), this);
  OKbutton->setObjectName(QStringLiteral("OKbutton"));
  g->addWidget(OKbutton, 8, 2);
  connect(OKbutton, &QPushButton::clicked, this, &QDialog::accept);
  // finished() follows accept() as well as reject(), so OK, Escape and Unload() release the menus
  // alike.
  connect(this, &QDialog::finished, this, [this] { unloadSteps(); });
  setAddressColour(kAddressColour);

  // Position where the last page or dialog closed; fixed size.
  PlaceRememberedDialog(this, QSize(TwipsToPixelsX(11310), TwipsToPixelsY(7300)));
  // The argument means restore: false locks the top-level menus, true in unloadSteps() gives them
  // back.
  LockMainMenus(false);
}

// Covers a box destroyed without having been closed. The pointer is cleared only if it still names
// this box, so that another box's entry survives.
FormH2::~FormH2() {
  unloadSteps();
  if (current() == this) current() = nullptr;
}

// Runs from finished() and again from the destructor; the flag keeps the second call from
// restoring menus that something else may have locked since. The menus are restored first, so that
// the two project menus end up disabled when no project is open.
void FormH2::unloadSteps() {
  if (unloaded_) return;
  unloaded_ = true;
  LockMainMenus(true);
  if (!St().ProjectFlags.ProjectOpen) {
    SetMenuItemEnabled(QStringLiteral("mnuProjectData"), false);
    SetMenuItemEnabled(QStringLiteral("mnuDevice"), false);
  }
}

// Needs lblEmail[0], so the constructor calls it only after creating the label. The number is kept
// beside the palette because AddressColour() reports it.
void FormH2::setAddressColour(int32_t colour) {
  addressColour_ = colour;
  QPalette p = lblEmail[0]->palette();
  p.setColor(QPalette::WindowText, ColourFromNumber(colour));
  lblEmail[0]->setPalette(p);
}

bool FormH2::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblEmail[0]) {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) setAddressColour(kAddressHover);
    else if (event->type() == QEvent::MouseButtonRelease)
      RunBrowser(QStringLiteral("mailto:") + lblEmail[0]->text());
  }
  return QDialog::eventFilter(watched, event);
}

void FormH2::mouseMoveEvent(QMouseEvent* e) {
  setAddressColour(kAddressColour);
  QDialog::mouseMoveEvent(e);
}

void FormH2::ShowModal() {
  auto* box = new FormH2(MainWindowWidget());
  current() = box;
  box->exec();
  delete box;
}

FormH2* FormH2::Current() { return current(); }

void FormH2::Unload() {
  // Rejecting ends exec() in ShowModal(), which then deletes the box; deleting it here would leave
  // ShowModal() with a dangling pointer.
  if (FormH2* f = current()) f->reject();
}

void RunBrowser(const QString& target) { RunMailto(target); }
