/*
 * Ranks the copies of a song by comparing one tuple of worth per copy lexicographically, the
 * greater first.
 */
#include "properties/keep_ranking.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace murvane {
namespace {

// Larger is better in every place; the scan order is negated so that earlier is larger.
auto WorthOf(const KeepCandidate& candidate) {
    // A copy without properties compares with default figures (lossy, all zero), so after the
    // first field it ties with the others that lack them.
    const AudioProperties none;
    const AudioProperties& p = candidate.properties ? *candidate.properties : none;
    const int quality = p.lossless ? p.bitsPerSample : p.bitrateKbps;
    const int finerQuality = p.lossless ? p.sampleRate : 0;
    // Truncating to whole seconds makes 200,400 ms and 200,900 ms tie at 200.
    return std::make_tuple(candidate.properties.has_value(), p.lossless, quality, finerQuality,
                           p.durationMs / 1000, candidate.fileSize,
                           -static_cast<long long>(candidate.scanOrder));
}

}  // namespace

bool KeepsBefore(const KeepCandidate& a, const KeepCandidate& b) {
    return WorthOf(a) > WorthOf(b);
}

std::vector<std::size_t> RankForKeeping(std::span<const KeepCandidate> candidates) {
    std::vector<std::size_t> order(candidates.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // stable_sort keeps equal tuples in input order; because scanOrder ends the tuple, only copies
    // with the same scanOrder can tie.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return KeepsBefore(candidates[a], candidates[b]);
    });
    return order;
}

}  // namespace murvane
