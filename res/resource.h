#pragma once

// Resource identifiers shared by the resource script and the window code.
#define IDI_MAIN 1
#define IDS_USAGE_LINE1 101
#define IDS_USAGE_LINE2 102
#define IDS_USAGE_LINE3 103
