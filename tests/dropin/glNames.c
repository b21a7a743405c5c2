/* The standard names from C99. */
#include "glNamesBody.h"

int main(int argc, char** argv)
{
    return run(argc, argv);
}
