#pragma once

// The one place of the program's version; the resource script builds its version record from it.
#define BATCHCALC_VERSION_MAJOR 1
#define BATCHCALC_VERSION_MINOR 0
#define BATCHCALC_VERSION_PATCH 0
#define BATCHCALC_VERSION_BUILD 0
#define BATCHCALC_VERSION_TEXT "1.0.0.0"
#define BATCHCALC_VERSION_NUMBERS \
  BATCHCALC_VERSION_MAJOR, BATCHCALC_VERSION_MINOR, BATCHCALC_VERSION_PATCH, BATCHCALC_VERSION_BUILD

// Chinese (PRC) with the GBK code page, the program's one user-interface language.
#define BATCHCALC_LANGUAGE 0x0804
#define BATCHCALC_CODE_PAGE 936
