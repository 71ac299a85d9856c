/*
 * Maps a box result to a save answer: 0x10000 gives 1, leave unsaved.
 */
#include "viewmodes/dialogs/QuestionAnswer.h"

int MapQuestionAnswer(int messageBoxResult)
{
    switch (messageBoxResult) {
    case 0x4000:
        return 0;
    case 0x10000:
        return 1;
    default:
        return 2;
    }
}
