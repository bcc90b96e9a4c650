#include "rvSafetyStops.h"

#include <QRegularExpression>
#include <QStringList>

QString RvSafetyStopRule()
{
    return QStringLiteral("just below the lowest point the bar reaches");
}

QString RvSafetyStopProblem(const QString &Line)
{
    // The catches of a rack or a Smith machine; a leg press's safety handles
    // and catches lock the sled instead and are not meant here.
    static const QRegularExpression Stops(QStringLiteral("\\bsafety (stops?|bars?|pins?)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression Sets(QStringLiteral("\\b(set|sets|setting|place|put|adjust)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression Above(QStringLiteral("\\babove\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression Landmark(
        QStringLiteral("\\b(chin|neck|collarbones?|shoulders?|chest|sternum|nipples?|stomach|navel|"
                       "waist|hips?|thighs?|knees?|shins?|ankles?)\\b|\\bmid-\\w+"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ClauseEnd(QStringLiteral("[.;:]"));

    // Judge the clause that sets the stops, so that a landmark elsewhere in
    // the line ("Lie on the bench; set the safety bars ...") or a clause that
    // only uses them ("lower the bar to the safety bars") does not count.
    for (const QString &Clause : Line.split(ClauseEnd, Qt::SkipEmptyParts)) {
        if (!Clause.contains(Stops) || !Clause.contains(Sets))
            continue;
        const QString Rule = QStringLiteral(" (set them %1)").arg(RvSafetyStopRule());
        if (const auto M = Above.match(Clause); M.hasMatch())
            return QStringLiteral("sets the safety stops %1 something").arg(M.captured()) + Rule;
        if (const auto M = Landmark.match(Clause); M.hasMatch())
            return QStringLiteral("sets the safety stops by the body (\u201c%1\u201d)").arg(M.captured()) + Rule;
        // A clause that sets them ("with the safety bars set") names the one
        // height, or the reader is left to guess it.
        if (!Clause.contains(RvSafetyStopRule()))
            return QStringLiteral("sets the safety stops without the one height that works") + Rule;
    }
    return {};
}
