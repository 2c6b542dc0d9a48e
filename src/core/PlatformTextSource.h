#pragma once
// Hands the platform layer its texts (platform/PlatformTexts.h) from the text
// table, group "PlatformTexts", keyed by the id's name. Before the table is
// filled the German default of the entry is given, so a reason is never left
// without words.

// Installs the source; SetDefaultTexts does it, so every filled table is in
// use by the platform as well.
void InstallPlatformTextSource();
