#pragma once
// The small window of the Help menu: an HTML panel above a Close button. One
// is created for each use (About or the glossary) and freed after it closes.
#include "rvHtmlPanel.h"
#include "rvPlatform.h"

#include <QDialog>
#include <QPushButton>

class TFrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAbout(QWidget *Owner);
    ~TFrmAbout() override;

    // Caption, document, link-click handler (or none) and image-request
    // handler (or none).
    void ShowHtml(const QString &Caption, const QString &Html, THotClickHandler OnHotClick,
                  TGetImageHandler OnGetImage);

    void FormKeyPress(QObject *Sender, int &Key);
    void FormShow(QObject *Sender);

    TRvPanel *pnlBottom = nullptr;
    QPushButton *btnClose = nullptr;
    TRvPanel *pnlHtmlBase = nullptr;
    TRvHtmlPanel *htpnAbout = nullptr;

protected:
    void showEvent(QShowEvent *Event) override;
    // Keyboard preview: the window sees every key before its controls.
    bool eventFilter(QObject *Watched, QEvent *Event) override;
};
