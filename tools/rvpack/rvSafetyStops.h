#pragma once
// Where an exercise line sets the safety stops, bars or pins of a rack or a
// Smith machine, it says the one height that works: just below the lowest
// point the bar reaches. Stops set higher block the repetition; stops set by
// a body landmark ("knee height") are easily far below the bar and catch
// nothing.
#include <QString>

// The sentence every such line uses.
QString RvSafetyStopRule();

// Empty when the line is sound; otherwise what is wrong with it.
QString RvSafetyStopProblem(const QString &Line);
