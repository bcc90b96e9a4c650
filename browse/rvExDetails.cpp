// The exercise details page (mode 7): name with the favourite star, the
// difficulty badge, type and equipment, the row of target muscles, the
// instructions and tips document and the two pictures.
#include "rvFrmMain.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The lines of a text: breaks are CR LF, LF or CR; a final break ends the
// last line without starting another, so an empty text has no lines.
QStringList SplitLines(const QString &Text)
{
    if (Text.isEmpty())
        return {};
    static const QRegularExpression Breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList Lines = Text.split(Breaks);
    if (Lines.size() > 1 && Lines.last().isEmpty())
        Lines.removeLast();
    return Lines;
}

const QLatin1String DocHead(
    "<body bgcolor=\"#ffffcc\">"
    "  <table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">"
    "    <tr>"
    "      <td nowrap=\"nowrap\" width=\"3\"></td>"
    "      <td colspan=\"3\"><b>Instructions</b></td>"
    "      <td nowrap=\"nowrap\" width=\"3\"></td>"
    "    </tr>"
    "    <tr><td colspan=\"5\" height=\"3\" nowrap=\"nowrap\"></td></tr>");

const QLatin1String TipsHead(
    "      <tr><td colspan=\"5\" height=\"3\" nowrap=\"nowrap\"></td></tr>"
    "      <tr>"
    "        <td nowrap=\"nowrap\" width=\"3\"></td>"
    "        <td colspan=\"3\"><b>Tips</b></td>"
    "        <td nowrap=\"nowrap\" width=\"3\"></td>"
    "      </tr>"
    "      <tr><td colspan=\"5\" height=\"3\" nowrap=\"nowrap\"></td></tr>");

const QLatin1String BulletBefore(
    "        <tr>"
    "          <td nowrap=\"nowrap\" width=\"5\"></td>"
    "          <td nowrap=\"nowrap\" valign=\"top\"><img src=\"dot5\" border=\"0\" vspace=\"6\"></td>"
    "          <td nowrap=\"nowrap\" width=\"8\"></td>"
    "          <td valign=\"top\" width=\"100%\">");

const QLatin1String BulletAfter(
    "</td>"
    "          <td nowrap=\"nowrap\" width=\"3\"></td>"
    "        </tr>"
    "        <tr><td colspan=\"5\" height=\"3\" nowrap=\"nowrap\"></td></tr>");

const QLatin1String DocTail("  </table></body>");

// A list shows this many rows at most. Ours have fewer than ten; a damaged
// archive could ask for tens of thousands, each a row of the document's
// table, and the page would take gigabytes to lay them out.
constexpr int MaxBulletRows = 50;

void AppendBullets(QString &Html, const QString &Text)
{
    const QStringList Lines = SplitLines(Text);
    for (const QString &Line : Lines.mid(0, MaxBulletRows)) {
        Html += BulletBefore;
        Html += Line;
        Html += BulletAfter;
    }
}

} // namespace

QString TFrmMain::ComposeExerciseHtml(const QString &Instructions, const QString &Tips)
{
    QString Html;
    Html.reserve(1024 + 3 * (Instructions.size() + Tips.size()));
    Html += DocHead;
    AppendBullets(Html, Instructions);
    if (!Tips.isEmpty()) {
        Html += TipsHead;
        AppendBullets(Html, Tips);
    }
    Html += DocTail;
    return Html;
}

void TFrmMain::ShowMsLabel(QLabel *Label, const QString &Text)
{
    Label->setMinimumWidth(0);
    Label->setMaximumWidth(QWIDGETSIZE_MAX);
    Label->setText(Text);
    Label->adjustSize();
}

void TFrmMain::CollapseMsLabel(QLabel *Label)
{
    Label->setText(QStringLiteral(" "));
    Label->setFixedWidth(1);
}

void TFrmMain::ShowExercise()
{
    for (QLabel *Label : FMsLabels)
        CollapseMsLabel(Label);

    TExercise *Ex = DmMain->FindExercise(FCurExId);
    if (!Ex) {
        lblExName->setText(QStringLiteral("Not found"));
        imgExDif->clear();
        imgExDif->setToolTip(QString());
        btnExFav->ClearGlyph();
        CollapseMsLabel(lblExUse);
        CollapseMsLabel(lblExIso);
        CollapseMsLabel(lblExEq);
        // Nothing of the exercise shown before may stay on the page.
        LoadHtml(QString(), htmExTxt, nullptr);
        imgExPic1->clear();
        imgExPic2->clear();
        pnlExPics->hide();
        htmExTxt->setFocus();
        return;
    }

    lblExName->setText(Ex->Name);
    UpdateExFavButton();

    QLabel *Badge = Ex->Difficulty == 2 ? imgExDif2
                  : Ex->Difficulty == 3 ? imgExDif3
                  : Ex->Difficulty == 4 ? imgExDif4
                                        : imgExDif1;
    imgExDif->setPixmap(Badge->pixmap());
    // The badge in words, for its hint and for screen readers.
    const int Level = Badge == imgExDif1 ? 1 : Ex->Difficulty;
    const QString BadgeText = QStringLiteral("Difficulty: %1, %2 of 4").arg(DifficultyNames(Level)).arg(Level);
    imgExDif->setAccessibleName(BadgeText);
    imgExDif->setToolTip(BadgeText);

    // Type and equipment; a code without a name shows nothing (no lone comma).
    CollapseMsLabel(lblExUse);
    const QString TypeName = ExTypeNames(Ex->ExType);
    if (TypeName.isEmpty())
        CollapseMsLabel(lblExIso);
    else
        ShowMsLabel(lblExIso, TypeName + QLatin1Char(','));
    const QString EquipmentName = EquipmentNames(Ex->Equipment);
    if (EquipmentName.isEmpty())
        CollapseMsLabel(lblExEq);
    else
        ShowMsLabel(lblExEq, EquipmentName);

    // Target muscles, up to one per label.
    const TExMsArray &Links = Ex->MuscleLinks;
    const int LastLabel = int(FMsLabels.size()) - 1;
    int I = 0;
    for (int J = 0; J < Links.size(); ++J) {
        const TExMs *Link = Links[J];
        if (I > LastLabel || Link->Role > 0)
            break;
        QString Text = QLatin1Char(' ') + (!Link->Muscle ? QString()
                                                  : J == 0 ? Link->Muscle->FullName()
                                                           : Link->Muscle->DisplayName());
        if (J + 1 < Links.size() && Links[J + 1]->Role == 0 && I < LastLabel)
            Text += QLatin1Char(',');
        ShowMsLabel(FMsLabels[I], Text);
        ++I;
    }

    const QString Html = ComposeExerciseHtml(DmMain->GetInstructions(Ex->Id), DmMain->GetTips(Ex->Id));
    LoadHtml(Html, htmExTxt, [this](const QString &Url, QImage &Picture) { return ExTxtGetImage(Url, Picture); });
    RefreshHtmlPanel(htmExTxt);

    // Pictures. An image whose picture is missing is cleared, so nothing of
    // the exercise shown before stays on the page.
    bool HasPicture = false;
    const auto Put = [&HasPicture](QLabel *Image, std::unique_ptr<QImage> Picture) {
        if (!Picture) {
            Image->clear();
            return;
        }
        if (Picture->height() > 0 && Picture->width() > 0)
            HasPicture = true;
        Image->setPixmap(QPixmap::fromImage(*Picture));
    };
    // A high-density screen gets the pictures drawn at twice the size, shown
    // at the same size on the page; the plain ones where the archive has none.
    const bool Dense = pnlExPics->devicePixelRatioF() > 1;
    const auto Load = [Dense](const auto &Get) {
        if (Dense)
            if (std::unique_ptr<QImage> Sharp = Get(2)) {
                Sharp->setDevicePixelRatio(2);
                return Sharp;
            }
        return Get(1);
    };
    const int Id = Ex->Id;
    imgExPic1->clear();
    Put(imgExPic1, Load([this, Id](int Scale) { return DmMain->GetPicture1(Id, Scale); }));
    imgExPic1->setAccessibleName(Ex->Name + QStringLiteral(": start and end position"));
    imgExPic2->clear();
    Put(imgExPic2, Load([this, Id](int Scale) { return DmMain->GetPicture2(Id, Scale); }));
    imgExPic2->setAccessibleName(Ex->Name + QStringLiteral(": muscles worked"));
    if (pnlExPics->isHidden() == HasPicture)
        pnlExPics->setVisible(HasPicture);

    htmExTxt->setFocus();
}

bool TFrmMain::ExTxtGetImage(const QString &, QImage &Picture)
{
    try {
        const QPixmap Dot = imgDot5 ? imgDot5->pixmap() : QPixmap();
        if (Dot.isNull()) {
            Picture = QImage();
            return false;
        }
        Picture = Dot.toImage();
        return !Picture.isNull();
    } catch (...) {
        // The dot is then missing; the document still shows.
        Picture = QImage();
        return false;
    }
}
