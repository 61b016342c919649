/*
 * Merges samples and answers nearest-rank percentiles, sorting only when samples changed since the
 * last sort.
 */
#include "bench/load/harness/latency_recorder.h"

#include <algorithm>
#include <cmath>

void LatencyRecorder::merge(const LatencyRecorder &other) {
    samples_.insert(samples_.end(), other.samples_.begin(), other.samples_.end());
    sorted_ = false;
}

double LatencyRecorder::percentile(double p) const {
    if (samples_.empty()) return 0;
    if (!sorted_) {
        std::sort(samples_.begin(), samples_.end());
        sorted_ = true;
    }
    // With 10 samples, p=95 gives rank 10, the largest, and p=50 gives rank 5, which is index 4.
    const double rank = std::ceil(p / 100.0 * static_cast<double>(samples_.size()));
    const std::size_t index = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
    return samples_[std::min(index, samples_.size() - 1)];
}
