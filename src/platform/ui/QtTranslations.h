#pragma once
// Qt's own texts (file dialogs, standard buttons) in the program's language,
// from the translations the system ships. Installed while the object lives.
#include <QString>
#include <QTranslator>

class QtTranslations {
 public:
  // language: a two-letter code such as "de".
  explicit QtTranslations(const QString& language);
  ~QtTranslations();
  QtTranslations(const QtTranslations&) = delete;
  QtTranslations& operator=(const QtTranslations&) = delete;

  bool Loaded() const { return loaded_; }

 private:
  QTranslator translator_;
  bool loaded_ = false;
};
