#pragma once

// The canned push-button looks of ApplyButtonStyle.
enum ButtonStyle : int
{
    ButtonStyleBlack = 0,
    ButtonStyleDarkGrey = 1,
    ButtonStyleWhiteBordered = 2,
    ButtonStyleGrey = 3,
    ButtonStyleLightGrey = 4,
    ButtonStyleLink = 5,
    ButtonStyleUnderlinedLink = 6,
};
