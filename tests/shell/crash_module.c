/* A module library whose option crashes the process that calls it. */
#include "sdk/tessellan_sdk.h"

#include <stdlib.h>

TESS_MODULE_EXPORT int32_t ShowDllForm(TLinkSection Link)
{
    (void)Link;
    abort();
}
