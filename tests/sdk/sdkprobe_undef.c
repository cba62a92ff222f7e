/* Refers to a function that nothing defines: loading it with RTLD_NOW fails. */
#include "sdk/tessellan_sdk.h"

int sdkprobe_undefined_function(void);

int32_t ShowDllForm(TLinkSection Link)
{
    (void)Link;
    return sdkprobe_undefined_function();
}
