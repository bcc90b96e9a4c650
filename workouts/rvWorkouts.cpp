// Behaviour of the workout and favourites pages.
#include "rvFrmMain.h"

QString TFrmMain::FillWkPage() { return {}; }
QString TFrmMain::FillExFavs() { return {}; }
