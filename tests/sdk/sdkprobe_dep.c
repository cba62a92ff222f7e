/* A library that sdkprobeneeds.dll needs and cannot find. */
#include "sdk/tessellan_sdk.h"

TESS_API int sdkprobe_dep_value(void)
{
    return 1;
}
