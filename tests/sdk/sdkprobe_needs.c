/* Needs libsdkprobe_dep.so, which lies where the loader does not look. */
#include "sdk/tessellan_sdk.h"

TESS_API int sdkprobe_dep_value(void);

int32_t ShowDllForm(TLinkSection Link)
{
    (void)Link;
    return sdkprobe_dep_value();
}
