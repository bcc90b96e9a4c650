// Form building of the workout and favourites pages.
#include "rvFrmMain.h"

void TFrmMain::CreateWorkoutControls()
{
    pnlWkLstPage = new TRvPanel(pgWkLst);
    PutOnPage(pgWkLst, pnlWkLstPage);
    pnlExFavPage = new TRvPanel(pgExFav);
    PutOnPage(pgExFav, pnlExFavPage);
    pnlWkFavs = new TRvPanel(pgX);
    TRvSpeedButton **Days[7] = {&btnWkLstDay1, &btnWkLstDay2, &btnWkLstDay3, &btnWkLstDay4,
                                &btnWkLstDay5, &btnWkLstDay6, &btnWkLstDay7};
    for (auto *B : Days)
        *B = new TRvSpeedButton(pnlWkLstPage);
}
