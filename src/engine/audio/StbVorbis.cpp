// Compiles the Ogg Vorbis decoder into the engine (it ships as a single header).
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_STDIO
#if __has_include(<stb_vorbis.h>)
#include <stb_vorbis.h>
#else
#include <stb/stb_vorbis.h>
#endif
