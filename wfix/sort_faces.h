#pragma once
// Sort mode: every face that can be reached over shared edges from the seed gets the seed's
// winding. Passes run over the face list in index order, visiting every sorted face and
// rewriting the progress row before each visit, until all faces are sorted or, after a pass
// that left faces unsorted, the key test says a key is pending.

#include "wfix/object_records.h"

// What a pass did: its number (1 is the first) and the sorted count before and after it.
struct pass_report {
  int pass;
  int sorted_before;
  int sorted_after;
};

// Asked after each pass that leaves faces unsorted: true stops the sort.
using key_test = bool (*)(const pass_report& report, const void* context);

// On a terminal: a key press is pending (it is not read, so it stays pending).
bool key_pending_on_terminal(const pass_report& report, const void* context);
// Without a terminal no key can come, so the sort ends after a pass that sorted no new face,
// as if a key had been pressed during it.
bool no_new_face_sorted(const pass_report& report, const void* context);

// Finds neighbours through an edge index and spreads from each face once; the passes, the
// decisions and the progress rows are those of spreading again from every sorted face in
// every pass, which finds nothing new.
void sort_faces(wfix_object& object, key_test key_pressed, const void* context = nullptr);
