// Linked into every sanitized program: a dlclose that leaves the library loaded.
// The leak check runs at exit after the toolkit has closed its display, which has
// Mesa unload its driver; a leak from a library that is gone shows as coming from
// an unknown module, which no suppression can name, so the driver's own leaks would
// be indistinguishable from the program's.
extern "C" int dlclose(void*)
{
    return 0;
}
