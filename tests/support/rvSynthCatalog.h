#pragma once
// A large, deterministic catalogue for benchmarks: the 21 body-map muscles
// with three sub-muscles each, exercises with names built from a word list
// (every equipment code 1/2/4/6, both types, levels 1..4), links spread over
// the muscles (each exercise's first link is a marked target), and workouts
// whose moves name existing exercises (every 50th move an unknown one).
#include "rvTestCatalog.h"

struct TRvSynthSize {
    int Exercises = 20000;
    int Links = 60000;
    int Workouts = 2000;
    int DaysPerWorkout = 4;
    int MovesPerDay = 8;
    quint32 Seed = 20240601;

    // The same shape, Factor times as many exercises, links and workouts.
    TRvSynthSize Times(int Factor) const
    {
        TRvSynthSize S = *this;
        S.Exercises *= Factor;
        S.Links *= Factor;
        S.Workouts *= Factor;
        return S;
    }
};

TRvTestCatalog RvSyntheticCatalogue(const TRvSynthSize &Size = {});
