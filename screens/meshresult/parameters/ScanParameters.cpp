#include "screens/meshresult/parameters/ScanParameters.h"
