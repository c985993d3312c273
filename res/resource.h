#pragma once

// Resource identifiers shared by the resource script and the window code.
#define IDI_MAIN 1
// IDS_USAGE_FIRST and USAGE_LINE_COUNT, made from usage.txt.
#include "usage_ids.h"
