#pragma once
// The windows ask for the Ming-style faces of Traditional Chinese Windows
// ("細明體", "新細明體", "MingLiU", "PMingLiU"). fonts/quillo-fonts.conf maps
// them to the CJK fonts installed on Linux.

// Points fontconfig at quillo-fonts.conf unless FONTCONFIG_FILE is already
// set. Call it first in main(), before the QApplication exists. Looks for
// fonts/quillo-fonts.conf beside the program, then in the source tree the
// program was built from. False when no alias file was found.
bool useFontAliases();
