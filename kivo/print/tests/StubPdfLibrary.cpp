// Stand-ins of the PDF writer library that fail as a broken installation does: one whose
// start-up refuses the access string, one that lacks an export the binding requires.

#include <cstdint>

#define STUB_API extern "C" __attribute__((visibility("default")))

STUB_API int32_t _vexopdf_initDLL(const char*)
{
#ifdef STUB_REFUSE
    return -103;
#else
    return 0;
#endif
}

STUB_API int32_t _vexopdf_releaseDLL(void)
{
    return 0;
}

STUB_API int32_t _vexopdf_getDLLVersion(float* version)
{
    if (version)
        *version = 1.03f;
    return 0;
}

#ifndef STUB_NO_CREATE
STUB_API int32_t _vexopdf_createPDF(void)
{
    return 1;
}
#endif
