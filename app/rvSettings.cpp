// The program's two fixed settings.
#include "rvFrmMain.h"

// The product's web site, opened from the About window.
const char *const ProductSiteUrl = "https://www.repvane.example/lite";
// The display name of the product's online service (title of its notice page).
const char *const OnlineServiceName = "Repvane Online";
