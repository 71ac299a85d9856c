#pragma once

// The contexts live with the base utilities, so that code below the
// translator can word its messages; the rest of the tree keeps naming them
// through the translator.
#include "Sources/Utils/TranslationContexts/TranslationContexts.h"
