// Help menu: glossary and About.
#include "rvFrmMain.h"

void TFrmMain::CreateHelpControls() {}
void TFrmMain::mniHelpGlossaryClick(QObject *) {}
void TFrmMain::mniHelpAboutClick(QObject *) {}
