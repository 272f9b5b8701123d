#include "services/comparte.h"
