// The Delete key on the favourites pages: it removes the current favourite
// as the page's "Remove from favorites" button does, with its confirmation.
#include "rvFrmMain.h"

#include <QShortcut>

void TFrmMain::CreateFavouriteKeys()
{
    const QKeySequence Keys(QKeySequence::Delete);
    auto *S = new QShortcut(Keys, this);
    S->setContext(Qt::WindowShortcut);
    connect(S, &QShortcut::activated, this, [this] { RvGuard([this] { FavouriteDeleteKey(); }); });
    const QString Hint = QStringLiteral("Remove from favorites (%1)").arg(Keys.toString(QKeySequence::NativeText));
    btnExFavsRemove->setToolTip(Hint);
    btnWkFavsRemove->setToolTip(Hint);
}

void TFrmMain::FavouriteDeleteKey()
{
    // Only where the button is on screen and enabled; elsewhere the key does nothing.
    if (FCurMode == 3 && btnExFavsRemove->isEnabled())
        btnExFavsRemoveClick(btnExFavsRemove);
    else if (FCurMode == 9 && btnWkFavsRemove->isEnabled() && btnWkFavsRemove->isVisible())
        btnWkFavsRemoveClick(btnWkFavsRemove);
}
