#include "screens/developer/VexaDeveloper.h"
