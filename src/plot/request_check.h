#pragma once
// The faults of a plot request that no layout can mend, found before anything is drawn.
#include <string>

#include "plot/plot_request.h"

// The first fault, as a sentence for the user; empty when there is none.
[[nodiscard]] std::string RequestFault(const PlotRequest& request);
