#pragma once
// A reward amount as the ad network's debug line writes it: the general number form of the
// invariant culture, the shortest digits that read back as the same double, in plain positional
// form (3, 2.5, 100000, 0.0001) from 0.0001 to below 1E+15, and as 1.5E+20 or 1E-05 beyond.
#include <string>

namespace owl {

std::string generalNumber(double value);

}  // namespace owl
