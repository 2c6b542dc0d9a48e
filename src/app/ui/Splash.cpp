/*
 * Shows the start-up window and keeps at most one instance of it, reached through a static
 * pointer. ShowSplash creates and fills the window when there is none, and otherwise brings the
 * existing one to the front. The timer, a click or a key closes it; closing deletes the object,
 * and its destructor clears the pointer so that a later call can create a new one.
 */
#include "app/ui/Splash.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/Start.h"

namespace {
frmSplash*& theSplash() {
  static frmSplash* s = nullptr;
  return s;
}
}  // namespace

frmSplash* frmSplash::Existing() { return theSplash(); }

frmSplash& frmSplash::ShowSplash() {
  if (!theSplash()) {
    theSplash() = new frmSplash();
    // Form_Load runs once per instance and starts the timer. Calling ShowSplash again while the
    // window exists raises it but does not lengthen its 2 s.
    theSplash()->Form_Load();
  }
  frmSplash& s = *theSplash();
  s.show();
  s.raise();
  s.activateWindow();
  return s;
}

// Deleting a null pointer does nothing, so this may be called after the window has closed itself.
void frmSplash::Unload() { delete theSplash(); }

frmSplash::frmSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmSplash"));
  // Each way of closing ends in close(), and this attribute makes Qt delete the window then.
  // Pointers to it must not be kept; Existing() gives the current one.
  setAttribute(Qt::WA_DeleteOnClose);
  // Lets the window take the keyboard focus, which it needs to receive key presses.
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);

  imgLogo = new QLabel(this);
  imgLogo->setObjectName(QStringLiteral("imgLogo"));
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont big = Label1->font();
  big.setPointSize(big.pointSize() * 2);
  big.setBold(true);
  Label1->setFont(big);
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label3 = new QLabel(this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setWordWrap(true);
  // The English notice of the about box, with the contact address when the
  // program was built with one.
  QString notice = LT(u"AboutTexts", u"NoticeEn") + u' ' +
                   LT(u"AboutTexts", u"LibrariesEn").replace(u'#', QString::fromLatin1(qVersion()));
  if (!ContactEmailAddress().isEmpty()) notice += u' ' + ContactEmailAddress();
  Label3->setText(notice);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image2 = new QLabel(this);
  Image2->setObjectName(QStringLiteral("Image2"));
  // Mouse clicks on the labels reach the window's background handler.
  for (QLabel* l : {imgLogo, Label1, Label2, Label3, Image1, Image2})
    l->setAttribute(Qt::WA_TransparentForMouseEvents);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(24, 24, 24, 24);
  grid->addWidget(Image1, 0, 0);
  grid->addWidget(imgLogo, 0, 1, Qt::AlignCenter);
  grid->addWidget(Image2, 0, 2);
  grid->addWidget(Label1, 1, 0, 1, 3, Qt::AlignCenter);
  grid->addWidget(Label2, 2, 0, 1, 3, Qt::AlignCenter);
  grid->addWidget(Label3, 3, 0, 1, 3);
  // With margins of 24 on both sides, 432 of the 480 pixels remain for the grid, and the notice
  // wraps within them.
  setFixedWidth(480);

  // As a child of the window the timer is destroyed with it, so it cannot fire after an early
  // close.
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setSingleShot(true);
  Timer1->setInterval(2000);
  connect(Timer1, &QTimer::timeout, this, &QWidget::close);
}

frmSplash::~frmSplash() {
  if (theSplash() == this) theSplash() = nullptr;
}

void frmSplash::Form_Load() {
  const QImage& logo = St().ProgramInfo.LogoPicture;
  // Without a logo picture the label stays empty.
  if (!logo.isNull()) imgLogo->setPixmap(QPixmap::fromImage(logo));
  show();
  Label1->setText(QStringLiteral("KORVELTA"));
  Label2->setText(QStringLiteral("KORVELTA") + u' ' + St().ProgramInfo.VersionText);
  Timer1->start();
}

void frmSplash::mousePressEvent(QMouseEvent* event) {
  event->accept();
  close();
}

void frmSplash::keyPressEvent(QKeyEvent* event) {
  event->accept();
  close();
}
