#pragma once
// Round-trip times of one kind of request, kept whole so that percentiles are
// exact. A run is bounded in count, so the samples stay small.
#include <cstddef>
#include <vector>

class LatencyRecorder {
public:
    void add(double milliseconds) {
        samples_.push_back(milliseconds);
        sorted_ = false;
    }
    void merge(const LatencyRecorder &other);

    std::size_t count() const { return samples_.size(); }
    // The nearest-rank percentile (0 < p <= 100); 0 when there is no sample.
    double percentile(double p) const;

private:
    mutable std::vector<double> samples_;
    mutable bool sorted_ = false;
};
