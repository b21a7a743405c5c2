// The cube viewer's entry: the start-up, then the toolkit's main loop for good.
#include "cubeview.h"

int main(int argc, char** argv)
{
    initViewer(argc, argv);
    glutMainLoop();
    return 0;
}
