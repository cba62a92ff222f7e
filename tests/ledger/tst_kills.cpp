#include "TestMain.h"
int main()
{
    return 0;
}
