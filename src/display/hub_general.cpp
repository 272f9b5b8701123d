#include "display/hub_general.h"
