#pragma once
// Links the muscle records of a table into a tree.
//
// The records are taken in file order. Each muscle whose parent identifier
// is not 0 goes under the first muscle with that identifier met by a search
// of the top-level muscles as they stand at that moment, in order, each one's
// subtree in pre-order (the top-level muscle itself first, children in the
// order they were attached). A muscle with no such muscle stays top-level,
// and so does one that would hang inside its own subtree (its own parent, or
// a parent cycle). Parents may come before or after their children.
//
// The result is the same as running that search for every record, without
// its cost: O(n log n) expected, however the identifiers repeat.
#include <utility>
#include <vector>

// For each record (identifier, parent identifier): the position of its
// parent's record, or -1 for a top-level muscle. Children are attached in
// file order.
std::vector<int> RvLinkMuscleTree(const std::vector<std::pair<int, int>> &Records);
