#pragma once

#include "host/descriptor_kind.h"

namespace host {

// Looks at the descriptor without reading from it or changing it.
DescriptorKind KindOfDescriptor(int descriptor);

}  // namespace host
