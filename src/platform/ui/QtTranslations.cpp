/*
 * Loads the qtbase catalogue for one language and installs it; the destructor removes it only if
 * both steps succeeded.
 */
#include "platform/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

QtTranslations::QtTranslations(const QString& language) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  loaded_ = translator_.load(QStringLiteral("qtbase_") + language, folder) &&
            QCoreApplication::installTranslator(&translator_);
}

QtTranslations::~QtTranslations() {
  if (loaded_) QCoreApplication::removeTranslator(&translator_);
}
