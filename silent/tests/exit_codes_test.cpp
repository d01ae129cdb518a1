#include "silent/exit_codes.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A deployment tool acts on the code alone: every cause it must tell apart has a code of its
// own, and the causes that pass by themselves lie in 20 to 29, apart from those that need a
// person.
TEST(ExitCodeOf, TellsCausesApartAndTryLaterFromNeedsAPerson) {
    struct Case {
        RunOutcome outcome;
        bool tryLater;
    };
    const Case cases[] = {
        {RunOutcome::DescriptionRefused, false}, {RunOutcome::NoProduct, false},
        {RunOutcome::VersionRefused, false},     {RunOutcome::EditionUnknown, false},
        {RunOutcome::FileMissing, false},        {RunOutcome::ArchiveDamaged, false},
        {RunOutcome::WriteFailed, false},        {RunOutcome::RestoreFailed, false},
        {RunOutcome::FileInUse, true},           {RunOutcome::NoSpace, true},
        {RunOutcome::SetDamaged, false},         {RunOutcome::DiskOfOtherSet, false},
    };
    std::set<int> codes = {exit_code::kUpdated, exit_code::kBadOption, exit_code::kBusy};
    EXPECT_EQ(ExitCodeOf(RunOutcome::Updated), 0);
    for (const Case& c : cases) {
        const int code = ExitCodeOf(c.outcome);
        SCOPED_TRACE(code);
        EXPECT_TRUE(codes.insert(code).second) << "code used twice";
        EXPECT_EQ(code >= 20 && code <= 29, c.tryLater);
        EXPECT_TRUE(code > 0 && code < 30);
    }
    EXPECT_EQ(ExitCodeOf(RunOutcome::Cancelled), ExitCodeOf(RunOutcome::FileMissing));
    // An update the product already holds leaves nothing to do: the deployment is done.
    EXPECT_EQ(ExitCodeOf(RunOutcome::AlreadyApplied), exit_code::kUpdated);
}

}  // namespace
