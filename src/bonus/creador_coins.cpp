#include "bonus/creador_coins.h"
