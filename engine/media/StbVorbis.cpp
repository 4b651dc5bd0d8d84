// The one home of stb_vorbis's implementation; files are read by SoundStream, so no stdio here.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
