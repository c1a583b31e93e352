// Only the start and end of each outside library, and no release for the mail and CAD libraries.
#include <cstdint>

extern "C" {

__attribute__((visibility("default"))) int32_t vexoexpxls_initDLL(const char*)
{
    return 7;
}

__attribute__((visibility("default"))) int32_t vexoexpxls_releaseDLL(int32_t)
{
    return 0;
}

__attribute__((visibility("default"))) int32_t _vexomapi_init(intptr_t, intptr_t, const char*)
{
    return 7;
}

__attribute__((visibility("default"))) int32_t _qk07api_init(intptr_t, intptr_t, const char*, const char*)
{
    return 7;
}
}
