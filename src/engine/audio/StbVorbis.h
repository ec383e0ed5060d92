#pragma once
// The Ogg Vorbis decoder's declarations; its code is compiled once, in StbVorbis.cpp.
#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_STDIO
#if __has_include(<stb_vorbis.h>)
#include <stb_vorbis.h>
#else
#include <stb/stb_vorbis.h>
#endif
