// The muscle header of the filter column in Browse mode: the muscle's name
// and the drop-down with its description.
#include "rvBrowseCommon.h"
#include "rvFrmMain.h"

#include <QScrollBar>

// A muscle with its own description shows its name and text; otherwise each child gets a line,
// with breaks only between them. A null muscle gives an empty body that still carries the
// background colour.
QString TFrmMain::ComposeMuscleHtml(const TMuscle *Muscle)
{
    QString Html = QStringLiteral("<body BGCOLOR=#f1efe2><font face=\"Arial\" size=\"2\">");
    if (Muscle) {
        if (Muscle->OwnDescription) {
            Html += QStringLiteral("<b>") + Muscle->FullName() + QStringLiteral("</b> ");
            if (!Muscle->Description.isEmpty())
                Html += Muscle->Description;
        } else {
            bool First = true;
            for (const TMuscle *Child : Muscle->Children) {
                if (!First)
                    Html += QStringLiteral("<br>");
                First = false;
                Html += QStringLiteral("<b>") + Child->FullName() + QStringLiteral("</b> ") + Child->Description;
            }
        }
    }
    Html += QStringLiteral("</font></body>");
    return Html;
}

void TFrmMain::FillMsHeader()
{
    lblExFltr_Ms->setText(FCurMuscle ? FCurMuscle->DisplayName() : QString());
    const QString Html = ComposeMuscleHtml(FCurMuscle);
    // Tag 0 marks the panel's content as out of date. It must be cleared before LoadMsHtml, which
    // otherwise returns at once and keeps the previous muscle's text.
    htmExFltr_Ms->Tag = 0;
    FMsHtml = Html;
    LoadMsHtml();
}

// Loads the text only while the drop-down is open and the panel is out of date. With a closed
// drop-down FMsHtml just waits, and ApplyDropDowns calls here again when it opens.
void TFrmMain::LoadMsHtml()
{
    if (!RvVisibleFlag(pnlExFltr_MssBase) || htmExFltr_Ms->Tag != 0)
        return;
    LoadHtml(FMsHtml, htmExFltr_Ms, nullptr);
    RefreshHtmlPanel(htmExFltr_Ms);
    htmExFltr_Ms->Tag = 1;
    htmExFltr_Ms->verticalScrollBar()->setValue(0);
}

void TFrmMain::ExFltrMsNameClick(QObject *)
{
    const bool Open = !RvVisibleFlag(pnlExFltr_MssBase);
    // The visibility must change before ApplyDropDowns, which reads it to restore the body's
    // height and to load a waiting text.
    pnlExFltr_MssBase->setVisible(Open);
    arwMs->SetDirection(Open ? TRvArrow::Up : TRvArrow::Down);
    arwMs->update();
    ApplyDropDowns();
}

void TFrmMain::pnlExFltr_MsNameEnter(QObject *Sender)
{
    if (Sender != timGUI)
        return;
    if (pnlExFltr_MsName->BevelOuter() != TBevel::Raised)
        pnlExFltr_MsName->SetBevelOuter(TBevel::Raised);
    RvSetFontColor(lblExFltr_Ms, QColor(0, 0, 255));
}

void TFrmMain::pnlExFltr_MsNameExit(QObject *Sender)
{
    if (Sender != timGUI)
        return;
    if (pnlExFltr_MsName->BevelOuter() != TBevel::None)
        pnlExFltr_MsName->SetBevelOuter(TBevel::None);
    RvSetFontColor(lblExFltr_Ms, Qt::black);
}
