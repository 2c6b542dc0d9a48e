// The program's icon on its windows. After the start-up the main window and
// the about box show the program's icon: the icon theme's of the program's
// name where the theme holds one, else the program's own pictures. Under a
// virtual X server (ctest entry program_icon_under_xvfb) the windows also
// carry it for the desktop (_NET_WM_ICON, read back with xprop), as the
// window managers that show it read it.
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include "Version.h"
#include "app/ui/Form1.h"
#include "app/ui/FormH2.h"
#include "app/ui/ProjectCommands.h"
#include "platform/ProgramIcon.h"
#include "support/StartRig.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace program_icon_test_file {

namespace {

const QList<QSize> kOwnSizes = {{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};

bool UnderX() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

// The pictures of _NET_WM_ICON on the X window of w, as xprop reads them
// from the X server: their sizes, in the order they come; empty when the
// window has none. `drawn` tells whether every picture has a pixel that is
// not wholly transparent.
struct NetWmIcon {
  QList<QSize> sizes;
  bool drawn = true;
};
NetWmIcon NetWmIconOf(QWidget* w) {
  QGuiApplication::sync();  // what the program asked of the X server is done
  QProcess xprop;
  // Read whole (xprop cuts long properties short), as numbers.
  xprop.start(QStringLiteral("xprop"),
              {QStringLiteral("-notype"), QStringLiteral("-len"), QStringLiteral("16000000"), QStringLiteral("-id"),
               QString::number(w->winId()), QStringLiteral("-f"), QStringLiteral("_NET_WM_ICON"), QStringLiteral("32c"),
               QStringLiteral("_NET_WM_ICON")});
  NetWmIcon icon;
  if (!xprop.waitForFinished(60000) || xprop.exitCode() != 0) {
    ADD_FAILURE() << "xprop failed: " << xprop.readAllStandardError().toStdString();
    return icon;
  }
  // "_NET_WM_ICON = w, h, w * h pixels, w, h, ..." or "_NET_WM_ICON:  not found."
  const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
  const qsizetype equals = out.indexOf(u'=');
  if (equals < 0) return icon;
  const QStringList values = out.mid(equals + 1).split(u',');
  for (qsizetype i = 0; i + 1 < values.size();) {
    const int width = values[i].trimmed().toInt();
    const int height = values[i + 1].trimmed().toInt();
    const qsizetype pixels = qsizetype(width) * height;
    if (width <= 0 || height <= 0 || i + 2 + pixels > values.size()) {
      ADD_FAILURE() << "no picture at value " << i << " of _NET_WM_ICON";
      break;
    }
    bool seen = false;
    for (qsizetype p = i + 2; p < i + 2 + pixels && !seen; ++p) seen = (values[p].trimmed().toUInt() >> 24) != 0;
    icon.drawn = icon.drawn && seen;
    icon.sizes.push_back(QSize(width, height));
    i += 2 + pixels;
  }
  return icon;
}

class ProgramIconTest : public StartFixture {
 protected:
  // The icon w shows is the program's: the same pictures.
  static void ExpectProgramIcon(QWidget* w, const char* what) {
    SCOPED_TRACE(what);
    const QIcon program = QApplication::windowIcon();
    const QIcon shown = w->windowIcon();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.availableSizes(), program.availableSizes());
    EXPECT_EQ(shown.pixmap(QSize(32, 32)).toImage(), program.pixmap(QSize(32, 32)).toImage());
    if (!UnderX()) return;
    const NetWmIcon carried = NetWmIconOf(w);
    EXPECT_FALSE(carried.sizes.isEmpty()) << "the window carries no _NET_WM_ICON";
    EXPECT_EQ(carried.sizes, program.availableSizes());
    EXPECT_TRUE(carried.drawn) << "a picture of _NET_WM_ICON is wholly transparent";
  }
};

}  // namespace

// Without an icon of the program's name in the icon theme, the icon is the
// program's own, in each size of the pictures the package installs, and
// drawn in each.
TEST_F(ProgramIconTest, IconIsTheProgramsOwnWithoutAThemeIcon) {
  const QStringList paths = QIcon::themeSearchPaths();
  QIcon::setThemeSearchPaths({tmp.filePath(QStringLiteral("no-icons"))});
  const QIcon icon = ProgramIcon(QStringLiteral(KORVELTA_APP_ID));
  QIcon::setThemeSearchPaths(paths);
  EXPECT_EQ(icon.availableSizes(), kOwnSizes);
  for (const QSize& size : kOwnSizes) {
    const QImage picture = icon.pixmap(size).toImage();
    EXPECT_EQ(picture.size(), size);
    EXPECT_GT(picture.pixelColor(size.width() / 2, size.height() / 2).alpha(), 0) << size.width();
  }
}

// An icon of the program's name in the icon theme goes before the program's
// own: the desktop's theme (set here as a desktop sets it; the offscreen
// platform has none) with one picture of 40 pixels, laid out as the package
// lays its icons out.
TEST_F(ProgramIconTest, ThemeIconOfTheProgramsNameGoesFirst) {
  const QString root = tmp.filePath(QStringLiteral("icons"));
  const QString theme = root + QStringLiteral("/hicolor");
  ASSERT_TRUE(QDir().mkpath(theme + QStringLiteral("/40x40/apps")));
  QFile index(theme + QStringLiteral("/index.theme"));
  ASSERT_TRUE(index.open(QIODevice::WriteOnly));
  index.write("[Icon Theme]\nName=Hicolor\nDirectories=40x40/apps\n\n[40x40/apps]\nSize=40\nType=Fixed\n");
  index.close();
  QImage picture(40, 40, QImage::Format_ARGB32);
  picture.fill(Qt::darkGreen);
  ASSERT_TRUE(picture.save(theme + QStringLiteral("/40x40/apps/" KORVELTA_APP_ID ".png")));
  const QStringList paths = QIcon::themeSearchPaths();
  const QString name = QIcon::themeName();
  QIcon::setThemeSearchPaths({root});
  QIcon::setThemeName(QStringLiteral("hicolor"));
  // A theme's icon is read from the theme in use when it is drawn.
  const QImage drawn = ProgramIcon(QStringLiteral(KORVELTA_APP_ID)).pixmap(QSize(40, 40)).toImage();
  const QList<QSize> otherSizes = ProgramIcon(QStringLiteral("de.korvelta.Other")).availableSizes();
  QIcon::setThemeName(name);
  QIcon::setThemeSearchPaths(paths);
  ASSERT_FALSE(drawn.isNull());
  EXPECT_EQ(drawn.pixelColor(20, 20), QColor(Qt::darkGreen));
  EXPECT_EQ(otherSizes, kOwnSizes) << "another name found the program's theme icon";
}

// After the start-up the main window shows the program's icon, and so does a
// dialog it opens (the about box).
TEST_F(ProgramIconTest, MainWindowAndItsDialogsShowTheProgramsIcon) {
  ASSERT_NO_FATAL_FAILURE(startProgram(false));
  ASSERT_FALSE(QApplication::windowIcon().isNull());
  Form1& main = Form1::Instance();
  ASSERT_TRUE(main.isVisible());
  ExpectProgramIcon(&main, "the main window");
  bool seen = false;
  QTimer::singleShot(0, [&] {
    FormH2* box = FormH2::Current();
    ASSERT_NE(box, nullptr);
    seen = true;
    ExpectProgramIcon(box, "the about box");
    box->OKbutton->click();
  });
  mnuInfo_Click();
  EXPECT_TRUE(seen);
}

}  // namespace program_icon_test_file
