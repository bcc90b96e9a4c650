// The muscle header of Browse mode: the name and the drop-down text.
#include "rvBrowseFixture.h"

#include <QScrollBar>
#include <QTest>

namespace {
// The cases compare FMsHtml as an exact string, so a change to the page's colour, font or closing
// tags has to be repeated in these two constants.
const QString Head = QStringLiteral("<body BGCOLOR=#f1efe2><font face=\"Arial\" size=\"2\">");
const QString Tail = QStringLiteral("</font></body>");
} // namespace

TEST_F(BrowseTest, MuscleTextForAMuscleAndForAGroup)
{
    TRvTestCatalog Cat = BrowseCatalogue();
    // Two edge cases join the catalogue. Muscle 200 has a second name and an empty description of
    // its own, so its text ends with the blank after the bold name. Muscle 201 has a description
    // but its flag is false, and it has no children, so nothing stands between Head and Tail.
    Cat.Muscle(200, QStringLiteral("Bare"), 0, QStringLiteral("Plain")).Description(QString(), true)
        .Muscle(201, QStringLiteral("Empty Group")).Description(QStringLiteral("never shown"), false);
    Start(Cat);
    const struct {
        int Id;
        const char *Header;
        QString Html;
    } Cases[] = {
        // own description: full name, one blank, the description
        {8, "Triceps", Head + "<b>Triceps</b> Back of the upper arm." + Tail},
        {101, "Incline", Head + "<b>Upper Chest (Incline)</b> The <i>clavicular</i> head." + Tail},
        {200, "Plain", Head + "<b>Bare (Plain)</b> " + Tail},
        // a group: one line per child (full name and description), grandchildren not listed
        {17, "Chest",
         Head + "<b>Upper Chest (Incline)</b> The <i>clavicular</i> head.<br><b>Lower Chest</b> The sternal head." + Tail},
        {201, "Empty Group", Head + Tail},
    };
    for (const auto &C : Cases) {
        // The muscle has to be set before SetMode(5), which builds the header and FMsHtml from it.
        // GoBack at the end of the pass leaves the page, so the next muscle gets a fresh entry.
        Frm->FCurMuscle = Dm->FindMuscle(C.Id);
        ASSERT_NE(Frm->FCurMuscle, nullptr);
        Frm->SetMode(5, true);
        EXPECT_EQ(Frm->lblExFltr_Ms->text(), QString::fromUtf8(C.Header)) << C.Id;
        EXPECT_EQ(Frm->FMsHtml, C.Html) << C.Id;
        Frm->GoBack();
    }
}

TEST_F(BrowseTest, MuscleDropDownLoadsItsTextWhenOpenAndScrolledToTheTop)
{
    Start();
    Frm->FCurMuscle = Dm->FindMuscle(8);
    Frm->SetMode(5, true);
    EXPECT_FALSE(Frm->pnlExFltr_MssBase->isVisible());
    EXPECT_EQ(Frm->htmExFltr_Ms->Tag, 0);   // closed: the text waits

    QTest::mouseClick(Frm->lblExFltr_Ms, Qt::LeftButton);
    ASSERT_TRUE(Frm->pnlExFltr_MssBase->isVisible());
    EXPECT_EQ(Frm->arwMs->ArrowDirection(), TRvArrow::Up);
    EXPECT_EQ(Frm->pnlExFltr_MssBase->height(), 100);
    // Tag tells whether the viewer holds the current text: 0 while it waits behind a closed
    // drop-down, 1 once FMsHtml has been handed over.
    EXPECT_EQ(Frm->htmExFltr_Ms->Tag, 1);
    EXPECT_EQ(Frm->htmExFltr_Ms->SourceHtml(), Frm->FMsHtml);
    EXPECT_TRUE(Frm->htmExFltr_Ms->toPlainText().contains(QStringLiteral("Back of the upper arm.")));

    // Closed, another muscle chosen, opened again: the new text, at the top.
    Frm->htmExFltr_Ms->verticalScrollBar()->setValue(Frm->htmExFltr_Ms->verticalScrollBar()->maximum());
    QTest::mouseClick(Frm->arwMs, Qt::LeftButton);
    EXPECT_FALSE(Frm->pnlExFltr_MssBase->isVisible());
    EXPECT_EQ(Frm->arwMs->ArrowDirection(), TRvArrow::Down);
    Frm->GoBack();
    Frm->FCurMuscle = Dm->FindMuscle(17);
    Frm->SetMode(5, true);
    EXPECT_EQ(Frm->htmExFltr_Ms->Tag, 0);
    // The caption, the arrow and now the panel behind them have each been clicked once; a click on
    // one of the three toggles the same drop-down.
    QTest::mouseClick(Frm->pnlExFltr_MsName, Qt::LeftButton);
    EXPECT_EQ(Frm->htmExFltr_Ms->Tag, 1);
    EXPECT_EQ(Frm->htmExFltr_Ms->SourceHtml(), Frm->FMsHtml);
    EXPECT_TRUE(Frm->htmExFltr_Ms->toPlainText().contains(QStringLiteral("Lower Chest")));
    EXPECT_EQ(Frm->htmExFltr_Ms->verticalScrollBar()->value(), 0);

    // An open drop-down stays open across pages and is reloaded on entry.
    Frm->SetMode(6, true);
    EXPECT_EQ(Frm->pnlExFltr_Ms->parentWidget(), Frm->pgX);
    Frm->GoBack();
    // The first GoBack returned from Search to Browse; this one leaves Browse as well, so the
    // SetMode(5) below is a new entry with muscle 8 and has to replace the text of muscle 17.
    Frm->GoBack();
    Frm->FCurMuscle = Dm->FindMuscle(8);
    Frm->SetMode(5, true);
    EXPECT_TRUE(Frm->pnlExFltr_MssBase->isVisible());
    EXPECT_EQ(Frm->htmExFltr_Ms->Tag, 1);
    EXPECT_TRUE(Frm->htmExFltr_Ms->toPlainText().contains(QStringLiteral("Back of the upper arm.")));
}
