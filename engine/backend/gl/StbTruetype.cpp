// The one home of stb_truetype's implementation.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
