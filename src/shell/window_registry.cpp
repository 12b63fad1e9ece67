#include "shell/opener.h"
#include "shell/u_fconfigqlx.h"

void registerQlxWindows()
{
    registerConfigQLXWindow();
}
