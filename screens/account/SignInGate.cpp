#include "screens/account/SignInGate.h"

SignInGate& SignInGate::Instance()
{
    static SignInGate gate;
    return gate;
}
