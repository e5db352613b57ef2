/*
 * Decides which configured faults apply at a step. The page counts only at the page step, where a
 * negative StepRef page matches every page but a hang-up needs the exact one.
 */
#include "Options.h"

namespace sim {

bool StepRef::Matches(Step other, int otherPage) const {
    if (step != other) return false;
    return step != Step::Page || page < 0 || page == otherPage;
}

bool Options::IsSilent(Step step, int page) const {
    for (const StepRef& ref : silentAt)
        if (ref.Matches(step, page)) return true;
    return false;
}

std::uint64_t Options::DelayNs(Step step, int page) const {
    std::uint64_t total = 0;
    // Matching entries add up: 5 ms for every page and 10 ms for page 3 delay page 3 by 15 ms.
    for (const auto& [ref, ms] : delays)
        if (ref.Matches(step, page)) total += static_cast<std::uint64_t>(ms) * 1000000u;
    return total;
}

bool Options::HangsUpAt(HangUpStep step, int page) const {
    if (hangUpAt.step != step) return false;
    return step != HangUpStep::Page || hangUpAt.page == page;
}

}  // namespace sim
