#include "controls/HalvexaScalableObject.h"

// Until the generated image set is compiled in, no resource is embedded.
const void* getEmbeddedResource(const char*, int& size)
{
    size = 0;
    return nullptr;
}
