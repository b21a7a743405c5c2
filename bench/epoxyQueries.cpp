// libepoxy's side of the comparison.
#include <epoxy/gl.h>

#include "peerQueries.h"

bool epoxyHasExtension(const char* name)
{
    return epoxy_has_gl_extension(name);
}
