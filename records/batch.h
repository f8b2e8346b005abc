// Many writes of one record file as one transaction.
//
// Between begin_batch and commit_batch, the file's add, put and remove
// write into one open transaction instead of each committing its own:
// commit_batch makes all of them durable at once, and rollback_batch, a
// kill or a crash before the commit leaves the file as it was when the
// batch began. A write that fails inside a batch rolls the whole batch
// back; later writes and the commit then fail with 5 "ACCESS DENIED" until
// rollback_batch ends the batch. Each call sets the error code and text.
#pragma once

#include "records/files.h"

namespace records {

void begin_batch(File f);     // 5 when the file is not open or already in a batch
void commit_batch(File f);    // 5 when the batch was lost; the batch ends either way
void rollback_batch(File f);  // ends the batch, undoing its writes

}  // namespace records
