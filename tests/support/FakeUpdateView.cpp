/*
 * Looks up a status line without adding an entry.
 */
#include "tests/support/FakeUpdateView.h"

std::string FakeUpdateView::Line(StatusLine line) const {
    auto found = lines.find(line);
    return found == lines.end() ? std::string() : found->second;
}
