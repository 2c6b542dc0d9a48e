#pragma once
// What a window shows, read by the object names of its controls: the text of
// a label or button, the title of a group box, a tool tip, the caption of a
// tab; and a language file built from whole sections for the caption tests.
#include <QAbstractButton>
#include <QByteArray>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QTabBar>
#include <QWidget>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

#include <memory>

#include "app/ui/PageHostUi.h"
#include "core/ui/PageForm.h"
#include "platform/ui/TabStrip.h"
#include "support/LanguageRig.h"
#include "support/MainWindowRig.h"
#include "support/TestEnv.h"

namespace captions {

// The caption of the control of that name below root (root itself: its
// window title); a note naming the control when it is missing.
inline QString Text(const QWidget* root, const QString& name) {
  if (root->objectName() == name) return root->windowTitle();
  const QWidget* w = root->findChild<QWidget*>(name);
  if (!w) return QStringLiteral("<no control %1>").arg(name);
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
  return QStringLiteral("<%1 has no caption>").arg(name);
}

inline QString Tip(const QWidget* root, const QString& name) {
  const QWidget* w = root->findChild<QWidget*>(name);
  return w ? w->toolTip() : QStringLiteral("<no control %1>").arg(name);
}

inline QString Tab(const KTabStrip* strip, const QString& key) {
  const int i = strip ? strip->IndexOfKey(key) : -1;
  return i < 0 ? QStringLiteral("<no tab %1>").arg(key) : strip->Bar()->tabText(i);
}

// One expected caption: "name" for a caption, "tip:name" for a tool tip,
// "tab:strip:key" for the caption of a tab.
struct Expect {
  const char* control;
  QString text;
};

inline QString Read(const QWidget* root, const QString& what) {
  if (what.startsWith(u"tip:")) return Tip(root, what.mid(4));
  if (what.startsWith(u"tab:")) {
    const QStringList parts = what.split(u':');
    return Tab(root->findChild<KTabStrip*>(parts.value(1)), parts.value(2));
  }
  return Text(root, what);
}

inline void ExpectCaptions(const QWidget* root, std::initializer_list<Expect> expected) {
  for (const Expect& e : expected) {
    const QString what = QString::fromLatin1(e.control);
    EXPECT_EQ(Read(root, what), e.text) << root->objectName().toStdString() << " " << e.control;
  }
}

// A language file "lang=Test" with the given sections, each with its entries
// 1..N in order (N = the number of texts given).
inline QByteArray LanguageFile(std::initializer_list<std::pair<const char*, QStringList>> sections) {
  QByteArray out("lang=Test\r\n");
  for (const auto& [name, texts] : sections) {
    out += "[" + QByteArray(name) + "]\r\nsize=" + QByteArray::number(texts.size()) + "\r\n";
    for (int k = 0; k < texts.size(); ++k)
      out += QString::asprintf("%3d ", k + 1).toLatin1() + texts[k].toLatin1() + "\r\n";
  }
  return out;
}

// Entries 1..n of a section, each text naming its entry: "F6-1", "F6-2", ...
inline QStringList Marked(const char* prefix, int n) {
  QStringList out;
  for (int k = 1; k <= n; ++k) out << QString::fromLatin1(prefix) + QString::number(k);
  return out;
}

// The first n texts of a list: a section cut short.
inline QStringList First(const QStringList& texts, int n) { return texts.mid(0, n); }

// The main window started; pages built as loading builds them (caption
// translation first) under a language file of the test's own.
class PageFixture : public MainWindowFixture<KorvTest> {
 protected:
  std::unique_ptr<PageForm> load(int page, int conf) {
    St().iNetConfIndex = int16_t(conf);
    return std::unique_ptr<PageForm>(CreatePageForm(page));
  }
  void useFile(const QByteArray& bytes) { langrig::UseLanguageFile(tmp.path(), QStringLiteral("Test.lng"), bytes); }
};

}  // namespace captions
