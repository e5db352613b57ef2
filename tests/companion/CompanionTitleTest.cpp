/*
 * Checks the rule that recognises the companion program's window by its title. The title must
 * begin with one of two full names, in any letter case, and further text may follow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companion/Companion.h"

namespace {

TEST(CompanionTitle, MatchesEitherTextAtTheStartInAnyLetterCase) {
    struct Case {
        std::string title;
        bool companion;
    };
    const std::vector<Case> cases = {
        {"Quendrel Portwise", true},
        {"QUENDREL PORTWISE - COM3", true},
        {"quendrel serial test program", true},
        {"Quendrel Serial Test Program v2.4", true},
        {"Quendrel Portwise" + std::string(103, 'x'), true},  // 120 characters, judged on 99
        {"", false},
        {"Quendrel", false},
        {"Quendrel Port", false},
        {"Quendrel Serial Test Progra", false},
        {"Quendrel  Portwise", false},
        {" Quendrel Portwise", false},
        {"Notes about Quendrel Portwise", false},
    };
    // The quotes keep an empty title or a leading blank visible in a failure message.
    for (const Case& c : cases) EXPECT_EQ(IsCompanionTitle(c.title), c.companion) << '"' << c.title << '"';
}

}  // namespace
