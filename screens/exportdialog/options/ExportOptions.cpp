#include "screens/exportdialog/options/ExportOptions.h"
