#pragma once
// Rounding to the nearest integer with halves going to the even neighbour, for every frame, column
// and size computation of the editor. NaN gives 0; values beyond the int range saturate.

#include <cmath>
#include <limits>

inline int roundHalfEven(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (x <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    const double floorValue = std::floor(x);
    const double fraction = x - floorValue;
    auto result = static_cast<long long>(floorValue);
    if (fraction > 0.5 || (fraction == 0.5 && (result & 1) != 0))
        ++result;
    return static_cast<int>(result);
}
