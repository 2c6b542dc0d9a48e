/*
 * Gives the platform layer a lookup function for its texts. TableText asks the text table on each
 * call, so entries filled in later are used without installing again, and falls back to the
 * built-in German rows.
 */
#include "core/PlatformTextSource.h"

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "platform/PlatformTexts.h"

namespace {

constexpr QStringView kGroup = u"PlatformTexts";

QString DefaultText(const QString& key) {
  // Rows without a German text are skipped; a key without a match gives an empty string.
  for (const DefaultTextRow& row : DefaultTextRows())
    if (row.german && QStringView(row.group) == kGroup && QStringView(row.key) == key)
      return QString::fromUtf16(row.german);
  return QString();
}

QString TableText(PlatformTextId id) {
  const QString key = PlatformTextName(id);
  if (St().LangText.has(kGroup, key)) return LT(kGroup, key);
  return DefaultText(key);
}

}  // namespace

void InstallPlatformTextSource() { SetPlatformTextSource(&TableText); }
