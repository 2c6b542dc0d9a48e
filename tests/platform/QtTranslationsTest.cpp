// Qt's own dialog texts follow the program's language while the
// translations are installed, and fall back to English afterwards.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "platform/ui/QtTranslations.h"

// This file's names, kept apart from those of the other test files.
namespace qt_translations_test_file {

TEST(QtTranslationsTest, FileDialogAndButtonsSpeakGermanWhileInstalled) {
  const auto lookIn = [] { return QCoreApplication::translate("QFileDialog", "Look in:"); };
  const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
  {
    QtTranslations de(QStringLiteral("de"));
    ASSERT_TRUE(de.Loaded()) << "Qt's German translations are not installed";
    EXPECT_EQ(lookIn(), QStringLiteral("Suchen in:"));
    EXPECT_EQ(cancel(), QStringLiteral("Abbrechen"));
  }
  EXPECT_EQ(lookIn(), QStringLiteral("Look in:"));
  // A language Qt has no translations for leaves the English texts.
  QtTranslations none(QStringLiteral("xx"));
  EXPECT_FALSE(none.Loaded());
  EXPECT_EQ(lookIn(), QStringLiteral("Look in:"));
}

}  // namespace qt_translations_test_file
