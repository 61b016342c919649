/*
 * Tests nearest-rank percentiles of LatencyRecorder, including after added or merged samples, and
 * parsing of VmHWM and VmRSS from a status text.
 */
#include "bench/load/harness/latency_recorder.h"
#include "bench/load/harness/resident_memory.h"

#include <gtest/gtest.h>

namespace {

TEST(LatencyRecorder, NearestRankPercentiles) {
    LatencyRecorder recorder;
    // Nearest rank over 1..100: p50 is rank ceil(50) = 50, and p0.5 is rank ceil(0.5) = 1; an
    // empty recorder gives 0.
    for (int ms = 100; ms >= 1; --ms) recorder.add(ms);  // out of order on purpose
    struct Case {
        double p;
        double expected;
    };
    for (const Case &c : {Case{50, 50}, Case{99, 99}, Case{100, 100}, Case{0.5, 1}, Case{1, 1}}) {
        SCOPED_TRACE(c.p);
        EXPECT_DOUBLE_EQ(recorder.percentile(c.p), c.expected);
    }
    EXPECT_DOUBLE_EQ(LatencyRecorder().percentile(50), 0);
}

TEST(LatencyRecorder, SamplesAddedOrMergedAfterAPercentileCount) {
    LatencyRecorder recorder;
    recorder.add(5);
    EXPECT_DOUBLE_EQ(recorder.percentile(100), 5);
    recorder.add(1);
    LatencyRecorder other;
    other.add(9);
    other.add(7);
    recorder.merge(other);
    EXPECT_EQ(recorder.count(), 4u);
    // Merged samples {5,1,9,7}: p25 is rank ceil(1) = 1, the smallest.
    EXPECT_DOUBLE_EQ(recorder.percentile(25), 1);
    EXPECT_DOUBLE_EQ(recorder.percentile(100), 9);
}

TEST(ResidentMemory, ReadsCurrentAndPeakFromAStatusText) {
    const auto memory = parseResidentMemory("Name:\tserver\nVmPeak:\t  900 kB\nVmHWM:\t    5120 kB\nVmRSS:\t    4096 kB\n");
    ASSERT_TRUE(memory);
    EXPECT_EQ(memory->currentKiB, 4096);
    EXPECT_EQ(memory->peakKiB, 5120);

    // Refused cases: VmHWM missing, a non-number, a unit other than kB, and a key with a prefix.
    for (const char *broken : {"VmRSS:\t4096 kB\n", "VmHWM:\tlots kB\nVmRSS:\t1 kB\n", "VmHWM:\t12 MB\nVmRSS:\t1 kB\n",
                               "XVmHWM:\t12 kB\nVmRSS:\t1 kB\n"}) {
        SCOPED_TRACE(broken);
        EXPECT_FALSE(parseResidentMemory(broken));
    }
    const auto own = readResidentMemory();
    ASSERT_TRUE(own);
    EXPECT_GE(own->peakKiB, own->currentKiB);
    EXPECT_GT(own->currentKiB, 0);
}

}  // namespace
