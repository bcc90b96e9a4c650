#pragma once
// What the workout pages tell a reader beyond their texts: the meaning of
// the equipment abbreviation, shown as a hint and read by screen readers.
#include "rvModel.h"

#include <QString>

// The hint for a workout equipment code whose name is abbreviated; empty
// for the names that say everything themselves.
inline QString WorkoutEquipmentHint(int Code)
{
    return Code == 2 ? WorkoutEquipmentNames(Code) + QStringLiteral(": free weights and pulleys") : QString();
}
