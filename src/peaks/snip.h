#pragma once
// The background under the peaks of a spectrum by the SNIP algorithm (statistics-sensitive
// non-linear iterative peak clipping): C. G. Ryan, E. Clayton, W. L. Griffin, S. H. Sie and
// D. R. Cousens, Nucl. Instrum. Methods B 34 (1988) 396, with the clipping window taken from
// the widest down to 1 as M. Morhac and V. Matousek, Appl. Spectrosc. 62 (2008) 91, advise:
// the wide windows cut the peaks away first, the narrow ones then only smooth what is left.
//
// The clipping works on the LLS transform v = log(log(sqrt(y + 1) + 1) + 1) (Ryan et al.,
// peaks/lls_transform.h), which squeezes the high counts, so that one window clips small and
// large peaks alike.
// The counts are smoothed first by a running mean: clipping keeps the lower of a point and
// its neighbours' mean, so on raw counts it follows the dips of the noise and lies low.
#include <span>
#include <vector>

// The background per point for the counts (negative counts taken as 0): window is the
// widest clipping half-width in points (at least 1), smoothing the half-width of the
// running mean applied before (0: none). Near the ends a point is clipped only by the
// windows that fit.
std::vector<double> SnipBackground(std::span<const double> counts, int window, int smoothing);
