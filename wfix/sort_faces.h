#pragma once
// Sort mode: every face that can be reached over shared edges from the seed gets the seed's
// winding. Passes run over the face list in index order, visiting every sorted face and
// rewriting the progress row before each visit, until all faces are sorted or, after a pass
// that left faces unsorted, the key test says a key is pending.

#include <cstdint>

#include "wfix/object_records.h"

namespace zm::wfix {

using namespace zm::common;
using namespace zm::format;

// What a pass did: its number (1 is the first), the sorted count before and after it, and the
// progress rows written so far, this pass's included.
struct pass_report {
  int pass;
  int sorted_before;
  int sorted_after;
  std::uint64_t rows;
};

// Asked after each pass that leaves faces unsorted: true stops the sort.
using key_test = bool (*)(const pass_report& report, const void* context);

// On a terminal: a key press is pending (it is not read, so it stays pending), asked of the
// terminal at most every 10 ms.
bool key_pending_on_terminal(const pass_report& report, const void* context);
// Without a terminal no key can come, so the sort ends after a pass that sorted no new face,
// as if a key had been pressed during it.
bool no_new_face_sorted(const pass_report& report, const void* context);

// The passes, decisions, counts and progress rows of spreading again from every sorted face in
// every pass, at a cost that grows with the faces rather than with passes times faces: each
// face is spread from once, on its first visit, and the rows of the visits that find nothing
// new are counted instead of written. The row as it stands goes on the console when the
// console asks for it and at the end. A pass that sorts nothing new repeats for ever until a
// key; those passes are counted one per redraw, so waiting costs no more than the redraws.
void sort_faces(wfix_object& object, key_test key_pressed, const void* context = nullptr);

}  // namespace zm::wfix
