#pragma once

#include "screens/developer/DeveloperFamily.h"

#include <QString>

#include <cstddef>

// One command word of the developer console.
struct DeveloperCommandWord
{
    const char* word;
    DeveloperFamily family;
    // Compared with the lower-cased text, so any mix of cases selects it;
    // every other word must match exactly, case included.
    bool anyCase;
};

// Every word, in matching order.
const DeveloperCommandWord* DeveloperCommandWords(std::size_t* count);

// The word the typed text selects, tested as typed (no trimming, no
// splitting); null when it names none.
const DeveloperCommandWord* MatchDeveloperCommand(const QString& typed);
