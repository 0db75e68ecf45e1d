#include "base/procedure_level.h"

namespace base::internal {

// Before the first call of the program's own code: offset 0.
CodeLocation current_call_site{kCodeSegment, 0};

}  // namespace base::internal
