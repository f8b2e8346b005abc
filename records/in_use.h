// Whether another process holds a record file. A running CARLEDGER (or
// any other user of the record service) keeps each of its files locked
// until it ends; a second opener is refused with 5 "ACCESS DENIED", and
// this tells that refusal from a file the system will not let us use.
// It only looks: nothing is locked, opened for writing or changed. Ask
// only about a file this process does not hold open itself (closing the
// descriptor it looks through would drop the locks of this process).
#pragma once

#include "records/files.h"

namespace records {

bool held_elsewhere(File f);

}  // namespace records
