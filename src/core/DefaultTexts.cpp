#include "core/LangText.h"
#include "core/ProgramState.h"

// The built-in German texts.
void SetDefaultTexts() {
  LangTextTable& t = St().LangText;
  t.clear();
  t.set(QStringLiteral("MessageTitles"), 1, QStringLiteral("Fehlermeldung"));
}
