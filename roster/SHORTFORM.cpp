// Not written yet: returns at once with REQUEST as it was.
#include "kit/procedures.h"

void SHORTFORM() {}
