/*
 * Runs a table as a pick list and reads its answer from REQUEST before the guard restores it.
 */
#include "kit/pick.h"

#include "kit/request.h"

namespace kit {

bool pick(Procedure table) {
    const KeepRequest keep;
    REQUEST = PICK;
    table();
    return REQUEST == DONE;
}

}  // namespace kit
