/* A library that loads but exports no "ShowDllForm". */
int tess_noentry_marker(void)
{
    return 1;
}
