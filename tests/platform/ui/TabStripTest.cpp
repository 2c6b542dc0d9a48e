// The tab strip asks for the room its tabs' frames need: a window cannot
// squeeze the frame of any tab below its least size, a frame that grows
// later raises the strip's least size, and a removed tab's frame no longer
// counts.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/ui/TabStrip.h"

// This file's names, kept apart from those of the other test files.
namespace tab_strip_test_file {

namespace {

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A frame of `lines` labels one below the other.
QWidget* Frame(KTabStrip& strip, int lines) {
  auto* f = new QWidget(strip.ClientArea());
  auto* box = new QVBoxLayout(f);
  for (int k = 0; k < lines; ++k) box->addWidget(new QLabel(QStringLiteral("Zeile %1").arg(k), f));
  return f;
}

TEST(TabStripTest, NoFrameIsSqueezedBelowItsLeastSize) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* strip = new KTabStrip(&window);
  layout->addWidget(strip);
  strip->AddTab(QStringLiteral("A"), QStringLiteral("Kurz"));
  strip->AddTab(QStringLiteral("B"), QStringLiteral("Lang"));
  QWidget* shortFrame = Frame(*strip, 2);
  QWidget* longFrame = Frame(*strip, 12);
  strip->SetFrame(QStringLiteral("A"), shortFrame);
  strip->SetFrame(QStringLiteral("B"), longFrame);
  window.resize(300, 60);
  window.show();
  Settle();

  // Whichever tab is shown, the strip is as tall as the taller frame needs.
  for (const char* key : {"A", "B"}) {
    strip->SelectTab(QString::fromLatin1(key));
    window.resize(300, 60);
    Settle();
    EXPECT_GE(longFrame->height(), longFrame->minimumSizeHint().height()) << key;
    EXPECT_GE(strip->height(), strip->Bar()->height() + longFrame->minimumSizeHint().height()) << key;
  }

  // The short frame grows beyond the long one: the strip follows.
  auto* box = static_cast<QVBoxLayout*>(shortFrame->layout());
  for (int k = 0; k < 20; ++k) box->addWidget(new QLabel(QStringLiteral("Neu %1").arg(k), shortFrame));
  Settle();
  window.resize(300, 60);
  Settle();
  EXPECT_GE(shortFrame->height(), shortFrame->minimumSizeHint().height());

  // Without its tab the grown frame asks for nothing.
  const int withBoth = strip->minimumSizeHint().height();
  strip->RemoveTab(QStringLiteral("A"));
  EXPECT_LT(strip->minimumSizeHint().height(), withBoth);
  EXPECT_EQ(strip->minimumSizeHint().height(), strip->Bar()->minimumSizeHint().height() +
                                                   longFrame->minimumSizeHint().height());
}

}  // namespace

}  // namespace tab_strip_test_file
