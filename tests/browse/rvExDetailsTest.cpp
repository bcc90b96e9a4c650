// The exercise details page: header labels, the target-muscle row, the
// document, the badge, the pictures and the "Not found" state.
#include "rvBrowseFixture.h"

#include <QTest>

namespace {

// Extends the browse catalogue with texts, pictures and edge cases for the target row and the
// badge. Exercise 1 has both pictures, 2 only the first, 9 only the second and 3 none; the picture
// tests rely on this split.
TRvTestCatalog DetailsCatalogue()
{
    TRvTestCatalog C = BrowseCatalogue();
    // The texts carry the cases for splitting lines: an empty line and inline markup in the
    // instructions, Windows breaks and a trailing break in the tips.
    C.Instructions(1, QStringLiteral("Lie on the bench.\nLower the bar to the <b>chest</b>.\n\nPress it up."))
        .Tips(1, QStringLiteral("Keep your feet flat.\r\nBreathe out as you press.\r\n"))
        .Instructions(2, QStringLiteral("One\nTwo\nThree"))
        .Tips(3, QStringLiteral("Only a tip."))
        .Picture1(1, RvTestPicture(Qt::red))
        .Picture2(1, RvTestPicture(Qt::blue))
        .Picture1(2, RvTestPicture(Qt::green))
        .Picture2(9, RvTestPicture(Qt::yellow));
    // Exercise 20 gets twelve links of role 0, this one and eleven from the loop, which is one
    // more than the row has labels.
    C.Exercise(20, QStringLiteral("Twelve Targets")).Picture1(20, RvTestPicture()).Link(30);
    // These links still go to exercise 20, the last one added, so no other exercise may be added
    // before the loop ends.
    for (int Id : {15, 17, 34, 8, 9, 11, 3, 13, 2, 24, 36})
        C.Link(Id, 0, 0);
    // Role 1, so this muscle is no target and does not count towards the twelve.
    C.Link(22, 1, 0)
        .Exercise(21, QStringLiteral("One Target")).Link(101)
        .Exercise(22, QStringLiteral("Two Targets")).Link(8).Link(101, 0, 0)
        .Exercise(23, QStringLiteral("Targets Then Others")).Link(17).Link(8, 0, 0).Link(11, 1, 0)
        .Exercise(24, QStringLiteral("No Targets")).Link(11, 1, 0)
        .Exercise(25, QStringLiteral("No Links"));
    // Identifiers 30 to 35 stand for levels 0 to 5; 0 and 5 lie outside the four levels that have
    // a badge of their own.
    for (int Level = 0; Level <= 5; ++Level)
        C.Exercise(30 + Level, QStringLiteral("Level %1").arg(Level), 2, 1, Level);
    return C;
}

// An unused label holds a single space and is limited to one pixel in width. Both are checked,
// since either alone would not show that the label has been reset.
bool Collapsed(const QLabel *L)
{
    return L->text() == QLatin1String(" ") && L->maximumWidth() == 1;
}

// Images of different formats compare as unequal even when their pixels match, so both sides are
// brought to one format first.
QImage ImageOf(const QLabel *L)
{
    return L->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Checks texts, commas and leftover labels for each case, then fonts and wrapping. Exercise 20 has
// twelve targets but eleven labels: Quads is dropped, and Glutes, the last one shown, has no
// comma.
TEST_F(BrowseTest, TargetRowShowsUpToElevenMusclesWithCommasBetween)
{
    Start(DetailsCatalogue());
    const struct {
        int Id;
        QStringList Labels;
    } Cases[] = {
        {20, {" Neck,", " Shoulders,", " Chest,", " Biceps,", " Triceps,", " Abs,", " Lats,", " Obliques,",
              " Lower Back,", " Forearms,", " Glutes"}},
        {21, {" Upper Chest (Incline)"}},                 // the first one by its full name
        {22, {" Triceps,", " Incline"}},                  // later ones by their short name
        {23, {" Pectoralis (Chest),", " Triceps"}},       // links of another role are not shown
        {24, {}},
        {25, {}},
    };
    // The first case fills all eleven labels and the later ones need two at most, so a label that
    // is not reset shows up as a failure.
    for (const auto &C : Cases) {
        ShowExercise(C.Id);
        for (int I = 0; I < 11; ++I) {
            // Index 0 is lblExMssTarget, the bold label; the others follow in the order of
            // lblExMss.
            QLabel *L = Frm->FMsLabels[I];
            if (I < C.Labels.size()) {
                EXPECT_EQ(L->text(), C.Labels[I]) << C.Id << " label " << I;
                EXPECT_GT(L->maximumWidth(), 1) << C.Id << " label " << I;
            } else {
                EXPECT_TRUE(Collapsed(L)) << C.Id << " label " << I << " \"" << L->text().toStdString() << '"';
            }
        }
    }
    EXPECT_TRUE(Frm->lblExMssTarget->font().bold());
    EXPECT_FALSE(Frm->lblExMss[0]->font().bold());
    EXPECT_EQ(Frm->lblExMss[9]->objectName(), QStringLiteral("lblExMss10"));

    // The row wraps beside the picture column: the eleven labels need two lines of 17 pixels.
    ShowExercise(20);
    // Lets pending layout work finish before heights and positions are read.
    QApplication::processEvents();
    // Exercise 20 has a picture for this reason: without the column the row would be wider and
    // might not wrap.
    ASSERT_TRUE(Frm->pnlExPics->isVisible());
    EXPECT_EQ(Frm->pnlExMss->height(), 34);
    EXPECT_GT(Frm->lblExMss[9]->y(), Frm->lblExMssTarget->y());
}

// Type and equipment codes become words: type 1 reads "compound," and 0 "isolation,", while
// equipment 1, 2, 4 and 6 read "no weight", "free weights", "machine" and "pulleys". The comma is
// part of the type label's text.
TEST_F(BrowseTest, HeaderShowsNameTypeAndEquipment)
{
    Start(DetailsCatalogue());
    const struct {
        int Id;
        const char *Name, *Iso, *Eq;
    } Cases[] = {
        {1, "Barbell Bench Press", "compound,", "free weights"},
        {4, "Cable Crossover", "isolation,", "pulleys"},
        {3, "Push-Up", "compound,", "no weight"},
        {9, "Pec Deck", "isolation,", "machine"},
    };
    for (const auto &C : Cases) {
        ShowExercise(C.Id);
        EXPECT_EQ(Frm->lblExName->text(), QString::fromUtf8(C.Name));
        EXPECT_EQ(Frm->lblExIso->text(), QString::fromUtf8(C.Iso));
        EXPECT_EQ(Frm->lblExEq->text(), QString::fromUtf8(C.Eq));
        EXPECT_TRUE(Collapsed(Frm->lblExUse));
    }
    // Codes without a name show nothing rather than a lone comma.
    ShowExercise(11);
    // Exercise 11 has type 1 but equipment 3, which has no name; the type keeps its comma even
    // with nothing after it.
    EXPECT_EQ(Frm->lblExIso->text(), QStringLiteral("compound,"));
    EXPECT_TRUE(Collapsed(Frm->lblExEq));
    ShowExercise(12);
    // Exercise 12 is the reverse: type 2 has no name, equipment 2 has one.
    EXPECT_TRUE(Collapsed(Frm->lblExIso));
    EXPECT_EQ(Frm->lblExEq->text(), QStringLiteral("free weights"));
}

// Compares the whole markup for one exercise, then checks pages that lack tips or instructions by
// counting bullets and looking at the joins.
TEST_F(BrowseTest, DocumentIsComposedExactly)
{
    Start(DetailsCatalogue());
    ShowExercise(1);
    // Spaces count in this comparison. The instructions give four rows, the third empty because of
    // the blank line, and the tips give two, as the final break adds none. Each row is followed by
    // a spacer row, and the <b> inside a line passes through unescaped.
    const QString Expected = QStringLiteral(
        "<body bgcolor=\"#ffffcc\">  <table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">"
        "    <tr>      <td nowrap=\"nowrap\" width=\"3\"></td>      <td colspan=\"3\"><b>Instructions</b></td>"
        "      <td nowrap=\"nowrap\" width=\"3\"></td>    </tr>"
        "    <tr><td colspan=\"5\" height=\"3\" nowrap=\"nowrap\"></td></tr>"
        // bullet rows of the instructions
        "        <tr>          <td nowrap=\"nowrap\" width=\"5\"></td>"
        "          <td nowrap=\"nowrap\" valign=\"top\"><img src=\"dot5\" border=\"0\" vspace=\"6\"></td>"
        "          <td nowrap=\"nowrap\" width=\"8\"></td>          <td valign=\"top\" width=\"100%\">"
        "Lie on the bench.</td>          <td nowrap=\"nowrap\" width=\"3\"></td>        </tr>"
        "        <tr><td colspan=\"5\" height=\"3\" nowrap=\"nowrap\"></td></tr>"
        "        <tr>          <td nowrap=\"nowrap\" width=\"5\"></td>"
        "          <td nowrap=\"nowrap\" valign=\"top\"><img src=\"dot5\" border=\"0\" vspace=\"6\"></td>"
        "          <td nowrap=\"nowrap\" width=\"8\"></td>          <td valign=\"top\" width=\"100%\">"
        "Lower the bar to the <b>chest</b>.</td>          <td nowrap=\"nowrap\" width=\"3\"></td>        </tr>"
        "        <tr><td colspan=\"5\" height=\"3\" nowrap=\"nowrap\"></td></tr>"
        "        <tr>          <td nowrap=\"nowrap\" width=\"5\"></td>"
        "          <td nowrap=\"nowrap\" valign=\"top\"><img src=\"dot5\" border=\"0\" vspace=\"6\"></td>"
        "          <td nowrap=\"nowrap\" width=\"8\"></td>          <td valign=\"top\" width=\"100%\">"
        "</td>          <td nowrap=\"nowrap\" width=\"3\"></td>        </tr>"
        "        <tr><td colspan=\"5\" height=\"3\" nowrap=\"nowrap\"></td></tr>"
        "        <tr>          <td nowrap=\"nowrap\" width=\"5\"></td>"
        "          <td nowrap=\"nowrap\" valign=\"top\"><img src=\"dot5\" border=\"0\" vspace=\"6\"></td>"
        "          <td nowrap=\"nowrap\" width=\"8\"></td>          <td valign=\"top\" width=\"100%\">"
        "Press it up.</td>          <td nowrap=\"nowrap\" width=\"3\"></td>        </tr>"
        "        <tr><td colspan=\"5\" height=\"3\" nowrap=\"nowrap\"></td></tr>"
        // tips head
        "      <tr><td colspan=\"5\" height=\"3\" nowrap=\"nowrap\"></td></tr>      <tr>"
        "        <td nowrap=\"nowrap\" width=\"3\"></td>        <td colspan=\"3\"><b>Tips</b></td>"
        "        <td nowrap=\"nowrap\" width=\"3\"></td>      </tr>"
        "      <tr><td colspan=\"5\" height=\"3\" nowrap=\"nowrap\"></td></tr>"
        // bullet rows of the tips (Windows line breaks, a final break)
        "        <tr>          <td nowrap=\"nowrap\" width=\"5\"></td>"
        "          <td nowrap=\"nowrap\" valign=\"top\"><img src=\"dot5\" border=\"0\" vspace=\"6\"></td>"
        "          <td nowrap=\"nowrap\" width=\"8\"></td>          <td valign=\"top\" width=\"100%\">"
        "Keep your feet flat.</td>          <td nowrap=\"nowrap\" width=\"3\"></td>        </tr>"
        "        <tr><td colspan=\"5\" height=\"3\" nowrap=\"nowrap\"></td></tr>"
        "        <tr>          <td nowrap=\"nowrap\" width=\"5\"></td>"
        "          <td nowrap=\"nowrap\" valign=\"top\"><img src=\"dot5\" border=\"0\" vspace=\"6\"></td>"
        "          <td nowrap=\"nowrap\" width=\"8\"></td>          <td valign=\"top\" width=\"100%\">"
        "Breathe out as you press.</td>          <td nowrap=\"nowrap\" width=\"3\"></td>        </tr>"
        "        <tr><td colspan=\"5\" height=\"3\" nowrap=\"nowrap\"></td></tr>"
        "  </table></body>");
    EXPECT_EQ(Frm->htmExTxt->SourceHtml().toStdString(), Expected.toStdString());
    // Showing the page puts the focus on the document; the select-all test below relies on it too.
    EXPECT_TRUE(Frm->htmExTxt->hasFocus());

    // Three lines and no tips: three rows, no tips heading.
    ShowExercise(2);
    QString Html = Frm->htmExTxt->SourceHtml();
    // Each row holds exactly one bullet, so counting bullets counts rows.
    EXPECT_EQ(Html.count(QStringLiteral("<img src=\"dot5\"")), 3);
    EXPECT_FALSE(Html.contains(QStringLiteral("<b>Tips</b>")));
    // The table closes right after the last row and its spacer, so nothing of a tips section is
    // left behind.
    EXPECT_TRUE(Html.endsWith(QStringLiteral("Three</td>          <td nowrap=\"nowrap\" width=\"3\"></td>        </tr>"
                                             "        <tr><td colspan=\"5\" height=\"3\" nowrap=\"nowrap\"></td></tr>"
                                             "  </table></body>")));

    // No instructions: the heading without rows, then the tips.
    ShowExercise(3);
    Html = Frm->htmExTxt->SourceHtml();
    // The single bullet belongs to the tip, which shows that missing instructions give no empty
    // row.
    EXPECT_EQ(Html.count(QStringLiteral("<img src=\"dot5\"")), 1);
    EXPECT_TRUE(Html.contains(QStringLiteral("nowrap=\"nowrap\"></td></tr>      <tr><td colspan=\"5\"")));
    EXPECT_TRUE(Html.contains(QStringLiteral("<b>Tips</b>")));

    // The document's only picture, the bullet, is the parked dot.
    QImage Dot;
    // The document asks for its pictures by name through this handler, which has to return true
    // and fill Dot.
    EXPECT_TRUE(Frm->ExTxtGetImage(QStringLiteral("dot5"), Dot));
    EXPECT_EQ(Dot, Frm->imgDot5->pixmap().toImage());
    EXPECT_TRUE(Frm->htmExTxt->toPlainText().contains(QStringLiteral("Only a tip.")));
}

TEST_F(BrowseTest, BadgeShowsTheLevel)
{
    Start(DetailsCatalogue());
    ShowExercise(30);   // the parked badges are read with the first page that shows one
    QLabel *Badges[] = {Frm->imgExDif1, Frm->imgExDif2, Frm->imgExDif3, Frm->imgExDif4};
    // All six pairs must differ; if two badges looked alike, the comparison below could pass with
    // the wrong one.
    for (int A = 0; A < 4; ++A)
        for (int B = A + 1; B < 4; ++B)
            ASSERT_NE(ImageOf(Badges[A]), ImageOf(Badges[B])) << "parked badges " << A + 1 << " and " << B + 1;
    // Indexed by level, with badge numbers counted from 1. Level 3 is exercise 33 and expects
    // badge 3, which is Badges[2]; levels 0 and 5 fall back to badge 1.
    const int Expected[] = {1, 1, 2, 3, 4, 1};   // levels 0 to 5
    for (int Level = 0; Level <= 5; ++Level) {
        ShowExercise(30 + Level);
        EXPECT_EQ(ImageOf(Frm->imgExDif), ImageOf(Badges[Expected[Level] - 1])) << "level " << Level;
    }
}

// Shows exercises in an order where a picture left over from the step before would be noticed.
TEST_F(BrowseTest, PicturesOfAnEarlierExerciseNeverStayOnThePage)
{
    Start(DetailsCatalogue());
    // Samples one pixel well inside the picture. A label without a picture gives an invalid
    // colour, which equals the QColor() in the table.
    const auto Colour = [](const QLabel *L) {
        return L->pixmap().isNull() ? QColor() : L->pixmap().toImage().pixelColor(100, 100);
    };
    // Exercise 1 fills both places again before most of the sparser steps, so each of those has
    // something to clear. Column is true as soon as either picture exists.
    const struct {
        int Id;
        bool Column;
        QColor Pic1, Pic2;   // invalid: no picture
    } Steps[] = {
        {1, true, Qt::red, Qt::blue},
        {2, true, Qt::green, QColor()},    // only the first picture
        {1, true, Qt::red, Qt::blue},
        {9, true, QColor(), Qt::yellow},   // only the second
        {3, false, QColor(), QColor()},    // none: the column goes
        {1, true, Qt::red, Qt::blue},
        {999, false, QColor(), QColor()},  // not found
    };
    for (const auto &S : Steps) {
        ShowExercise(S.Id);
        EXPECT_EQ(Frm->pnlExPics->isVisible(), S.Column) << S.Id;
        EXPECT_EQ(Colour(Frm->imgExPic1), S.Pic1) << S.Id;
        EXPECT_EQ(Colour(Frm->imgExPic2), S.Pic2) << S.Id;
    }
}

// Runs at the screen's own pixel ratio and again on a screen scaled by two
// (see CMakeLists.txt): the pictures drawn at twice the size where the
// archive has them, the plain ones otherwise, always 200 by 200 on the page.
TEST_F(BrowseTest, HighDensityScreensGetThePicturesDrawnAtTwiceTheSize)
{
    TRvTestCatalog C = DetailsCatalogue();
    C.PictureEntry(QStringLiteral("ex1_1@2x.png"), RvPngBytes(RvTestPicture(Qt::magenta, 400, 400)))
        .PictureEntry(QStringLiteral("ex2_1@2x.png"), QByteArray())   // empty: the plain one
        .PictureEntry(QStringLiteral("ex9_2@2x.png"), RvPngBytes(RvTestPicture(Qt::cyan, 400, 400)));
    // The entries must be added before this call, which writes the catalogue to disk.
    Start(C);
    // Expectations follow the ratio the window really has, so the same test serves both runs.
    const bool Dense = Frm->devicePixelRatioF() > 1;
    // Keeps the scaled run from passing on the plain pictures if the scaling did not take effect.
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("2"))
        ASSERT_TRUE(Dense);
    // The colour a picture shows (invalid: none); a picture shown is 200 by 200 on the page.
    const auto Shown = [](const QLabel *L) {
        const QPixmap P = L->pixmap();
        if (P.isNull())
            return QColor();
        // The size is independent of the pixel ratio: 400 pixels at ratio 2 count as 200. EXPECT
        // is needed here because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(P.deviceIndependentSize().toSize(), QSize(200, 200)) << L->objectName().toStdString();
        EXPECT_EQ(L->sizeHint(), QSize(200, 200)) << L->objectName().toStdString();
        // Width and height are in device pixels, so the middle is (200, 200) in a 400-pixel twin
        // and (100, 100) in a plain 200-pixel picture.
        return P.toImage().pixelColor(P.width() / 2, P.height() / 2);
    };
    // Exercise 2 expects green at either ratio, since its twin is empty.
    const struct {
        int Id;
        QColor Pic1, Pic2;
    } Steps[] = {
        {1, Dense ? QColor(Qt::magenta) : QColor(Qt::red), Qt::blue},   // no twin for the second
        {2, Qt::green, QColor()},
        {9, QColor(), Dense ? QColor(Qt::cyan) : QColor(Qt::yellow)},
    };
    for (const auto &S : Steps) {
        ShowExercise(S.Id);
        EXPECT_EQ(Shown(Frm->imgExPic1), S.Pic1) << S.Id;
        EXPECT_EQ(Shown(Frm->imgExPic2), S.Pic2) << S.Id;
    }
}

TEST_F(BrowseTest, UnknownExerciseShowsNotFoundAndNothingOfTheLastOne)
{
    Start(DetailsCatalogue());
    // Two known exercises come first, so that labels, badge, document and pictures all hold
    // something that must disappear.
    ShowExercise(23);
    ShowExercise(1);
    // Makes sure there was a badge to remove; otherwise the null check below would prove nothing.
    ASSERT_FALSE(Frm->imgExDif->pixmap().isNull());
    ShowExercise(4242);
    EXPECT_EQ(Frm->lblExName->text(), QStringLiteral("Not found"));
    EXPECT_TRUE(Frm->imgExDif->pixmap().isNull());
    EXPECT_FALSE(Frm->btnExFav->HasGlyph());
    for (QLabel *L : {Frm->lblExUse, Frm->lblExIso, Frm->lblExEq})
        EXPECT_TRUE(Collapsed(L)) << L->objectName().toStdString();
    for (QLabel *L : Frm->FMsLabels)
        EXPECT_TRUE(Collapsed(L)) << L->objectName().toStdString();
    // The word comes from the instructions of exercise 1, the last one shown.
    EXPECT_FALSE(Frm->htmExTxt->toPlainText().contains(QStringLiteral("bench")));
    EXPECT_FALSE(Frm->pnlExPics->isVisible());

    // And the page recovers on the next exercise.
    ShowExercise(1);
    EXPECT_EQ(Frm->lblExName->text(), QStringLiteral("Barbell Bench Press"));
    EXPECT_TRUE(Frm->pnlExPics->isVisible());
    // The comma is there because Triceps follows as the second target.
    EXPECT_EQ(Frm->lblExMssTarget->text(), QStringLiteral(" Pectoralis (Chest),"));
}


// Ctrl+A selects nothing in an HTML panel whose text selection is off (the
// details document); the muscle description, where selection is on, keeps it.
TEST_F(BrowseTest, SelectAllKeyHonoursThePanelsSelectionSetting)
{
    Start(DetailsCatalogue());
    ShowExercise(1);
    // The key is only a fair test if the page itself gave the document the focus.
    ASSERT_EQ(Frm->focusWidget(), Frm->htmExTxt);
    QTest::keyClick(Frm->htmExTxt, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(Frm->htmExTxt->textCursor().hasSelection());
    EXPECT_TRUE(Frm->htmExTxt->textCursor().selectedText().isEmpty());

    Frm->GoBack();
    // The muscle is set before entering mode 5, the page that shows it. Neck is used because the
    // catalogue gives it a description to select.
    Frm->FCurMuscle = Dm->FindMuscle(30);
    Frm->SetMode(5, true);
    Frm->ExFltrMsNameClick(nullptr);   // the description drops down
    // A hidden widget would not receive the focus requested next.
    ASSERT_TRUE(Frm->htmExFltr_Ms->isVisible());
    Frm->htmExFltr_Ms->setFocus();
    QTest::keyClick(Frm->htmExFltr_Ms, Qt::Key_A, Qt::ControlModifier);
    // The counterpart to the check above: the same key selects the text here, so the empty
    // selection there comes from the panel's setting and not from a key that never arrived.
    EXPECT_TRUE(Frm->htmExFltr_Ms->textCursor().selectedText().contains(QStringLiteral("Neck muscles.")));
}
