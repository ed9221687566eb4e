#include "platform/physics/PhysicsTiming.hpp"

#include <algorithm>

namespace lb {

double PhysicsTiming::EmptyRegionNanoseconds() {
    Totals* was = totals_;
    const int depthWas = depth_;
    // The smallest of several means: a preempted batch only makes a mean larger.
    double best = 0;
    for (int batch = 0; batch < 7; ++batch) {
        Totals t;
        totals_ = &t;
        depth_ = 0;
        constexpr int kRegions = 20000;
        for (int i = 0; i < kRegions; ++i) {
            Scope s;
        }
        const double mean = static_cast<double>(t.nanoseconds) / kRegions;
        best = batch == 0 ? mean : std::min(best, mean);
    }
    totals_ = was;
    depth_ = depthWas;
    return best;
}

} // namespace lb
