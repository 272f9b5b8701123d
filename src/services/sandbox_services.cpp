#include "services/sandbox_services.h"

namespace zel {}  // namespace zel
