// Inputs the fuzz targets found that once broke the store, kept small.
#include "rvErrors.h"
#include "rvRobustSupport.h"

#include <gtest/gtest.h>
